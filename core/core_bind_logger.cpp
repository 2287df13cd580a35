#include "core/core_bind_logger.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/script_backtrace.h"
#include "core/os/os.h"

#include <cstdio>

namespace {

/// The back-trace list of a report, as scripts receive it: an array typed to
/// `ScriptBacktrace`.
struct ScriptBacktraceArray {
	Array array;
};

} // namespace

template <>
struct ScriptVirtualType<ScriptBacktraceArray> {
	using Slot = Array;
	static PropertyInfo info() { return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, "ScriptBacktrace"); }
	static Variant to_variant(const ScriptBacktraceArray &p_value) { return Variant(p_value.array); }
	static ScriptBacktraceArray from_variant(const Variant &p_value) { return { Array(p_value) }; }
	static Slot to_slot(const ScriptBacktraceArray &p_value) { return p_value.array; }
	static ScriptBacktraceArray from_slot(const Slot &p_slot) { return { p_slot }; }
};

namespace CoreBind {

namespace {

constexpr const char *CLASS = "Logger";

ScriptVirtualTable virtuals;
ScriptVirtual<void, String, String, int32_t, String, String, bool, int32_t, ScriptBacktraceArray> v_log_error(
		virtuals, "_log_error", CLASS, SCRIPT_VIRTUAL_OPTIONAL);
ScriptVirtual<void, String, bool> v_log_message(virtuals, "_log_message", CLASS, SCRIPT_VIRTUAL_OPTIONAL);

/// Set while this thread hands a line or a report to the script loggers. The
/// printing and error-reporting calls guard themselves already; these catch
/// the paths that write to the engine's logger directly, so that a script
/// logger that prints can never recurse.
thread_local bool thread_delivering_message = false;
thread_local bool thread_delivering_error = false;

/// Stack space for a formatted line; longer lines are allocated.
constexpr int MESSAGE_BUFFER_SIZE = 1024;

} // namespace

// Logger ---------------------------------------------------------------------

void Logger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
		bool p_editor_notify, int p_error_type, const Array &p_script_backtraces) {
	v_log_error.call(this, virtual_cache, nullptr, String::utf8(p_function), String::utf8(p_file), int32_t(p_line), String::utf8(p_code),
			String::utf8(p_rationale), p_editor_notify, int32_t(p_error_type), ScriptBacktraceArray{ p_script_backtraces });
}

void Logger::log_message(const String &p_message, bool p_error) {
	v_log_message.call(this, virtual_cache, nullptr, p_message, p_error);
}

void Logger::_bind_methods() {
	virtuals.bind(get_class_static());
	BIND_ENUM_CONSTANT(ERROR_TYPE_ERROR);
	BIND_ENUM_CONSTANT(ERROR_TYPE_WARNING);
	BIND_ENUM_CONSTANT(ERROR_TYPE_SCRIPT);
	BIND_ENUM_CONSTANT(ERROR_TYPE_SHADER);
}

// OS::LoggerBind ---------------------------------------------------------------

void OS::LoggerBind::logv(const char *p_format, va_list p_list, bool p_error) {
	if (!should_log(p_error)) {
		return;
	}
	char stack_buffer[MESSAGE_BUFFER_SIZE];
	va_list copy;
	va_copy(copy, p_list);
	int length = vsnprintf(stack_buffer, MESSAGE_BUFFER_SIZE, p_format, p_list);
	char *text = stack_buffer;
	if (length >= MESSAGE_BUFFER_SIZE) {
		text = static_cast<char *>(Memory::alloc_static(size_t(length) + 1));
		vsnprintf(text, size_t(length) + 1, p_format, copy);
	}
	va_end(copy);
	if (length < 0) {
		length = 0; // A format error: deliver nothing rather than garbage.
	}

	if (thread_delivering_message) {
		fprintf(p_error ? stderr : stdout, "While attempting to print a message, another message was printed:\n%.*s\n", length, text);
	} else {
		const String message = String::utf8(text, length);
		// A shared copy: a logger may add or remove loggers while it is called.
		const Vector<Ref<CoreBind::Logger>> receivers = loggers;
		thread_delivering_message = true;
		for (const Ref<CoreBind::Logger> &logger : receivers) {
			logger->log_message(message, p_error);
		}
		thread_delivering_message = false;
	}

	if (text != stack_buffer) {
		Memory::free_static(text);
	}
}

void OS::LoggerBind::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
		bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	if (thread_delivering_error) {
		fprintf(stderr, "While attempting to print an error, another error was printed:\n%s: %s\n", error_type_label(p_type),
				shown_text(p_code, p_rationale));
		return;
	}
	Array backtraces(Array(), Variant::OBJECT, ScriptBacktrace::get_class_static(), Variant());
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		backtraces.push_back(Variant(static_cast<Object *>(backtrace.ptr())));
	}
	const Vector<Ref<CoreBind::Logger>> receivers = loggers;
	thread_delivering_error = true;
	for (const Ref<CoreBind::Logger> &logger : receivers) {
		logger->log_error(p_function, p_file, p_line, p_code, p_rationale != nullptr ? p_rationale : "", p_editor_notify, p_type, backtraces);
	}
	thread_delivering_error = false;
}

// OS: script loggers -----------------------------------------------------------

OS::LoggerBind *OS::_get_installed_logger_bind() const {
	if (logger_bind == nullptr) {
		return nullptr;
	}
	const ::OS *os = ::OS::get_singleton();
	const CompositeLogger *composite = os != nullptr ? os->get_logger() : nullptr;
	if (composite == nullptr || !composite->get_loggers().has(logger_bind)) {
		return nullptr;
	}
	return logger_bind;
}

void OS::_release_script_loggers() {
	LoggerBind *installed = _get_installed_logger_bind();
	if (installed != nullptr) {
		installed->loggers.clear();
	}
	logger_bind = nullptr;
}

void OS::add_logger(const Ref<Logger> &p_logger) {
	ERR_FAIL_COND(p_logger.is_null());
	logger_bind = _get_installed_logger_bind();
	if (logger_bind == nullptr) {
		::OS *os = ::OS::get_singleton();
		ERR_FAIL_NULL(os);
		logger_bind = memnew(LoggerBind);
		os->add_logger(logger_bind);
	}
	ERR_FAIL_COND_MSG(logger_bind->loggers.find(p_logger) != -1, "Could not add logger, as it has already been added.");
	logger_bind->loggers.push_back(p_logger);
}

void OS::remove_logger(const Ref<Logger> &p_logger) {
	ERR_FAIL_COND(p_logger.is_null());
	logger_bind = _get_installed_logger_bind();
	ERR_FAIL_COND_MSG(!logger_bind || logger_bind->loggers.find(p_logger) == -1, "Could not remove logger, as it hasn't been added.");
	logger_bind->loggers.erase(p_logger);
}

void OS::_bind_logger_methods() {
	::ClassDB::bind_method("add_logger", &OS::add_logger);
	::ClassDB::bind_method("remove_logger", &OS::remove_logger);
}

} // namespace CoreBind
