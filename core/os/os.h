#pragma once

// The operating-system layer's abstract base.
//
// One object per process (the platform's subclass, built first by the
// process entry), reached through `OS::get_singleton()`. It holds the
// process-wide switches (low-processor mode, delta smoothing, verbosity,
// exit status), paces frames, answers feature tags, locates the user data
// directory, and owns the logger chain every message goes through. `OS` is
// not an `Object`.
//
// Switches are plain fields: they are written on the main thread during
// start-up (and later by scripts) and read by the frame loop. `print` and
// `printerr` may be called from any thread.

#include "core/os/process_diagnostics.h"
#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdarg>
#include <cstdint>

class CompositeLogger;
class Logger;

class OS {
	static OS *singleton;

	// Pacing target in microseconds of the tick clock; main thread only.
	static uint64_t frame_pacing_target_ticks;

	bool low_processor_usage_mode = false;
	int32_t low_processor_usage_mode_sleep_usec = 10000;
	bool delta_smoothing = false;
	int32_t exit_status = 0;
	bool stdout_enabled = true;
	bool stderr_enabled = true;
	bool writing_movie = false;
	CompositeLogger *logger = nullptr;
	bool restart_on_exit = false;
	Vector<String> restart_commandline;
	bool (*server_feature_check)(const String &p_feature) = nullptr;

protected:
	/// Path of the running executable, handed over by the process entry.
	String exec_path;
	/// Engine arguments (a `List` once the containers land).
	Vector<String> cmdline;
	/// Arguments after the user-argument separator "--" or "++".
	Vector<String> user_args;

public:
	/// Kind of a standard stream.
	enum StdHandleType {
		STD_HANDLE_INVALID = 0,
		STD_HANDLE_CONSOLE = 1,
		STD_HANDLE_FILE = 2,
		STD_HANDLE_PIPE = 3,
		STD_HANDLE_UNKNOWN = 4,
	};

	/// Stores this object as the process singleton and installs a composite
	/// logger over one `StdLogger`; subclasses replace it.
	OS();
	/// Frees the logger chain and clears the singleton.
	virtual ~OS();

	OS(const OS &) = delete;
	OS &operator=(const OS &) = delete;

	/// The process's OS object; null before it is built and after it is gone.
	static OS *get_singleton();

	// Platform operations -----------------------------------------------

	/// Platform start-up after the command line is known.
	virtual void initialize() = 0;
	/// The platform's name ("Linux" on this platform).
	virtual String get_name() const = 0;
	/// Whether the platform has the feature `p_feature` (step 5 of `has_feature`).
	virtual bool check_platform_feature(const String &p_feature) const = 0;
	/// Sleeps the calling thread for `p_usec` microseconds.
	virtual void delay_usec(uint32_t p_usec) const = 0;

	// Operations with a base behaviour ----------------------------------

	/// Stores the executable path (UTF-8) and copies of both argument lists.
	virtual void set_command_line(const char *p_exec_path, const Vector<String> &p_args, const Vector<String> &p_user_args);

	virtual StdHandleType get_stdin_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stdout_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stderr_type() const { return STD_HANDLE_UNKNOWN; }

	/// The system's bundle of trusted certificate authorities (PEM); empty in the base.
	virtual String get_system_ca_certificates() { return String(); }

	/// Names of the connected MIDI inputs. No MIDI driver exists yet, so this
	/// reports that MIDI is unsupported and answers an empty list.
	virtual Vector<String> get_connected_midi_inputs();
	/// Opens the MIDI inputs (reports that MIDI is unsupported while no driver exists).
	virtual void open_midi_inputs();
	/// Closes the MIDI inputs (reports that MIDI is unsupported while no driver exists).
	virtual void close_midi_inputs();

	/// Writes "<title>: <text>\n" (UTF-8) to standard error.
	virtual void alert(const String &p_alert, const String &p_title = "ALERT!");

