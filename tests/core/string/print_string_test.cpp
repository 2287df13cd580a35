// Line printers, rich tags, re-entry guards and the error printer's OS branch.

#include "core/error/error_macros.h"
#include "core/error/script_backtraces.h"
#include "core/fake_script_language.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include "core/os/test_os.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

/// A TestOS whose logger chain is one recording logger.
struct RecordingOS {
	std::vector<LoggedCall> calls;
	TestOS os;
	RecordingOS() {
		Vector<Logger *> loggers;
		loggers.push_back(memnew(RecordingLogger("log", &calls)));
		os.install_logger(memnew(CompositeLogger(loggers)));
	}
};

/// Records the print-handler calls.
struct PrintRecord {
	std::string text;
	bool error;
	bool rich;
};

class PrintCapture {
	PrintHandlerList entry;
	static void on_print(void *p_self, const String &p_string, bool p_error, bool p_rich) {
		static_cast<PrintCapture *>(p_self)->records.push_back({ utf8(p_string), p_error, p_rich });
	}

public:
	std::vector<PrintRecord> records;
	PrintCapture() {
		entry.printfunc = &on_print;
		entry.userdata = this;
		add_print_handler(&entry);
	}
	~PrintCapture() { remove_print_handler(&entry); }
};

} // namespace

TEST(PrintLineRich, TagConversions) {
	struct Case {
		const char *in;
		const char *out;
	};
	const Case cases[] = {
		{ "[b]bold[/b] [color=red]x[/color]", "\033[1mbold\033[22m \033[91mx\033[39m" },
		{ "[i]a[/i][u]b[/u][s]c[/s][code]d[/code]", "\033[3ma\033[23m\033[4mb\033[24m\033[9mc\033[29m\033[2md\033[22m" },
		{ "[indent]x[/indent]", "    x" },
		{ "[center]x[/center][right]y[/right]", "\n\t\t\tx\n\t\t\t\t\t\ty" },
		{ "[url]link[/url]", "link" },
		{ "a[zz]b", "a[zz]b" }, // unknown tag stays as text
		{ "a[[b]c", "a[\033[1mc" }, // "[" of an unknown tag, then a real tag
		{ "[B]x", "[B]x" }, // case-sensitive
		{ "end [", "end [" }, // unclosed "["
		{ "x [b", "x [b" },
		{ "", "" },
		{ "[bgcolor=blue]x[/bgcolor]", "\033[104mx\033[49m" },
		{ "[fgcolor=pink]x[/fgcolor]", "\033[38;5;218;48;5;218mx\033[39;49m" },
		{ "[color=lime][color=green][color=gray]", "\033[92m\033[92m\033[90m" },
		{ "[color=orange][bgcolor=purple]", "\033[38;5;208m\033[48;5;98m" },
		{ "[color=#ff0000]", "\033[38;2;255;0;0m" },
		{ "[color=ff0000]", "\033[38;2;255;0;0m" },
		{ "[bgcolor=#0f0]", "\033[48;2;0;255;0m" },
		{ "[fgcolor=#0000ff80]", "\033[38;2;0;0;255;48;2;0;0;255m" },
		{ "[color=coral]", "\033[38;2;255;127;80m" }, // a colour name outside the fixed table
		{ "[bgcolor=light coral]", "\033[48;2;240;128;128m" },
		{ "[color=nonsense]", "\033[38;2;0;0;0m" }, // no colour: black
		{ "[color=]", "\033[38;2;0;0;0m" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(rich_text_to_ansi(String::utf8(c.in))), std::string(c.out) + "\033[0m") << c.in;
	}
}

TEST(PrintLineRich, WritesConvertedTextAndHandlersGetTheOriginal) {
	PrintCapture capture;
	testing::internal::CaptureStdout();
	print_line_rich("[b]bold[/b] [color=red]x[/color]");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "\033[1mbold\033[22m \033[91mx\033[39m\033[0m\n");
	ASSERT_EQ(capture.records.size(), 1u);
	EXPECT_EQ(capture.records[0].text, "[b]bold[/b] [color=red]x[/color]");
	EXPECT_FALSE(capture.records[0].error);
	EXPECT_TRUE(capture.records[0].rich);
}

TEST(PrintLine, GoesThroughTheOSLoggerThenHandlers) {
	RecordingOS ros;
	PrintCapture capture;
	print_line("out");
	print_error("err");
	ASSERT_EQ(ros.calls.size(), 2u);
	EXPECT_EQ(ros.calls[0].text, "out\n");
	EXPECT_FALSE(ros.calls[0].error);
	EXPECT_EQ(ros.calls[1].text, "err\n");
	EXPECT_TRUE(ros.calls[1].error);
	ASSERT_EQ(capture.records.size(), 2u);
	EXPECT_FALSE(capture.records[0].error);
	EXPECT_TRUE(capture.records[1].error);

	// The OS's own output switches silence the logger but not the handlers.
	ros.os.set_stdout_enabled(false);
	ros.os.set_stderr_enabled(false);
	print_line("out");
	print_error("err");
	EXPECT_EQ(ros.calls.size(), 2u);
	EXPECT_EQ(capture.records.size(), 4u);
}

