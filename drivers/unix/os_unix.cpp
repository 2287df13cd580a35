#include "drivers/unix/os_unix.h"

#include "drivers/unix/file_access_registration.h"
#include "drivers/unix/network_registration.h"

#include "core/io/logger.h"
#include "core/os/memory.h"
#include "core/os/ticks.h"
#include "drivers/unix/unix_terminal_logger.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

OS_Unix::OS_Unix() {
	setup_ticks_origin();
	Vector<Logger *> loggers;
	loggers.push_back(memnew(UnixTerminalLogger));
	install_logger(memnew(CompositeLogger(loggers)));
	// Files and directories open through these back ends from now on.
	UnixFileAccess::register_defaults();
	// Sockets and the host-name resolver come from these back ends.
	UnixNetwork::register_defaults();
}

String OS_Unix::get_temp_path() const {
	const char *tmpdir = getenv("TMPDIR");
	if (tmpdir != nullptr && tmpdir[0] != '\0') {
		return String::utf8(tmpdir);
	}
	return "/tmp";
}

void OS_Unix::delay_usec(uint32_t p_usec) const {
	struct timespec request = { time_t(p_usec / 1000000), long(p_usec % 1000000) * 1000 };
	struct timespec remaining = {};
	while (nanosleep(&request, &remaining) == -1 && errno == EINTR) {
		request = remaining;
	}
}

OS::StdHandleType OS_Unix::get_handle_type(int p_fd) {
	if (p_fd < 0) {
		return STD_HANDLE_INVALID;
	}
	if (isatty(p_fd)) {
		return STD_HANDLE_CONSOLE;
	}
	struct stat info = {};
	if (fstat(p_fd, &info) != 0) {
		return STD_HANDLE_UNKNOWN;
	}
	if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
		return STD_HANDLE_FILE;
	}
	if (S_ISFIFO(info.st_mode)) {
		return STD_HANDLE_PIPE;
	}
	return STD_HANDLE_UNKNOWN;
}

OS::StdHandleType OS_Unix::get_stdin_type() const {
	return get_handle_type(fileno(stdin));
}

OS::StdHandleType OS_Unix::get_stdout_type() const {
	return get_handle_type(fileno(stdout));
}

OS::StdHandleType OS_Unix::get_stderr_type() const {
	return get_handle_type(fileno(stderr));
}

OS::DateTime OS_Unix::get_datetime(bool p_utc) const {
	// The same clock as `get_unix_time`: `time()` reads the kernel's coarse
	// clock, which can still show the previous second for a few milliseconds
	// after the precise one has moved on.
	struct timespec precise = {};
	clock_gettime(CLOCK_REALTIME, &precise);
	const time_t now = precise.tv_sec;
	struct tm fields = {};
	if (p_utc) {
		gmtime_r(&now, &fields);
	} else {
		// `localtime_r` need not look at TZ again; a changed zone should show.
		tzset();
		localtime_r(&now, &fields);
	}
	DateTime result;
	result.year = int64_t(fields.tm_year) + 1900;
	result.month = uint32_t(fields.tm_mon + 1);
	result.day = uint8_t(fields.tm_mday);
	result.weekday = uint8_t(fields.tm_wday);
	result.hour = uint8_t(fields.tm_hour);
	result.minute = uint8_t(fields.tm_min);
	result.second = uint8_t(fields.tm_sec);
	result.dst = fields.tm_isdst > 0;
	return result;
}

OS::TimeZoneInfo OS_Unix::get_time_zone_info() const {
	const time_t now = time(nullptr);
	struct tm fields = {};
	tzset();
	localtime_r(&now, &fields);
	TimeZoneInfo info;
	info.bias = int32_t(fields.tm_gmtoff / 60);
	info.name = String::utf8(fields.tm_zone != nullptr ? fields.tm_zone : "");
	return info;
}

double OS_Unix::get_unix_time() const {
	struct timespec now = {};
	clock_gettime(CLOCK_REALTIME, &now);
	return double(now.tv_sec) + double(now.tv_nsec) / 1000000000.0;
}
