#include "drivers/unix/unix_terminal_logger.h"

#include <cstdio>
#include <unistd.h>

namespace {

/// How one kind of report looks on a terminal.
struct ReportStyle {
	const char *label_color;
	const char *message_color;
	int indent;
};

ReportStyle style_of(int p_type) {
	switch (p_type) {
		case Logger::ERR_ERROR:
			return { "\033[1;31m", "\033[0;91m", 3 };
		case Logger::ERR_WARNING:
			return { "\033[1;33m", "\033[0;93m", 5 };
		case Logger::ERR_SCRIPT:
			return { "\033[1;35m", "\033[0;95m", 10 };
		case Logger::ERR_SHADER:
			return { "\033[1;36m", "\033[0;96m", 10 };
		default:
			return { "\033[1;31m", "\033[0;91m", 11 };
	}
}

const char *or_empty(const char *p_text) {
	return p_text != nullptr ? p_text : "";
}

} // namespace

bool UnixTerminalLogger::stdout_is_terminal() {
	return isatty(fileno(stdout)) != 0;
}

UnixTerminalLogger::UnixTerminalLogger(ColorTest p_use_colors) :
		use_colors(p_use_colors != nullptr ? p_use_colors : &stdout_is_terminal) {
}

void UnixTerminalLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	const ReportStyle style = style_of(p_type);
	const bool colors = use_colors();
	const char *label_color = colors ? style.label_color : "";
	const char *message_color = colors ? style.message_color : "";
	const char *gray = colors ? "\033[0;90m" : "";
	const char *reset = colors ? "\033[0m" : "";

	// The message colour stays open to the end of the line on purpose: the
	// grey of the next line replaces it.
	format_error_line("%s%s:%s %s\n", label_color, error_type_label(p_type), message_color,
			shown_text(p_code, p_rationale));
	format_error_line("%s%*sat: %s (%s:%i)%s\n", gray, style.indent, "", or_empty(p_function), or_empty(p_file), p_line,
			reset);
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_valid() && !backtrace->is_empty()) {
			format_error_line("%s%s%s\n", gray, backtrace->format(style.indent, 4).utf8().get_data(), reset);
		}
	}
}
