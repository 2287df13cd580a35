#pragma once

// The Unix layer of the OS object: what every Unix-like platform shares.
//
// Only the part the engine needs today: the terminal logger chain, the tick
// clock origin, sleeping and the kinds of the standard streams. Processes,
// environment, dynamic libraries and the file back ends come with the full
// Linux layer.

#include "core/os/os.h"

/// Base of the platform OS objects on Unix-like systems; never built alone.
class OS_Unix : public OS {
public:
	/// Replaces the base logger by a composite over one `UnixTerminalLogger`
	/// and starts the tick clock. Runs before any other engine thread exists.
	OS_Unix();
	~OS_Unix() override = default;

	/// Sleeps with `nanosleep`, resuming after interruptions with the time left.
	void delay_usec(uint32_t p_usec) const override;
	/// $TMPDIR when set, else "/tmp".
	String get_temp_path() const override;

	/// Local time through `localtime_r` (the TZ environment and the system
	/// zone), UTC through `gmtime_r`, both of the real-time clock's second.
	DateTime get_datetime(bool p_utc = false) const override;
	/// The local zone's offset (`tm_gmtoff`, daylight saving included) and abbreviation.
	TimeZoneInfo get_time_zone_info() const override;
	/// The real-time clock (`clock_gettime(CLOCK_REALTIME)`).
	double get_unix_time() const override;

	StdHandleType get_stdin_type() const override;
	StdHandleType get_stdout_type() const override;
	StdHandleType get_stderr_type() const override;

	/// The kind of the stream behind file descriptor `p_fd` (-1: invalid).
	static StdHandleType get_handle_type(int p_fd);
};
