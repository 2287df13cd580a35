// Script loggers: what reaches `_log_message` and `_log_error`, the OS
// singleton's add/remove rules, and printing from inside a logger.

#include "core/core_bind_logger.h"

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/register_core_types.h"
#include "core/string/print_string.h"

#include "tests/core/error_capture.h"
#include "tests/core/object/fake_script_instance.h"
#include "tests/core/os/test_os.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

/// A test OS whose logger chain starts empty, so nothing reaches the terminal
/// but what the re-entry paths write there themselves.
struct QuietOS {
	TestOS os;
	QuietOS() { os.install_logger(memnew(CompositeLogger(Vector<::Logger *>()))); }
};

/// What one script logger received: "message|<text>|<error>" or
/// "error|<function>|<code>|<rationale>|<type>|<backtrace class>".
struct ScriptLogger {
	Ref<CoreBind::Logger> logger;
	FakeScriptInstance *script = nullptr;
	std::vector<std::string> *received;
	std::string name;

	ScriptLogger(const std::string &p_name, std::vector<std::string> *p_received) :
			received(p_received), name(p_name) {
		logger = Ref<CoreBind::Logger>(Object::cast_to<CoreBind::Logger>(ClassDB::instantiate("Logger")));
		script = memnew(FakeScriptInstance);
		script->methods["_log_message"] = [this](const std::vector<Variant> &p_args) {
			received->push_back(name + ":message|" + utf8(p_args[0]) + "|" + (bool(p_args[1]) ? "1" : "0"));
			return Variant();
		};
		script->methods["_log_error"] = [this](const std::vector<Variant> &p_args) {
			const Array backtraces = p_args[7];
			received->push_back(name + ":error|" + utf8(p_args[0]) + "|" + utf8(p_args[3]) + "|" + utf8(p_args[4]) + "|" +
					std::to_string(int64_t(p_args[6])) + "|" + utf8(String(backtraces.get_typed_class_name())));
			return Variant();
		};
		logger->set_script_instance(script);
	}
};

class ScriptLoggerTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		register_core_classes();
		ClassDB::register_class<CoreBind::OS>();
	}

	static void call(Object *p_object, const char *p_method, const Variant &p_arg) {
		const Variant *args[1] = { &p_arg };
		CallError error;
		p_object->callp(StringName(p_method), args, 1, error);
		EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	}
};

void report_warning_and_shader_error() {
	WARN_PRINT("careful");
	report_error("shade", "shader.cpp", 3, "bad uniform", "", false, ERR_HANDLER_SHADER);
}

} // namespace

TEST_F(ScriptLoggerTest, ClassIsVirtualWithErrorTypes) {
	EXPECT_TRUE(ClassDB::is_virtual("Logger"));
	EXPECT_TRUE(ClassDB::can_instantiate("Logger"));
	EXPECT_EQ(ClassDB::get_parent_class("Logger"), StringName("RefCounted"));
	const char *names[] = { "ERROR_TYPE_ERROR", "ERROR_TYPE_WARNING", "ERROR_TYPE_SCRIPT", "ERROR_TYPE_SHADER" };
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(ClassDB::get_integer_constant("Logger", names[i]), i) << names[i];
	}
	EXPECT_NE(ClassDB::get_method("OS", "add_logger"), nullptr);
	EXPECT_NE(ClassDB::get_method("OS", "remove_logger"), nullptr);
}

TEST_F(ScriptLoggerTest, LinesAndReportsReachTheScript) {
	QuietOS quiet;
	CoreBind::OS wrapper;
	std::vector<std::string> received;
	ScriptLogger a("A", &received);
	call(&wrapper, "add_logger", Variant(a.logger.ptr()));

	print_line("hello");
	print_error("oops");
	{
		ErrorCapture capture; // keeps the handlers' output quiet
		report_warning_and_shader_error();
	}
	const std::vector<std::string> expected = {
		"A:message|hello\n|0",
		"A:message|oops\n|1",
		"A:error|report_warning_and_shader_error|careful||1|ScriptBacktrace",
		"A:error|shade|bad uniform||3|ScriptBacktrace",
	};
	EXPECT_EQ(received, expected);

	// A 1500-byte line arrives whole (it does not fit the stack buffer).
	received.clear();
	const String long_line = String("x").repeat(1499);
	print_line(long_line);
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0], "A:message|" + utf8(long_line) + "\n|0");
}