TEST(PrintLine, SwitchesSilenceEverything) {
	PrintCapture capture;
	set_print_line_enabled(false);
	print_line("x");
	print_line_rich("x");
	set_print_line_enabled(true);
	set_print_error_enabled(false);
	print_error("x");
	set_print_error_enabled(true);
	EXPECT_TRUE(capture.records.empty());
}

TEST(PrintLine, VerboseOnlyWhenTheOSSaysSo) {
	RecordingOS ros;
	print_verbose("quiet");
	ros.os.set_verbose_stdout(true);
	print_verbose("loud");
	ros.os.set_verbose_stdout(false); // The switch is process-wide: later tests expect it off.
	ASSERT_EQ(ros.calls.size(), 1u);
	EXPECT_EQ(ros.calls[0].text, "loud\n");
}

namespace {

void print_again(void *p_userdata, const String &p_string, bool p_error, bool p_rich) {
	if (p_error) {
		print_error("inner " + p_string);
	} else {
		print_line("inner " + p_string);
	}
}

} // namespace

TEST(PrintLine, MessagePrintedWhilePrintingGoesStraightToTheStream) {
	PrintHandlerList entry;
	entry.printfunc = &print_again;
	add_print_handler(&entry);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	print_line("outer");
	print_error("outer");
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();
	remove_print_handler(&entry);
	EXPECT_EQ(out, "outer\nWhile attempting to print a message, another message was printed:\ninner outer\n");
	EXPECT_EQ(err, "outer\nWhile attempting to print a message, another message was printed:\ninner outer\n");
}

namespace {

void report_again(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	const bool with_location = p_userdata != nullptr;
	report_error(with_location ? "g" : nullptr, "b.cpp", 7, "inner error", "inner message", false, ERR_HANDLER_WARNING);
}

/// A registered, ready script language running one frame.
struct OneFrameLanguage {
	FakeScriptLanguage *language;
	ActiveScriptLanguage *active;
	OneFrameLanguage() {
		register_fake_script_language_classes();
		language = memnew(FakeScriptLanguage);
		language->add_frame("frame", "", 0);
		active = new ActiveScriptLanguage(language);
	}
	~OneFrameLanguage() {
		delete active;
		memdelete(language);
	}
};

} // namespace

TEST(ReportError, ReportRaisedWhileReportingGoesStraightToStandardError) {
	for (bool with_location : { true, false }) {
		ErrorHandlerList entry;
		entry.errfunc = &report_again;
		entry.userdata = with_location ? &entry : nullptr;
		add_error_handler(&entry);
		testing::internal::CaptureStderr();
		report_error("f", "a.cpp", 3, "outer", "", false, ERR_HANDLER_ERROR);
		const std::string err = testing::internal::GetCapturedStderr();
		remove_error_handler(&entry);
		std::string expected = "ERROR: outer\n   at: f (a.cpp:3)\n"
							   "While attempting to print an error, another error was printed:\n"
							   "WARNING: inner message\n";
		if (with_location) {
			expected += "   at: g (b.cpp:7)\n";
		}
		EXPECT_EQ(err, expected);
	}
}

TEST(ReportError, WithAnOSReportsGoToItsLoggerWithBacktraces) {
	RecordingOS ros;
	ReportCapture capture;
	{
		OneFrameLanguage running;
		report_error("f", "a.cpp", 3, "cond", "msg", false, ERR_HANDLER_SHADER);
	}
	ASSERT_EQ(ros.calls.size(), 1u);
	EXPECT_TRUE(ros.calls[0].is_report);
	EXPECT_EQ(ros.calls[0].text, "cond|msg|3");
	EXPECT_EQ(capture.errors, std::vector<std::string>{ "msg" });

	// Standard error disabled on the OS, or the print-error switch off: the
	// logger sees nothing, the handlers still run.
	ros.os.set_stderr_enabled(false);
	report_error("f", "a.cpp", 3, "cond", "", false, ERR_HANDLER_ERROR);
	ros.os.set_stderr_enabled(true);
	set_print_error_enabled(false);
	report_error("f", "a.cpp", 3, "cond", "", false, ERR_HANDLER_ERROR);
	set_print_error_enabled(true);
	EXPECT_EQ(ros.calls.size(), 1u);
	EXPECT_EQ(capture.errors.size(), 3u);
}

TEST(ReportError, StandardLoggerOfTheOSPrintsBacktraceLines) {
	TestOS os; // the base chain: one StdLogger
	OneFrameLanguage running;
	testing::internal::CaptureStderr();
	report_error("f", "a.cpp", 3, "cond", "", false, ERR_HANDLER_ERROR);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err, "ERROR: cond\n   at: f (a.cpp:3)\n"
				   "   Fake backtrace (most recent call first):\n"
				   "       [0] frame\n");
}
