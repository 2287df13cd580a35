// Standard and composite loggers: report format, switches, fan-out, ownership.

#include "core/io/logger.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"

#include "core/os/test_os.h"

#include <gtest/gtest.h>

namespace {

/// Restores the print switches when a test ends.
struct SwitchGuard {
	~SwitchGuard() {
		set_print_line_enabled(true);
		set_print_error_enabled(true);
		set_flush_stdout_on_print(false);
	}
};

std::string std_logger_report(int p_type, const char *p_code, const char *p_rationale,
		const ScriptBacktraces &p_backtraces = ScriptBacktraces()) {
	StdLogger logger;
	testing::internal::CaptureStderr();
	logger.log_error("f", "a", 12, p_code, p_rationale, false, p_type, p_backtraces);
	return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(Logger, ReportLabelsAndLocationLine) {
	struct Case {
		int type;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, "ERROR: x\n   at: f (a:12)\n" },
		{ 1, "WARNING: x\n   at: f (a:12)\n" },
		{ 2, "SCRIPT ERROR: x\n   at: f (a:12)\n" },
		{ 3, "SHADER ERROR: x\n   at: f (a:12)\n" },
		{ 7, "UNKNOWN ERROR: x\n   at: f (a:12)\n" },
		{ -1, "UNKNOWN ERROR: x\n   at: f (a:12)\n" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(std_logger_report(c.type, "x", ""), c.expected) << c.type;
	}
}

TEST(Logger, RationaleHidesCodeAndNullRationaleShowsCode) {
	EXPECT_EQ(std_logger_report(0, "cond", "why"), "ERROR: why\n   at: f (a:12)\n");
	EXPECT_EQ(std_logger_report(0, "cond", nullptr), "ERROR: cond\n   at: f (a:12)\n");
}

TEST(Logger, BacktracesWithFramesArePrintedWithIndentsThreeAndFour) {
	ScriptBacktraces backtraces;
	backtraces.push_back(fixed_backtrace({}));
	backtraces.push_back(Ref<ScriptBacktrace>());
	backtraces.push_back(fixed_backtrace({ "inner", "outer" }));
	EXPECT_EQ(std_logger_report(0, "x", "", backtraces), "ERROR: x\n   at: f (a:12)\n"
														 "   Test backtrace (most recent call first):\n"
														 "       [0] inner\n"
														 "       [1] outer\n");
}

TEST(Logger, ErrorSwitchOffPrintsNothing) {
	SwitchGuard guard;
	set_print_error_enabled(false);
	EXPECT_EQ(std_logger_report(0, "x", "m"), "");
}

TEST(StdLogger, ErrorsToStandardErrorOutputToStandardOutput) {
	SwitchGuard guard;
	StdLogger logger;
	auto write = [&](bool p_error, const char *p_text) { log_message(logger, p_error, "%s", p_text); };
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	write(false, "out\n");
	write(true, "err\n");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "out\n");

	// "--quiet": ordinary output is dropped, errors still pass.
	set_print_line_enabled(false);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	write(false, "out\n");
	write(true, "err\n");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(CompositeLogger, FansOutInOrderAndDeletesInOrder) {
	SwitchGuard guard;
	std::vector<LoggedCall> calls;
	{
		Vector<Logger *> loggers;
		loggers.push_back(memnew(RecordingLogger("first", &calls)));
		loggers.push_back(memnew(RecordingLogger("second", &calls)));
		CompositeLogger composite(loggers);
		composite.add_logger(memnew(RecordingLogger("third", &calls)));

		composite.format_error_line("n=%d\n", 5);
		composite.log_error("f", "a", 1, "code", "why", false, 1, ScriptBacktraces());
	}
	const std::vector<std::string> expected = {
		"first:n=5\n", "second:n=5\n", "third:n=5\n", //
		"first:code|why|1", "second:code|why|1", "third:code|why|1", //
		"first:destroyed", "second:destroyed", "third:destroyed",
	};
	ASSERT_EQ(calls.size(), expected.size());
	for (size_t i = 0; i < calls.size(); i++) {
		EXPECT_EQ(calls[i].logger + ":" + calls[i].text, expected[i]);
	}
}

TEST(CompositeLogger, SwitchesGateEachKind) {
	SwitchGuard guard;
	std::vector<LoggedCall> calls;
	Vector<Logger *> loggers;
	loggers.push_back(memnew(RecordingLogger("only", &calls)));
	CompositeLogger composite(loggers);
	auto ordinary = [&](const char *p_text) { log_message(composite, false, "%s", p_text); };

	set_print_error_enabled(false);
	composite.log_error("f", "a", 1, "code", "", false, 0, ScriptBacktraces());
	composite.format_error_line("hidden\n");
	ordinary("shown text\n");
	set_print_error_enabled(true);

	set_print_line_enabled(false);
	ordinary("hidden\n");
	composite.log_error("f", "a", 1, "code", "", false, 0, ScriptBacktraces());

	ASSERT_EQ(calls.size(), 2u);
	EXPECT_EQ(calls[0].text, "shown text\n");
	EXPECT_FALSE(calls[0].error);
	EXPECT_EQ(calls[1].text, "code||0");
}

TEST(CompositeLogger, EmptyCompositeAcceptsEverything) {
	CompositeLogger composite((Vector<Logger *>()));
	composite.format_error_line("x\n");
	composite.log_error("f", "a", 1, "code", "", false, 0, ScriptBacktraces());
	SUCCEED();
}
