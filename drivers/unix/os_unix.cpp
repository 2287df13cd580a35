#include "drivers/unix/os_unix.h"

#include "drivers/unix/file_access_registration.h"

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
