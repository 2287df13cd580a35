// The script server: language registry, thread notifications, back-trace
// capture into error reports, and global script classes.

#include "core/error/script_backtraces.h"
#include "core/fake_script_language.h"
#include "core/object/script_server.h"
#include "core/os/memory.h"
#include "core/os/test_os.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/// Languages made for one test, freed (and unregistered) at its end.
struct Languages {
	std::vector<FakeScriptLanguage *> list;
	Languages() { register_fake_script_language_classes(); }
	FakeScriptLanguage *make(const char *p_name, const char *p_type, const char *p_extension) {
		FakeScriptLanguage *language = memnew(FakeScriptLanguage);
		language->name = p_name;
		language->type = p_type;
		language->extension = p_extension;
		list.push_back(language);
		return language;
	}
	~Languages() {
		for (FakeScriptLanguage *language : list) {
			ScriptServer::unregister_language(language);
			memdelete(language);
		}
	}
};

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

} // namespace

TEST(ScriptServer, SixteenLanguagesFitTheSeventeenthIsRefused) {
	Languages languages;
	for (int i = 0; i < ScriptServer::MAX_LANGUAGES; i++) {
		const std::string n = std::to_string(i);
		FakeScriptLanguage *language = languages.make(("L" + n).c_str(), ("T" + n).c_str(), ("e" + n).c_str());
		ASSERT_EQ(ScriptServer::register_language(language), OK);
	}
	ReportCapture capture;
	EXPECT_EQ(ScriptServer::register_language(languages.make("X", "XT", "x")), ERR_UNAVAILABLE);
	EXPECT_EQ(ScriptServer::get_language_count(), 16);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Script languages limit has been reach, cannot register more.");
	EXPECT_EQ(ScriptServer::register_language(nullptr), ERR_INVALID_PARAMETER);
}

TEST(ScriptServer, DuplicatesAreRefusedByExtensionThenNameThenType) {
	Languages languages;
	ASSERT_EQ(ScriptServer::register_language(languages.make("A", "AT", "a")), OK);
	struct Case {
		const char *name, *type, *extension;
		const char *message;
	};
	const Case cases[] = {
		{ "B", "BT", "a", "A script language with extension 'a' is already registered." },
		{ "A", "AT", "b", "A script language with name 'A' is already registered." },
		{ "C", "AT", "c", "A script language with type 'AT' is already registered." },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		EXPECT_EQ(ScriptServer::register_language(languages.make(c.name, c.type, c.extension)), ERR_ALREADY_EXISTS);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], c.message);
	}
	EXPECT_EQ(ScriptServer::get_language_count(), 1);
}

TEST(ScriptServer, RemovalMovesTheLastLanguageIntoTheGap) {
	Languages languages;
	FakeScriptLanguage *a = languages.make("A", "AT", "a");
	FakeScriptLanguage *b = languages.make("B", "BT", "b");
	FakeScriptLanguage *c = languages.make("C", "CT", "c");
	for (FakeScriptLanguage *language : { a, b, c }) {
		ASSERT_EQ(ScriptServer::register_language(language), OK);
	}
	EXPECT_EQ(ScriptServer::unregister_language(a), OK);
	EXPECT_EQ(ScriptServer::get_language(0), c);
	EXPECT_EQ(ScriptServer::get_language(1), b);
	EXPECT_EQ(ScriptServer::unregister_language(a), ERR_DOES_NOT_EXIST);

	ReportCapture capture;
	EXPECT_EQ(ScriptServer::get_language(-1), nullptr);
	EXPECT_EQ(ScriptServer::get_language(2), nullptr);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[1], "Index p_idx = 2 is out of bounds (_language_count = 2).");
}

TEST(ScriptServer, ThreadNotificationsOncePerThreadAndOnlyWhenReady) {
	Languages languages;
	FakeScriptLanguage *language = languages.make("A", "AT", "a");
	ASSERT_EQ(ScriptServer::register_language(language), OK);
	// Run on fresh threads: the entered mark is per thread.
	std::thread([&] {
		ScriptServer::thread_enter(); // not ready: nothing, and may enter later
		ScriptServer::thread_exit(); // never entered: nothing
		EXPECT_EQ(language->thread_enters, 0);
		ScriptServer::init_languages();
		ScriptServer::thread_enter();
		ScriptServer::thread_enter();
		EXPECT_EQ(language->thread_enters, 1);
		ScriptServer::thread_exit();
		ScriptServer::thread_exit();
		EXPECT_EQ(language->thread_exits, 1);
		ScriptServer::finish_languages();
	}).join();
	EXPECT_EQ(language->inits, 1);
	EXPECT_EQ(language->finishes, 1);
}

