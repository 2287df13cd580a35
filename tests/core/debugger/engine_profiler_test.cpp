// Profiler objects: binding by name, dispatch of the registry's calls to the
// script overrides and to C++ subclasses, and unbinding on release.

#include "core/debugger/engine_profiler.h"

#include "core/debugger/engine_debugger.h"
#include "core/object/class_db.h"
#include "core/register_core_types.h"

#include "tests/core/error_capture.h"
#include "tests/core/object/fake_script_instance.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EngineProfilerTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		register_core_classes();
	}
	void TearDown() override { EngineDebugger::clear_profilers(); }
};

/// A script profiler recording every call it answers as "<method>:<args>".
FakeScriptInstance *recording_script(std::vector<std::string> *p_calls, std::initializer_list<const char *> p_methods) {
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	for (const char *method : p_methods) {
		const std::string name = method;
		script->methods[name] = [p_calls, name](const std::vector<Variant> &p_args) {
			std::string text = name + ":";
			for (const Variant &arg : p_args) {
				text += String(arg).utf8().get_data();
				text += ";";
			}
			p_calls->push_back(text);
			return Variant();
		};
	}
	return script;
}

/// A profiler overriding the operations in C++, as engine profilers do.
class CountingProfiler : public EngineProfiler {
public:
	int toggles = 0;
	int adds = 0;
	double last_frame_time = 0.0;
	void toggle(bool, const Array &) override { toggles++; }
	void add(const Array &) override { adds++; }
	void tick(double p_frame_time, double, double, double) override { last_frame_time = p_frame_time; }
};

} // namespace

TEST_F(EngineProfilerTest, IsAnInstantiableClassWithThreeOptionalVirtuals) {
	EXPECT_TRUE(ClassDB::can_instantiate("EngineProfiler"));
	EXPECT_FALSE(ClassDB::is_virtual("EngineProfiler"));
	EXPECT_EQ(ClassDB::get_parent_class("EngineProfiler"), StringName("RefCounted"));
	Object *made = ClassDB::instantiate("EngineProfiler");
	ASSERT_NE(made, nullptr);
	Ref<EngineProfiler> profiler(Object::cast_to<EngineProfiler>(made));
	EXPECT_TRUE(profiler.is_valid());
	// Nothing overridden: every operation does nothing and reports nothing.
	ErrorCapture capture;
	profiler->toggle(true, Array());
	profiler->add(Array());
	profiler->tick(1, 2, 3, 4);
	EXPECT_TRUE(capture.reports.empty());
}

TEST_F(EngineProfilerTest, RegistryDrivesTheScriptOverrides) {
	std::vector<std::string> calls;
	Ref<EngineProfiler> profiler = memnew(EngineProfiler);
	profiler->set_script_instance(recording_script(&calls, { "_toggle", "_add_frame", "_tick" }));
	ASSERT_EQ(profiler->bind("test"), OK);
	EXPECT_TRUE(profiler->is_bound());
	EXPECT_FALSE(EngineDebugger::is_profiling("test"));

	Array options;
	options.push_back(5);
	EngineDebugger::profiler_enable("test", true, options);
	Array data;
	data.push_back("frame");
	EngineDebugger::profiler_add_frame_data("test", data);
	EngineDebugger::tick_profilers(0.5, 0.25, 0.125, 2.0);
	EngineDebugger::profiler_enable("test", false);
	EngineDebugger::tick_profilers(1, 1, 1, 1); // off: not ticked

	const std::vector<std::string> expected = {
		"_toggle:true;[5];",
		"_add_frame:[\"frame\"];",
		"_tick:0.5;0.25;0.125;2.0;",
		"_toggle:false;[];",
	};
	EXPECT_EQ(calls, expected);
}

TEST_F(EngineProfilerTest, TickOnlyScriptAndCppOverrides) {
	std::vector<std::string> calls;
	Ref<EngineProfiler> script_profiler = memnew(EngineProfiler);
	script_profiler->set_script_instance(recording_script(&calls, { "_tick" }));
	Ref<CountingProfiler> native = memnew(CountingProfiler);
	ASSERT_EQ(script_profiler->bind("script"), OK);
	ASSERT_EQ(native->bind("native"), OK);
	EngineDebugger::profiler_enable("script", true);
	EngineDebugger::profiler_enable("native", true);
	EngineDebugger::profiler_add_frame_data("script", Array());
	EngineDebugger::profiler_add_frame_data("native", Array());
	EngineDebugger::tick_profilers(3, 0, 0, 0);
	EXPECT_EQ(calls, std::vector<std::string>({ "_tick:3.0;0.0;0.0;0.0;" }));
	EXPECT_EQ(native->toggles, 1);
	EXPECT_EQ(native->adds, 1);
	EXPECT_EQ(native->last_frame_time, 3.0);
}

TEST_F(EngineProfilerTest, BindRefusalsAndSharedNames) {
	ErrorCapture capture;
	Ref<EngineProfiler> first = memnew(EngineProfiler);
	EXPECT_EQ(first->unbind(), ERR_UNCONFIGURED);
	EXPECT_TRUE(capture.has("Condition \"!is_bound()\" is true. Returning: ERR_UNCONFIGURED"));
	ASSERT_EQ(first->bind("shared"), OK);
	EXPECT_EQ(first->bind("shared"), ERR_ALREADY_IN_USE);
	EXPECT_TRUE(capture.has("Condition \"is_bound()\" is true. Returning: ERR_ALREADY_IN_USE"));

	// A second profiler under a taken name counts as bound, but the entry
	// stays the first one's, also after the second unbinds.
	Ref<EngineProfiler> second = memnew(EngineProfiler);
	EXPECT_EQ(second->bind("shared"), OK);
	EXPECT_TRUE(capture.has("Profiler already registered: 'shared'."));
	EXPECT_TRUE(second->is_bound());
	EXPECT_EQ(second->unbind(), OK);
	EXPECT_EQ(EngineDebugger::get_profiler_data("shared"), first.ptr());
	EXPECT_EQ(first->unbind(), OK);
	EXPECT_FALSE(EngineDebugger::has_profiler("shared"));
}

TEST_F(EngineProfilerTest, ReleasingAnActiveProfilerTurnsItOffAndUnbinds) {
	std::vector<std::string> calls;
	{
		Ref<EngineProfiler> profiler = memnew(EngineProfiler);
		profiler->set_script_instance(recording_script(&calls, { "_toggle" }));
		ASSERT_EQ(profiler->bind("gone"), OK);
		EngineDebugger::profiler_enable("gone", true);
	}
	EXPECT_EQ(calls, std::vector<std::string>({ "_toggle:true;[];", "_toggle:false;[];" }));
	EXPECT_FALSE(EngineDebugger::has_profiler("gone"));

	// A C++ subclass is turned off while its own override still answers.
	Ref<CountingProfiler> native = memnew(CountingProfiler);
	CountingProfiler *raw = native.ptr();
	ASSERT_EQ(native->bind("native"), OK);
	EngineDebugger::profiler_enable("native", true);
	EXPECT_EQ(raw->toggles, 1);
	native = Ref<CountingProfiler>();
	EXPECT_FALSE(EngineDebugger::has_profiler("native"));
}
