// The Unix terminal logger: colours, indents and the switches.

#include "core/string/print_string.h"
#include "core/os/test_os.h"
#include "drivers/unix/unix_terminal_logger.h"

#include <gtest/gtest.h>

namespace {

bool always() {
	return true;
}

bool never() {
	return false;
}

std::string report(UnixTerminalLogger::ColorTest p_colors, int p_type, const char *p_code, const char *p_rationale) {
	UnixTerminalLogger logger(p_colors);
	testing::internal::CaptureStderr();
	logger.log_error("f", "a.cpp", 12, p_code, p_rationale, false, p_type, ScriptBacktraces());
	return testing::internal::GetCapturedStderr();
}

void __attribute__((format(printf, 2, 3))) print_through(Logger &p_logger, const char *p_format, ...) {
	va_list list;
	va_start(list, p_format);
	p_logger.logv(p_format, list, false);
	va_end(list);
}

} // namespace

TEST(UnixTerminalLogger, ColoursAndIndentsPerKind) {
	struct Case {
		int type;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, "\033[1;31mERROR:\033[0;91m Bad thing\n\033[0;90m   at: f (a.cpp:12)\033[0m\n" },
		{ 1, "\033[1;33mWARNING:\033[0;93m Bad thing\n\033[0;90m     at: f (a.cpp:12)\033[0m\n" },
		{ 2, "\033[1;35mSCRIPT ERROR:\033[0;95m Bad thing\n\033[0;90m          at: f (a.cpp:12)\033[0m\n" },
		{ 3, "\033[1;36mSHADER ERROR:\033[0;96m Bad thing\n\033[0;90m          at: f (a.cpp:12)\033[0m\n" },
		{ 9, "\033[1;31mUNKNOWN ERROR:\033[0;91m Bad thing\n\033[0;90m           at: f (a.cpp:12)\033[0m\n" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(report(&always, c.type, "cond", "Bad thing"), c.expected) << c.type;
	}
}

TEST(UnixTerminalLogger, NoTerminalNoEscapeSequences) {
	EXPECT_EQ(report(&never, 0, "cond", ""), "ERROR: cond\n   at: f (a.cpp:12)\n");
	EXPECT_EQ(report(&never, 1, "cond", "why"), "WARNING: why\n     at: f (a.cpp:12)\n");
	EXPECT_EQ(report(&never, 2, "cond", nullptr), "SCRIPT ERROR: cond\n          at: f (a.cpp:12)\n");
	EXPECT_EQ(report(&never, 7, "cond", ""), "UNKNOWN ERROR: cond\n           at: f (a.cpp:12)\n");
}

TEST(UnixTerminalLogger, BacktracesUseTheKindsIndent) {
	ScriptBacktraces traces;
	traces.push_back(fixed_backtrace({}));
	traces.push_back(fixed_backtrace({ "f" }));
	UnixTerminalLogger logger(&always);
	testing::internal::CaptureStderr();
	logger.log_error("f", "a.cpp", 1, "c", "", false, 1, traces);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
			"\033[1;33mWARNING:\033[0;93m c\n\033[0;90m     at: f (a.cpp:1)\033[0m\n"
			"\033[0;90m     Test backtrace (most recent call first):\n         [0] f\033[0m\n");
}

TEST(UnixTerminalLogger, ErrorsDisabledPrintNothing) {
	set_print_error_enabled(false);
	const std::string text = report(&always, 0, "cond", "");
	set_print_error_enabled(true);
	EXPECT_EQ(text, "");
}

TEST(UnixTerminalLogger, OrdinaryOutputIsUnchanged) {
	UnixTerminalLogger logger(&always);
	testing::internal::CaptureStdout();
	print_through(logger, "plain %d\n", 3);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain 3\n");
}