	/// Dynamic libraries: unavailable in the base.
	virtual Error open_dynamic_library(const String &p_path, void *&r_library_handle);
	virtual Error close_dynamic_library(void *p_library_handle);
	virtual Error get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle,
			bool p_optional = false);

	virtual void set_low_processor_usage_mode(bool p_enabled) { low_processor_usage_mode = p_enabled; }
	virtual bool is_in_low_processor_usage_mode() const { return low_processor_usage_mode; }
	/// The low-processor sleep in microseconds.
	virtual void set_low_processor_usage_mode_sleep_usec(int p_usec) { low_processor_usage_mode_sleep_usec = p_usec; }
	virtual int get_low_processor_usage_mode_sleep_usec() const { return low_processor_usage_mode_sleep_usec; }

	virtual String get_executable_path() const { return exec_path; }

	/// Opens a URI with the desktop's handler; unavailable in the base.
	virtual Error shell_open(const String &p_uri) { return ERR_UNAVAILABLE; }
	virtual Error change_working_dir(const String &p_dir) { return ERR_CANT_OPEN; }

	/// The lower-case platform name ("linuxbsd" on this platform).
	virtual String get_platform_tag() const { return get_name().to_lower(); }

	virtual Vector<String> get_cmdline_args() const { return cmdline; }
	virtual Vector<String> get_cmdline_user_args() const { return user_args; }

	virtual String get_model_name() const { return "GenericDevice"; }

	/// Sleeps at the end of a frame so frames keep the pace of the frame-rate
	/// cap and of low-processor mode. Main thread only; `p_wake_for_events`
	/// is not used by the base.
	virtual void pace_frame(bool p_can_draw, bool p_wake_for_events);
	/// The fixed frame delay (milliseconds, as stored) plus the dynamic delay
	/// (microseconds) that `pace_frame` would use.
	virtual uint64_t get_pacing_delay(bool p_can_draw);

	/// Microseconds since start-up, from the engine's tick clock.
	virtual uint64_t get_ticks_usec() const;

	// System clock -------------------------------------------------------

	/// A wall-clock reading broken into calendar fields (see `Time`).
	struct DateTime {
		/// Astronomical year.
		int64_t year = 1970;
		/// 1..12 (1 is January).
		uint32_t month = 1;
		/// 1..31.
		uint8_t day = 1;
		/// 0..6 (0 is Sunday).
		uint8_t weekday = 4;
		uint8_t hour = 0;
		uint8_t minute = 0;
		/// 0..59 (a leap second of the system clock may read 60).
		uint8_t second = 0;
		/// Whether daylight-saving time is in force (always false for UTC).
		bool dst = false;
	};

	/// The system's time zone.
	struct TimeZoneInfo {
		/// Offset from UTC in minutes, east positive, daylight saving included.
		int32_t bias = 0;
		/// The zone's abbreviation as the system reports it.
		String name;
	};

	/// The current date and time: local time, or UTC when `p_utc` is set.
	/// The base knows no time zone and answers UTC for both.
	virtual DateTime get_datetime(bool p_utc = false) const;
	/// The current time zone; the base answers bias 0, name "UTC".
	virtual TimeZoneInfo get_time_zone_info() const;
	/// Seconds since 1970-01-01 00:00:00 UTC with the sub-second fraction.
	virtual double get_unix_time() const;

	virtual bool is_userfs_persistent() const { return true; }

	virtual String multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const { return String(); }
	virtual Vector<uint8_t> string_to_multibyte(const String &p_encoding, const String &p_string) const {
		return Vector<uint8_t>();
	}

	virtual uint64_t get_static_memory_usage() const { return 0; }
	virtual uint64_t get_static_memory_peak_usage() const { return 0; }

	virtual String get_locale() const { return "en"; }

	/// The directory under which user data of all projects is grouped.
	virtual String get_engine_dir_name() const { return "ormel"; }
	virtual String get_data_path() const { return "."; }
	virtual String get_config_path() const { return "."; }
	virtual String get_cache_path() const { return "."; }
	virtual String get_temp_path() const { return "."; }
	/// Full path of a user data directory named `p_dir_name`; "." in the base.
	virtual String resolve_user_data_dir(const String &p_dir_name) const { return "."; }
	/// The project's user data directory (see `make_safe_dir_name`).
	virtual String get_user_data_dir() const;
	virtual String get_system_dir(int p_dir, bool p_shared_storage = true) const { return "."; }

	virtual int get_exit_status() const { return exit_status; }
	virtual void set_exit_status(int p_code) { exit_status = p_code; }

	/// Number of processors the system reports as online.
	virtual int get_processor_count() const;
	virtual String get_processor_name() const { return String(); }
	virtual String get_unique_id() const { return String(); }

	virtual bool is_sandboxed() const { return false; }
	virtual bool request_permission(const String &p_name) { return true; }
	virtual bool request_permissions() { return true; }
	virtual Vector<String> get_granted_permissions() const { return Vector<String>(); }
	virtual void revoke_granted_permissions() {}

	// Non-virtual operations --------------------------------------------

	/// Whether the running engine has the feature tag `p_feature`.
	bool has_feature(const String &p_feature);

	/// printf-style ordinary output through the logger; dropped while
	/// standard output is disabled or no logger is installed.
	void print(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	/// printf-style error output through the logger; dropped while standard
	/// error is disabled or no logger is installed.
	void printerr(const char *p_format, ...) __attribute__((format(printf, 2, 3)));

	/// Appends `p_logger` (owned from now on) to the installed composite, or
	/// installs a new composite holding it.
	void add_logger(Logger *p_logger);
	/// Frees the installed composite and installs `p_logger` (owned from now on).
	void install_logger(CompositeLogger *p_logger);
	/// The installed composite logger (owned by the OS object), or null.
	CompositeLogger *get_logger() const { return logger; }

	/// `get_ticks_usec() / 1000`.
	uint64_t get_ticks_msec() const { return get_ticks_usec() / 1000; }

	/// `p_name` made safe as a directory name: ":", "*", "?", '"', "<", ">",
	/// "|" (and "/", "\" or, with `p_allow_paths`, "..") become "-"; edges are
	/// stripped of white space; trailing "." are removed.
	static String make_safe_dir_name(const String &p_name, bool p_allow_paths = false);

	/// Deletes ".recovery_mode_lock" in the user data directory (result ignored).
	void remove_recovery_mode_lock();

	void set_delta_smoothing(bool p_enabled) { delta_smoothing = p_enabled; }
	bool is_delta_smoothing_enabled() const { return delta_smoothing; }

	/// The verbose switch ("--verbose").
	void set_verbose_stdout(bool p_enabled) { set_verbose_output(p_enabled); }
	bool is_stdout_verbose() const { return is_verbose_output(); }

	void set_stdout_enabled(bool p_enabled) { stdout_enabled = p_enabled; }
	bool is_stdout_enabled() const { return stdout_enabled; }
	void set_stderr_enabled(bool p_enabled) { stderr_enabled = p_enabled; }
	bool is_stderr_enabled() const { return stderr_enabled; }
	void set_writing_movie(bool p_enabled) { writing_movie = p_enabled; }
	bool is_writing_movie() const { return writing_movie; }

	/// Restart the program with `p_arguments` when it ends.
	void set_restart_on_exit(bool p_restart, const Vector<String> &p_arguments);
	bool is_restart_on_exit_set() const { return restart_on_exit; }
	Vector<String> get_restart_on_exit_arguments() const { return restart_commandline; }

	/// Extra feature test installed with the server classes (step 6 of `has_feature`).
	void set_server_feature_check(bool (*p_check)(const String &p_feature)) { server_feature_check = p_check; }

	/// Forgets the frame-pacing target (the next paced frame starts from 0).
	static void reset_frame_pacing_target() { frame_pacing_target_ticks = 0; }
};
