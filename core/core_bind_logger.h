#pragma once

// Script loggers: objects that receive every line the engine prints and every
// error report it raises. Scripts and extensions subclass `Logger`, override
// `_log_message` and/or `_log_error`, and hand an instance to the "OS"
// singleton's `add_logger`. One adapter in the engine's logger chain
// (`OS::LoggerBind`) forwards each line and report to them.

#include "core/core_bind.h"
#include "core/io/logger.h"
#include "core/object/bind_arg.h"
#include "core/object/script_virtual_call.h"

namespace CoreBind {

/// Base class of script loggers (class name "Logger"). Its two operations are
/// called on the thread that printed or reported, possibly on several threads
/// at once: overrides must be safe to call from any thread.
class Logger : public RefCounted {
	ORMCLASS(Logger, RefCounted);

public:
	/// Kinds of error report, numbered as the engine's error reporter numbers them.
	enum ErrorType {
		ERROR_TYPE_ERROR = 0,
		ERROR_TYPE_WARNING = 1,
		ERROR_TYPE_SCRIPT = 2,
		ERROR_TYPE_SHADER = 3,
	};

	/// Number of override cache words (one per overridable method).
	static constexpr int VIRTUAL_COUNT = 2;

private:
	/// One word per overridable method, 0 until the first call looks it up.
	mutable ScriptVirtualCache virtual_cache[VIRTUAL_COUNT] = {};

protected:
	static void _bind_methods();

public:
	/// Hands one error report to `_log_error`. The texts are UTF-8;
	/// `p_script_backtraces` is an array typed to `ScriptBacktrace`, shared by
	/// every logger of one report.
	virtual void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, int p_error_type, const Array &p_script_backtraces);
	/// Hands one printed line, exactly as formatted, to `_log_message`.
	virtual void log_message(const String &p_message, bool p_error);
};

/// The engine-side adapter: sits in the engine's composite logger like the
/// terminal and file loggers and forwards to every script logger, in the
/// order they were added. Holds a reference on each script logger.
class OS::LoggerBind : public ::Logger {
public:
	/// The script loggers, in delivery order.
	Vector<Ref<CoreBind::Logger>> loggers;

	void logv(const char *p_format, va_list p_list, bool p_error) override __attribute__((format(printf, 2, 0)));
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) override;
};

} // namespace CoreBind

VARIANT_ENUM_CAST(CoreBind::Logger::ErrorType)