TEST(ScriptBacktrace, CaptureFollowsTheReadyWindowAndRegistrationOrder) {
	Languages languages;
	FakeScriptLanguage *first = languages.make("First", "FT", "f");
	FakeScriptLanguage *second = languages.make("Second", "ST", "s");
	first->add_frame("inner", "res://a.fk", 12);
	first->add_frame("outer", "", 3);
	ScriptServer::register_language(first);
	ScriptServer::register_language(second);
	EXPECT_TRUE(ScriptServer::capture_script_backtraces(false).is_empty());

	ScriptServer::init_languages();
	const Vector<Ref<ScriptBacktrace>> traces = ScriptServer::capture_script_backtraces(false);
	ScriptServer::finish_languages();
	ASSERT_EQ(traces.size(), 2);
	EXPECT_EQ(text(traces[0]->get_language_name()), "First");
	EXPECT_EQ(traces[0]->get_frame_count(), 2);
	EXPECT_EQ(text(traces[0]->get_frame_function(0)), "inner");
	EXPECT_EQ(traces[0]->get_frame_line(0), 12);
	EXPECT_TRUE(traces[1]->is_empty());
	EXPECT_EQ(text(traces[1]->format(3, 4)), "");
	EXPECT_EQ(text(traces[0]->format(3, 4)), "   First backtrace (most recent call first):\n"
											 "       [0] inner (res://a.fk:12)\n"
											 "       [1] outer");
	EXPECT_EQ(text(traces[0]->to_string()), text(traces[0]->format(0, 4)));
	EXPECT_TRUE(ScriptServer::capture_script_backtraces(false).is_empty());
}

TEST(ScriptBacktrace, ErrorReportsCarryTheBacktracesOfRegisteredLanguages) {
	Languages languages;
	FakeScriptLanguage *language = languages.make("Fake", "FakeScript", "fake");
	language->add_frame("_ready", "res://main.fk", 7);
	ActiveScriptLanguage active(language);
	TestOS os; // its standard logger prints reports with back-traces
	for (const ErrorHandlerType type : { ERR_HANDLER_ERROR, ERR_HANDLER_WARNING }) {
		testing::internal::CaptureStderr();
		report_error("f", "a.cpp", 3, "cond", "", false, type);
		const std::string printed = testing::internal::GetCapturedStderr();
		const std::string label = type == ERR_HANDLER_ERROR ? "ERROR" : "WARNING";
		// The standard logger indents every kind's back-trace by 3, frames by 4 more.
		EXPECT_EQ(printed, label + ": cond\n   at: f (a.cpp:3)\n"
								   "   Fake backtrace (most recent call first):\n"
								   "       [0] _ready (res://main.fk:7)\n");
	}
}

TEST(ScriptBacktrace, VariablesAreCapturedOnlyWhenAsked) {
	Languages languages;
	FakeScriptLanguage *language = languages.make("Fake", "FakeScript", "fake");
	language->add_frame("f", "res://f.fk", 1);
	language->globals = { { "g", Variant(1) } };
	language->locals = { { { "x", Variant(2) }, { "y", Variant(3) } } };
	language->members = { { { "m", Variant(4) } } };
	ActiveScriptLanguage active(language);

	const Ref<ScriptBacktrace> with = ScriptServer::capture_script_backtraces(true)[0];
	EXPECT_EQ(with->get_global_variable_count(), 1);
	EXPECT_EQ(text(with->get_global_variable_name(0)), "g");
	EXPECT_EQ(with->get_local_variable_count(0), 2);
	EXPECT_EQ(text(with->get_local_variable_name(0, 1)), "y");
	EXPECT_EQ(int(with->get_local_variable_value(0, 1)), 3);
	EXPECT_EQ(text(with->get_member_variable_name(0, 0)), "m");
	EXPECT_EQ(int(with->get_member_variable_value(0, 0)), 4);

	const Ref<ScriptBacktrace> without = ScriptServer::capture_script_backtraces(false)[0];
	EXPECT_EQ(without->get_global_variable_count(), 0);
	EXPECT_EQ(without->get_local_variable_count(0), 0);
	EXPECT_EQ(without->get_member_variable_count(0), 0);
}

