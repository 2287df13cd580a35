// The usage text's option formatting, driver lists and the version text.

#include "main/main.h"
#include "main/main_output.h"

#include <gtest/gtest.h>

namespace {

std::string captured(const std::function<void()> &p_print) {
	testing::internal::CaptureStdout();
	p_print();
	return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(MainHelp, OptionTextIsPaddedThenColoured) {
	struct Case {
		const char *option;
		const char *expected;
	};
	const Case cases[] = {
		{ "--quit", "--quit                          " },
		{ "--path <directory>", "--path \033[95m<directory>\033[0m              " },
		{ "[a]", "\033[96m[a]\033[0m                             " },
		// Longer than the column: nothing is cut.
		{ "--an-option-longer-than-the-column <x>", "--an-option-longer-than-the-column \033[95m<x>\033[0m" },
		{ "", "                                " },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(format_option_text(c.option), c.expected) << c.option;
	}
}

TEST(MainHelp, OptionLineAndContinuationLine) {
	EXPECT_EQ(captured([] { print_option_line("--quit", "Quit.\n"); }),
			"  \033[92m--quit                            \033[1;92mR\033[0m  Quit.\n");
	EXPECT_EQ(captured([] { print_option_line("", "More.\n"); }),
			"  \033[92m                                   \033[0m  \033[90mMore.\n");
}

TEST(MainHelp, DriverListsAreQuotedAndJoined) {
	const std::vector<std::string> audio = { "PulseAudio", "Dummy" };
	const std::vector<DisplayDriverHelpEntry> display = { { "x11", { "vulkan", "opengl3" } }, { "headless", { "dummy" } } };
	const std::string text = captured([&] { print_help_with_drivers("ormel", audio, display); });
	EXPECT_NE(text.find("Audio driver [\"PulseAudio\", \"Dummy\"].\n"), std::string::npos);
	EXPECT_NE(text.find("Display driver (and rendering driver) [\"x11\" (\"vulkan\", \"opengl3\"), \"headless\" (\"dummy\")].\n"),
			std::string::npos);

	const std::string empty = captured([] { print_help_with_drivers("ormel", {}, {}); });
	EXPECT_NE(empty.find("Audio driver [].\n"), std::string::npos);
	EXPECT_TRUE(empty.ends_with("Run a script.\n" + std::string("  \033[92m--main-loop \033[95m<main_loop_name>\033[0m      \033[1;92mR\033[0m  Run a MainLoop specified by its global class name.\n") +
			"  \033[92m--check-only                      \033[1;92mR\033[0m  Only parse for errors and quit (use with --script).\n\n"));
}

TEST(MainVersion, HashSuffixIsNineDigitsWhenPresent) {
	EXPECT_EQ(build_version_string("1.2.3.stable.custom", "0123456789abcdef0123456789abcdef01234567"), "1.2.3.stable.custom.012345678");
	EXPECT_EQ(build_version_string("1.2.3.stable.custom", ""), "1.2.3.stable.custom");
	EXPECT_EQ(build_version_string("1.2.3.stable.custom", "abc"), "1.2.3.stable.custom.abc");
}

TEST(MainArguments, TestOptionIsFoundOnlyBeforeTheSeparator) {
	struct Case {
		std::vector<const char *> args;
		bool requested;
	};
	const Case cases[] = {
		{ { "ormel", "--test" }, true },
		{ { "ormel", "--headless", "--test" }, true },
		{ { "ormel", "--", "--test" }, false },
		{ { "ormel", "++", "--test" }, false },
		{ { "ormel", "--testing" }, false },
		{ { "ormel", "---" }, false },
	};
	for (const Case &c : cases) {
		std::vector<char *> argv;
		for (const char *arg : c.args) {
			argv.push_back(const_cast<char *>(arg));
		}
		EXPECT_EQ(Main::arguments_request_unit_tests(static_cast<int>(argv.size()), argv.data()), c.requested);
	}
}
