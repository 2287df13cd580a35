#pragma once

// Test helpers: an OS object with a scripted clock, and a logger that records
// what it is given.

#include "core/io/logger.h"
#include "core/os/os.h"
#include "core/string/name_table_environment.h"

#include <initializer_list>

#include <cstdio>
#include <string>
#include <vector>

/// An OS object whose clock only moves when told to (or by its own sleeps).
class TestOS : public OS {
public:
	mutable uint64_t clock_usec = 0;
	/// Microseconds the clock advances on every read (simulated frame work).
	uint64_t clock_step_on_read = 0;
	mutable std::vector<uint32_t> delays;
	mutable int clock_reads = 0;
	String data_path = ".";

	void initialize() override {}
	String get_name() const override { return "TestPlatform"; }
	bool check_platform_feature(const String &p_feature) const override { return p_feature == "test_feature"; }
	void delay_usec(uint32_t p_usec) const override {
		delays.push_back(p_usec);
		clock_usec += p_usec;
	}
	uint64_t get_ticks_usec() const override {
		clock_reads++;
		const uint64_t now = clock_usec;
		clock_usec += clock_step_on_read;
		return now;
	}
	String resolve_user_data_dir(const String &p_dir_name) const override { return data_path + "/" + p_dir_name; }
};

/// One call a `RecordingLogger` received.
struct LoggedCall {
	std::string logger;
	std::string text; // formatted message, or "code|rationale|type" for reports
	bool error = false;
	bool is_report = false;
};

/// Records formatted messages and reports into a shared list; also records
/// its destruction there.
class RecordingLogger : public Logger {
public:
	std::string name;
	std::vector<LoggedCall> *calls;

	RecordingLogger(const std::string &p_name, std::vector<LoggedCall> *p_calls) :
			name(p_name), calls(p_calls) {}

	void logv(const char *p_format, va_list p_list, bool p_error) override __attribute__((format(printf, 2, 0))) {
		char text[1024];
		vsnprintf(text, sizeof(text), p_format, p_list);
		calls->push_back({ name, text, p_error, false });
	}
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, int p_type, const ScriptBacktraces &p_script_backtraces) override {
		calls->push_back({ name, std::string(p_code) + "|" + p_rationale + "|" + std::to_string(p_type), true, true });
	}
	~RecordingLogger() override { calls->push_back({ name, "destroyed", false, false }); }
};

/// A script back-trace with fixed text.
/// A back-trace of the language "Test" with one frame per function name
/// (no file, line 0); none gives a back-trace without frames.
inline Ref<ScriptBacktrace> fixed_backtrace(std::initializer_list<const char *> p_functions) {
	LocalVector<ScriptBacktrace::StackFrame> frames;
	for (const char *function : p_functions) {
		ScriptBacktrace::StackFrame frame;
		frame.function = function;
		frames.push_back(frame);
	}
	return Ref<ScriptBacktrace>(memnew(ScriptBacktrace("Test", std::move(frames))));
}

/// Calls `p_logger.logv` with a printf-style argument list.
inline void __attribute__((format(printf, 3, 4))) log_message(Logger &p_logger, bool p_error, const char *p_format, ...) {
	va_list list;
	va_start(list, p_format);
	p_logger.logv(p_format, list, p_error);
	va_end(list);
}
