// The OS base class: singleton and logger chain, feature tags, safe folder
// names, user data folder, frame pacing, print switches.

#include "core/os/frame_pacing.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/os/os_stand_ins.h"

#include "core/os/test_os.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

/// Sets the Engine pacing values for one test.
struct PacingScope {
	explicit PacingScope(uint32_t p_frame_delay_msec, int p_max_fps) {
		OSStandIns::set_engine_pacing({ p_frame_delay_msec, p_max_fps });
		OS::reset_frame_pacing_target();
	}
	~PacingScope() {
		OSStandIns::set_engine_pacing({});
		OS::reset_frame_pacing_target();
	}
};

} // namespace

TEST(OS, SingletonAndDefaults) {
	EXPECT_EQ(OS::get_singleton(), nullptr);
	{
		TestOS os;
		EXPECT_EQ(OS::get_singleton(), &os);
		EXPECT_NE(os.get_logger(), nullptr);
		EXPECT_EQ(os.get_logger()->get_loggers().size(), 1);
		EXPECT_EQ(os.get_low_processor_usage_mode_sleep_usec(), 10000);
		EXPECT_FALSE(os.is_in_low_processor_usage_mode());
		EXPECT_EQ(os.get_exit_status(), 0);
		EXPECT_TRUE(os.is_stdout_enabled());
		EXPECT_TRUE(os.is_stderr_enabled());
		EXPECT_FALSE(os.is_stdout_verbose());
		EXPECT_EQ(utf8(os.get_platform_tag()), "testplatform");
		EXPECT_EQ(utf8(os.get_locale()), "en");
		EXPECT_EQ(utf8(os.get_model_name()), "GenericDevice");
		EXPECT_EQ(utf8(os.get_engine_dir_name()), "ormel");
		EXPECT_EQ(os.get_stdout_type(), OS::STD_HANDLE_UNKNOWN);
		EXPECT_GE(os.get_processor_count(), 1);
		void *handle = nullptr;
		EXPECT_EQ(os.open_dynamic_library("x", handle), ERR_UNAVAILABLE);
		EXPECT_EQ(os.shell_open("x"), ERR_UNAVAILABLE);
		EXPECT_EQ(os.change_working_dir("x"), ERR_CANT_OPEN);
	}
	EXPECT_EQ(OS::get_singleton(), nullptr);
}

TEST(OS, CommandLineIsCopied) {
	TestOS os;
	Vector<String> args;
	args.push_back("--verbose");
	Vector<String> user_args;
	user_args.push_back("level=2");
	os.set_command_line("/opt/\xC3\xA9/ormel", args, user_args);
	EXPECT_EQ(utf8(os.get_executable_path()), "/opt/\xC3\xA9/ormel");
	EXPECT_EQ(os.get_cmdline_args(), args);
	EXPECT_EQ(os.get_cmdline_user_args(), user_args);
}

TEST(OS, LoggerInstallationAndPrintSwitches) {
	std::vector<LoggedCall> calls;
	TestOS os;
	os.add_logger(memnew(RecordingLogger("added", &calls)));
	EXPECT_EQ(os.get_logger()->get_loggers().size(), 2);

	Vector<Logger *> loggers;
	loggers.push_back(memnew(RecordingLogger("installed", &calls)));
	os.install_logger(memnew(CompositeLogger(loggers)));
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].logger + ":" + calls[0].text, "added:destroyed");

	os.print("a%d\n", 1);
	os.printerr("b%d\n", 2);
	os.set_stdout_enabled(false);
	os.set_stderr_enabled(false);
	os.print("hidden\n");
	os.printerr("hidden\n");
	ASSERT_EQ(calls.size(), 3u);
	EXPECT_EQ(calls[1].text, "a1\n");
	EXPECT_FALSE(calls[1].error);
	EXPECT_EQ(calls[2].text, "b2\n");
	EXPECT_TRUE(calls[2].error);

	// With no logger, prints are dropped silently.
	os.install_logger(nullptr);
	os.set_stdout_enabled(true);
	os.print("dropped\n");
	os.add_logger(memnew(RecordingLogger("new", &calls)));
	os.print("kept\n");
	EXPECT_EQ(calls.back().logger + ":" + calls.back().text, "new:kept\n");
}