TEST_F(ScriptLoggerTest, AddRemoveOrderAndRefusals) {
	QuietOS quiet;
	CoreBind::OS wrapper;
	std::vector<std::string> received;
	ScriptLogger a("A", &received);
	ScriptLogger b("B", &received);
	ErrorCapture capture;

	wrapper.remove_logger(a.logger);
	EXPECT_TRUE(capture.has("Could not remove logger, as it hasn't been added."));
	wrapper.add_logger(Ref<CoreBind::Logger>());
	EXPECT_TRUE(capture.has("Condition \"p_logger.is_null()\" is true."));

	wrapper.add_logger(a.logger);
	wrapper.add_logger(b.logger);
	wrapper.add_logger(a.logger);
	EXPECT_TRUE(capture.has("Could not add logger, as it has already been added."));
	received.clear(); // the refusals above were delivered as reports too
	print_line("one");
	EXPECT_EQ(received, std::vector<std::string>({ "A:message|one\n|0", "B:message|one\n|0" }));

	wrapper.remove_logger(a.logger);
	received.clear();
	print_line("two");
	EXPECT_EQ(received, std::vector<std::string>({ "B:message|two\n|0" }));
	EXPECT_EQ(a.logger->get_reference_count(), 1); // only the test holds it now
}

TEST_F(ScriptLoggerTest, LoggerWithoutOverridesReceivesNothingSilently) {
	QuietOS quiet;
	CoreBind::OS wrapper;
	Ref<CoreBind::Logger> plain = memnew(CoreBind::Logger);
	wrapper.add_logger(plain);
	ErrorCapture capture;
	print_line("ignored");
	EXPECT_TRUE(capture.reports.empty());
}

TEST_F(ScriptLoggerTest, PrintingFromALoggerDoesNotRecurse) {
	QuietOS quiet;
	CoreBind::OS wrapper;
	std::vector<std::string> received;
	ScriptLogger a("A", &received);
	int message_calls = 0;
	a.script->methods["_log_message"] = [&](const std::vector<Variant> &p_args) {
		message_calls++;
		received.push_back("A:message|" + utf8(p_args[0]));
		print_line("nested print"); // caught by the printing call's own guard
		::OS::get_singleton()->print("nested direct %d\n", 7); // straight to the logger chain
		return Variant();
	};
	a.script->methods["_log_error"] = [&](const std::vector<Variant> &p_args) {
		received.push_back("A:error|" + utf8(p_args[3]));
		ERR_PRINT("nested error"); // goes to standard error only
		return Variant();
	};
	wrapper.add_logger(a.logger);

	testing::internal::CaptureStdout();
	print_line("outer");
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(message_calls, 1);
	EXPECT_NE(out.find("While attempting to print a message, another message was printed:\nnested print\n"), std::string::npos);
	EXPECT_NE(out.find("nested direct 7"), std::string::npos);

	received.clear();
	testing::internal::CaptureStderr();
	ERR_PRINT("outer error");
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(received, std::vector<std::string>({ "A:error|outer error" }));
	EXPECT_NE(err.find("While attempting to print an error, another error was printed:\n"), std::string::npos);
}

TEST_F(ScriptLoggerTest, WrapperReleasesLoggersAndSurvivesAReplacedChain) {
	QuietOS quiet;
	std::vector<std::string> received;
	ScriptLogger a("A", &received);
	{
		CoreBind::OS wrapper;
		wrapper.add_logger(a.logger);
		EXPECT_EQ(a.logger->get_reference_count(), 2);
	}
	EXPECT_EQ(a.logger->get_reference_count(), 1);
	print_line("after");
	EXPECT_TRUE(received.empty());

	// The platform may replace the whole chain: the freed adapter is not
	// reused, a new one is installed.
	CoreBind::OS wrapper;
	wrapper.add_logger(a.logger);
	quiet.os.install_logger(memnew(CompositeLogger(Vector<::Logger *>())));
	wrapper.add_logger(a.logger);
	print_line("again");
	EXPECT_EQ(received, std::vector<std::string>({ "A:message|again\n|0" }));
}
