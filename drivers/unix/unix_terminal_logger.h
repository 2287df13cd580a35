#pragma once

// The logger through which the Unix OS object prints to the terminal.

#include "core/io/logger.h"

/// A `StdLogger` whose error reports are coloured on a terminal: the label in
/// bold and the message in a light colour of the kind (red errors, yellow
/// warnings, magenta script errors, cyan shader errors), the location line
/// and back-traces in grey, indented by 3, 5, 10 or 11 spaces by kind.
/// Colours are used when standard output is a terminal, although the report
/// itself goes to standard error. Keeps no state; any thread.
class UnixTerminalLogger : public StdLogger {
public:
	/// Answers whether colour sequences are to be written.
	typedef bool (*ColorTest)();

	/// True when standard output is a terminal.
	static bool stdout_is_terminal();

	/// `p_use_colors` decides whether colours are written (tests force them);
	/// by default, whether standard output is a terminal.
	explicit UnixTerminalLogger(ColorTest p_use_colors = &stdout_is_terminal);

	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) override;

	~UnixTerminalLogger() override = default;

private:
	ColorTest use_colors;
};