TEST(OS, FeatureTags) {
	TestOS os;
	struct Case {
		const char *tag;
		bool expected;
	};
	const Case cases[] = {
		{ "testplatform", true }, { "template", true }, { "template_release", true }, { "release", true },
		{ "single", true }, { "64", true }, { "x86_64", true }, { "x86", true }, { "threads", true },
		{ "nothreads", false }, { "debug", false }, { "double", false }, { "movie", false },
		{ "test_feature", true }, { "server_tag", false }, { "unknown", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(os.has_feature(c.tag), c.expected) << c.tag;
	}
	os.set_writing_movie(true);
	EXPECT_TRUE(os.has_feature("movie"));
	os.set_server_feature_check([](const String &p_feature) { return p_feature == "server_tag"; });
	EXPECT_TRUE(os.has_feature("server_tag"));
}

TEST(OS, SafeDirectoryNames) {
	struct Case {
		const char *name;
		bool allow_paths;
		const char *expected;
	};
	const Case cases[] = {
		{ "My:Game?", false, "My-Game-" },
		{ " .. ", false, "twodots" },
		{ ".", false, "dot" },
		{ "..", true, "-" },
		{ "a\\b//c/..", true, "a/b/c/-" },
		{ "a/b\\c", false, "a-b-c" },
		{ "*\"<>|", false, "-----" },
		{ "name...", false, "name" },
		{ "\t My Game \n", false, "My Game" },
		{ "a///b", true, "a//b" }, // one pass of "//" → "/"
		{ "", false, "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(OS::make_safe_dir_name(c.name, c.allow_paths)), c.expected) << c.name;
	}
}

TEST(OS, UnnamedProjectKeepsItsDataUnderAppUserdata) {
	TestOS os;
	os.data_path = "/data";
	EXPECT_EQ(utf8(os.get_user_data_dir()), "/data/ormel/app_userdata/[unnamed project]");
}

TEST(OS, MidiWithoutDriverReports) {
	TestOS os;
	ReportCapture capture;
	testing::internal::CaptureStderr();
	EXPECT_TRUE(os.get_connected_midi_inputs().is_empty());
	os.open_midi_inputs();
	os.close_midi_inputs();
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(capture.errors, std::vector<std::string>(3, "MIDI input isn't supported on TestPlatform."));
}

TEST(FramePacing, DynamicDelay) {
	struct Case {
		bool low_processor;
		bool can_draw;
		int32_t sleep_usec;
		int max_fps;
		uint64_t expected;
	};
	const Case cases[] = {
		{ false, true, 6900, 60, 16666 },
		{ true, true, 6900, 60, 16666 }, // the larger one wins
		{ true, true, 6900, 0, 6900 },
		{ true, true, 20000, 60, 20000 },
		{ false, false, 6900, 0, 6900 }, // cannot draw: sleep even without low-processor mode
		{ false, true, 6900, 0, 0 },
		{ false, true, 6900, -5, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(FramePacing::dynamic_delay(c.low_processor, c.can_draw, c.sleep_usec, c.max_fps), c.expected);
	}
}

TEST(FramePacing, TargetStaysWithinOneDelayOfTheClock) {
	EXPECT_EQ(FramePacing::clamp_target(100000, 100500, 16666), 100000u);
	EXPECT_EQ(FramePacing::clamp_target(10000, 100000, 16666), 100000u - 16666u); // fell behind
	EXPECT_EQ(FramePacing::clamp_target(200000, 100000, 16666), 100000u + 16666u); // ran ahead
	EXPECT_EQ(FramePacing::clamp_target(5000, 1000, 16666), 5000u); // clock below one delay
}

TEST(OS, PaceFrameSleepsToTheTarget) {
	PacingScope pacing(0, 60);
	TestOS os;
	os.clock_usec = 100000;
	os.pace_frame(true, false);
	// The first target (16666) is far behind the clock: no sleep, target pulled to now − delay.
	EXPECT_TRUE(os.delays.empty());
	os.pace_frame(true, false);
	// Target now 100000 − 16666 + 16666 = 100000 = clock: still no sleep.
	EXPECT_TRUE(os.delays.empty());
	os.clock_usec += 1000; // a short frame
	os.pace_frame(true, false);
	ASSERT_EQ(os.delays.size(), 1u);
	EXPECT_EQ(os.delays[0], 16666u - 1000u);

	// A frame of 50 ms sleeps not at all; the frames after it catch up by
	// one delay at most (one frame without sleep), then sleep full delays.
	os.delays.clear();
	os.clock_usec += 50000;
	os.pace_frame(true, false);
	EXPECT_TRUE(os.delays.empty());
	os.pace_frame(true, false);
	EXPECT_TRUE(os.delays.empty());
	os.pace_frame(true, false);
	EXPECT_EQ(os.delays, std::vector<uint32_t>{ 16666 });
}

TEST(OS, PaceFrameWithoutDelaysReadsNoClock) {
	PacingScope pacing(0, 0);
	TestOS os;
	os.pace_frame(true, false);
	EXPECT_EQ(os.clock_reads, 0);
	EXPECT_TRUE(os.delays.empty());
}

TEST(OS, FixedFrameDelayIsSleptInMicroseconds) {
	PacingScope pacing(3, 0);
	TestOS os;
	os.pace_frame(true, false);
	EXPECT_EQ(os.delays, std::vector<uint32_t>{ 3000 });
	EXPECT_EQ(os.clock_reads, 0);
	EXPECT_EQ(os.get_pacing_delay(true), 3u);
	EXPECT_EQ(os.get_pacing_delay(false), 3u + 10000u);
}

TEST(OS, TicksInMilliseconds) {
	TestOS os;
	os.clock_usec = 12345678;
	EXPECT_EQ(os.get_ticks_msec(), 12345u);
}
