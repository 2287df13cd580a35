#pragma once

// The loggers: where every printed message and every error report ends.
//
// The OS object owns one `CompositeLogger` that fans each message out to the
// loggers it holds (the terminal logger, and the rotating log file when file
// logging is on). Loggers take no lock of their own: messages of several
// threads may interleave line by line.

#include "core/error/script_backtraces.h"
#include "core/templates/vector.h"

#include <cstdarg>

/// Abstract receiver of messages and error reports.
///
/// What is written depends on the process-wide switches of
/// core/string/print_string.h: error lines only while the print-error switch
/// is on, ordinary output only while the print-line switch is on.
class Logger {
protected:
	/// Whether a message of this kind may be written under the current switches.
	static bool should_log(bool p_error);

public:
	/// Kinds of error report, numbered as scripts see them.
	enum ErrorType {
		ERR_ERROR = 0,
		ERR_WARNING = 1,
		ERR_SCRIPT = 2,
		ERR_SHADER = 3,
	};

	/// Writes one printf-style message; `p_error` tells an error line from
	/// ordinary output. `p_list` is consumed.
	virtual void logv(const char *p_format, va_list p_list, bool p_error) __attribute__((format(printf, 2, 0))) = 0;

	/// Writes one error report: "<label>: <text>", the "   at:" location line
	/// and one block per non-empty script back-trace, each as an error line
	/// through `logv`. The text is `p_rationale` when non-empty, else `p_code`.
	/// `p_editor_notify` is not used by the engine's loggers.
	virtual void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces);

	virtual ~Logger() = default;

	/// Passes a printf-style error line to `logv` while the print-error switch is on.
	void format_error_line(const char *p_format, ...) __attribute__((format(printf, 2, 3)));

	/// Label of an error kind: "ERROR", "WARNING", "SCRIPT ERROR", "SHADER ERROR", else "UNKNOWN ERROR".
	static const char *error_type_label(int p_type);

	/// The text a report shows: the rationale when non-null and non-empty, else the code.
	static const char *shown_text(const char *p_code, const char *p_rationale);
};

/// Writes error lines to standard error and everything else to standard
/// output (flushed after each message when the flush-on-print switch is on).
class StdLogger : public Logger {
public:
	void logv(const char *p_format, va_list p_list, bool p_error) override __attribute__((format(printf, 2, 0)));
	~StdLogger() override = default;
};

/// Passes every message and report, unchanged, to the loggers it holds, in
/// the order they were added. Owns them: its destructor deletes them in order.
class CompositeLogger : public Logger {
	Vector<Logger *> loggers;

public:
	/// Takes ownership of every logger in `p_loggers`.
	explicit CompositeLogger(const Vector<Logger *> &p_loggers);

	/// Appends `p_logger` (owned from now on) to the end of the fan-out.
	void add_logger(Logger *p_logger);

	/// The held loggers in fan-out order (still owned by the composite).
	const Vector<Logger *> &get_loggers() const { return loggers; }

	void logv(const char *p_format, va_list p_list, bool p_error) override __attribute__((format(printf, 2, 0)));
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) override;

	~CompositeLogger() override;

	CompositeLogger(const CompositeLogger &) = delete;
	CompositeLogger &operator=(const CompositeLogger &) = delete;
};