TEST(ScriptBacktrace, BadIndicesReportAndAnswerDefaults) {
	register_fake_script_language_classes();
	LocalVector<ScriptBacktrace::StackFrame> frames;
	ScriptBacktrace::StackFrame frame;
	frame.function = "f";
	frame.local_variables.push_back({ "a", Variant(1) });
	frame.local_variables.push_back({ "b", Variant(2) });
	frames.push_back(frame);
	const Ref<ScriptBacktrace> trace(memnew(ScriptBacktrace("Fake", std::move(frames))));

	ReportCapture capture;
	EXPECT_EQ(trace->get_frame_line(-1), -1);
	EXPECT_EQ(text(trace->get_frame_function(1)), "");
	EXPECT_EQ(text(trace->get_global_variable_name(0)), "");
	EXPECT_EQ(text(trace->get_local_variable_name(0, 2)), "");
	EXPECT_EQ(trace->get_local_variable_value(0, 5).get_type(), Variant::NIL);
	EXPECT_EQ(text(trace->get_member_variable_name(-1, 0)), "");
	EXPECT_EQ(trace->get_member_variable_count(3), 0);
	const std::vector<std::string> expected = {
		"Index p_index = -1 is out of bounds ((int)stack_frames.size() = 1).",
		"Index p_index = 1 is out of bounds ((int)stack_frames.size() = 1).",
		"Index p_variable_index = 0 is out of bounds ((int)global_variables.size() = 0).",
		"Index p_variable_index = 2 is out of bounds ((int)local_variables.size() = 2).",
		"Index p_variable_index = 5 is out of bounds ((int)variables.size() = 2).",
		"Index p_frame_index = -1 is out of bounds ((int)stack_frames.size() = 1).",
		"Index p_frame_index = 3 is out of bounds ((int)stack_frames.size() = 1).",
	};
	EXPECT_EQ(capture.errors, expected);
}

TEST(ScriptServer, ScriptNameCasingIsRegisteredOnScriptLanguage) {
	register_fake_script_language_classes();
	bool valid = false;
	EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguage", "SCRIPT_NAME_CASING_CAMEL_CASE", &valid), 4);
	EXPECT_TRUE(valid);
}

TEST(GlobalScriptClasses, NativeBaseWalksTheChainOfGlobalClasses) {
	register_fake_script_language_classes();
	ScriptServer::clear_global_classes();
	ScriptServer::add_global_class("A", "B", "Fake", "res://a.fk", false, false);
	ScriptServer::add_global_class("B", "C", "Fake", "res://b.fk", false, false);
	EXPECT_TRUE(ScriptServer::is_global_class("A"));
	EXPECT_FALSE(ScriptServer::is_global_class("C"));
	EXPECT_EQ(ScriptServer::get_global_class_native_base("A"), StringName("C"));
	EXPECT_EQ(text(ScriptServer::get_global_class_path("B")), "res://b.fk");

	ReportCapture capture;
	EXPECT_EQ(text(ScriptServer::get_global_class_path("Missing")), "");
	EXPECT_EQ(ScriptServer::get_global_class_native_base("Missing"), StringName());
	EXPECT_EQ(capture.errors, std::vector<std::string>(2, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()"));
	EXPECT_EQ(capture.functions[1], "get_global_class_native_base");
	ScriptServer::clear_global_classes();
	EXPECT_FALSE(ScriptServer::is_global_class("A"));
}

TEST(GlobalScriptClasses, CyclesAreRefused) {
	register_fake_script_language_classes();
	ScriptServer::clear_global_classes();
	ScriptServer::add_global_class("B", "A", "Fake", "res://b.fk", false, false); // B's root is A
	ScriptServer::add_global_class("D", "Node", "Fake", "res://d.fk", false, false);
	ScriptServer::add_global_class("E", "D", "Fake", "res://e.fk", false, false);
	{
		ReportCapture capture;
		ScriptServer::add_global_class("A", "A", "Fake", "res://a.fk", false, false);
		ScriptServer::add_global_class("A", "B", "Fake", "res://a.fk", false, false);
		// Re-registering D under its own descendant E: the chain E → D passes
		// through D before reaching the root, which the root test alone misses.
		ScriptServer::add_global_class("D", "E", "Fake", "res://d.fk", false, false);
		EXPECT_EQ(capture.errors, std::vector<std::string>(3, "Cyclic inheritance in script class."));
	}
	EXPECT_FALSE(ScriptServer::is_global_class("A"));
	EXPECT_EQ(ScriptServer::get_global_class_native_base("E"), StringName("Node"));

	// A base whose root is some other class is fine.
	ScriptServer::add_global_class("F", "B", "Fake", "res://f.fk", false, false);
	EXPECT_EQ(ScriptServer::get_global_class_native_base("F"), StringName("A"));
	ScriptServer::clear_global_classes();
}

TEST(GlobalScriptClasses, ReAddingWithSameBasePathLanguageKeepsTheFlags) {
	register_fake_script_language_classes();
	ScriptServer::clear_global_classes();
	ScriptServer::add_global_class("A", "Node", "Fake", "res://a.fk", false, false);
	ScriptServer::add_global_class("A", "Node", "Fake", "res://a.fk", true, true);
	EXPECT_FALSE(ScriptServer::is_global_class_abstract("A"));
	ScriptServer::add_global_class("A", "Node", "Fake", "res://moved.fk", true, true);
	EXPECT_TRUE(ScriptServer::is_global_class_abstract("A"));
	EXPECT_TRUE(ScriptServer::is_global_class_tool("A"));
	ScriptServer::clear_global_classes();
}
