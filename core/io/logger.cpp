#include "core/io/logger.h"

#include "core/os/memory.h"
#include "core/string/print_string.h"

#include <cstdio>

bool Logger::should_log(bool p_error) {
	if (p_error) {
		return is_print_error_enabled();
	}
	return is_print_line_enabled();
}

const char *Logger::error_type_label(int p_type) {
	switch (p_type) {
		case ERR_ERROR:
			return "ERROR";
		case ERR_WARNING:
			return "WARNING";
		case ERR_SCRIPT:
			return "SCRIPT ERROR";
		case ERR_SHADER:
			return "SHADER ERROR";
		default:
			return "UNKNOWN ERROR";
	}
}

const char *Logger::shown_text(const char *p_code, const char *p_rationale) {
	if (p_rationale != nullptr && p_rationale[0] != '\0') {
		return p_rationale;
	}
	return p_code != nullptr ? p_code : "";
}

void Logger::format_error_line(const char *p_format, ...) {
	if (!should_log(true)) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logv(p_format, list, true);
	va_end(list);
}

void Logger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	format_error_line("%s: %s\n", error_type_label(p_type), shown_text(p_code, p_rationale));
	format_error_line("   at: %s (%s:%i)\n", p_function != nullptr ? p_function : "", p_file != nullptr ? p_file : "", p_line);
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_valid() && !backtrace->is_empty()) {
			format_error_line("%s\n", backtrace->format(3, 4).utf8().get_data());
		}
	}
}

void StdLogger::logv(const char *p_format, va_list p_list, bool p_error) {
	if (!should_log(p_error)) {
		return;
	}
	if (p_error) {
		vfprintf(stderr, p_format, p_list);
	} else {
		vfprintf(stdout, p_format, p_list);
		if (is_flush_stdout_on_print_enabled()) {
			fflush(stdout);
		}
	}
}

CompositeLogger::CompositeLogger(const Vector<Logger *> &p_loggers) :
		loggers(p_loggers) {
}

void CompositeLogger::add_logger(Logger *p_logger) {
	loggers.push_back(p_logger);
}

void CompositeLogger::logv(const char *p_format, va_list p_list, bool p_error) {
	if (!should_log(p_error)) {
		return;
	}
	for (Logger *logger : loggers) {
		va_list copy;
		va_copy(copy, p_list);
		logger->logv(p_format, copy, p_error);
		va_end(copy);
	}
}

void CompositeLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	for (Logger *logger : loggers) {
		logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type, p_script_backtraces);
	}
}

CompositeLogger::~CompositeLogger() {
	for (Logger *logger : loggers) {
		memdelete(logger);
	}
}
