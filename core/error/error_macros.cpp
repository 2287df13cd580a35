// The error printer. Reports reach the OS object's logger (or standard
// error while there is no OS object) and then every registered error handler.

#include "core/error/error_macros.h"
#include "core/error/global_print_lock.h"
#include "core/error/script_backtraces.h"
#include "core/io/logger.h"
#include "core/os/os.h"

#include "core/os/memory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

std::recursive_mutex &global_print_lock() {
	static std::recursive_mutex lock;
	return lock;
}

namespace {

ErrorHandlerList *error_handler_list = nullptr;
thread_local bool thread_printing_error = false;

const char *shown_text(const char *p_error, const char *p_message) {
	return (p_message != nullptr && p_message[0] != '\0') ? p_message : p_error;
}

void write_fallback(const char *p_function, const char *p_file, int p_line, const char *p_label, const char *p_text) {
	fprintf(stderr, "%s: %s\n", p_label, p_text != nullptr ? p_text : "");
	if (p_function != nullptr && p_file != nullptr) {
		fprintf(stderr, "   at: %s (%s:%i)\n", p_function, p_file, p_line);
	}
}

} // namespace

const char *error_handler_type_label(int p_type) {
	switch (p_type) {
		case ERR_HANDLER_ERROR:
			return "ERROR";
		case ERR_HANDLER_WARNING:
			return "WARNING";
		case ERR_HANDLER_SCRIPT:
			return "SCRIPT ERROR";
		case ERR_HANDLER_SHADER:
			return "SHADER ERROR";
		default:
			return "UNKNOWN ERROR";
	}
}

void add_error_handler(ErrorHandlerList *p_handler) {
	std::lock_guard<std::recursive_mutex> guard(global_print_lock());
	remove_error_handler(p_handler);
	p_handler->next = error_handler_list;
	error_handler_list = p_handler;
}

void remove_error_handler(const ErrorHandlerList *p_handler) {
	std::lock_guard<std::recursive_mutex> guard(global_print_lock());
	ErrorHandlerList **link = &error_handler_list;
	while (*link != nullptr) {
		if (*link == p_handler) {
			*link = (*link)->next;
			return;
		}
		link = &(*link)->next;
	}
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message,
		bool p_editor_notify, ErrorHandlerType p_type) {
	const char *label = error_handler_type_label(p_type);
	if (thread_printing_error) {
		fputs("While attempting to print an error, another error was printed:\n", stderr);
		write_fallback(p_function, p_file, p_line, label, shown_text(p_error, p_message));
		return;
	}
	thread_printing_error = true;

	OS *os = OS::get_singleton();
	if (os != nullptr) {
		const ScriptBacktraces backtraces = capture_script_backtraces();
		CompositeLogger *logger = os->get_logger();
		if (os->is_stderr_enabled() && logger != nullptr) {
			logger->log_error(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type, backtraces);
		}
	} else {
		// Before the OS object exists, or after it is gone.
		write_fallback(p_function, p_file, p_line, label, shown_text(p_error, p_message));
	}

	{
		std::lock_guard<std::recursive_mutex> guard(global_print_lock());
		for (ErrorHandlerList *handler = error_handler_list; handler != nullptr; handler = handler->next) {
			handler->errfunc(handler->userdata, p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type);
		}
	}
	thread_printing_error = false;
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify,
		ErrorHandlerType p_type) {
	report_error(p_function, p_file, p_line, p_error, "", p_editor_notify, p_type);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_str, const char *p_size_str, const char *p_message, bool p_editor_notify, bool p_fatal) {
	char text[512];
	snprintf(text, sizeof(text), "%sIndex %s = %" PRId64 " is out of bounds (%s = %" PRId64 ").", p_fatal ? "FATAL: " : "",
			p_index_str, p_index, p_size_str, p_size);
	report_error(p_function, p_file, p_line, text, p_message, p_editor_notify, ERR_HANDLER_ERROR);
}

void _err_crash_now() {
	flush_standard_output();
	__builtin_trap();
}
