// MainLoop: default operations, script and extension overrides, the
// detaching of the script at finalisation, constants and the signal.

#include "core/register_core_types.h"
#include "core/object/class_db.h"
#include "core/object/fake_script_instance.h"
#include "core/object/property_info.h"
#include "core/os/main_loop.h"
#include "core/string/name_table_environment.h"
#include "core/templates/list.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MainLoop, DefaultsDoNothing) {
	ensure_variant_tables();
	register_core_classes();
	MainLoop *loop = Object::cast_to<MainLoop>(ClassDB::instantiate("MainLoop"));
	ASSERT_NE(loop, nullptr);
	loop->initialize();
	loop->before_physics_tick();
	EXPECT_FALSE(loop->physics_process(1.0 / 60.0));
	loop->after_physics_tick();
	EXPECT_FALSE(loop->process(0.016));
	loop->finalize();
	memdelete(loop);
}

TEST(MainLoop, ScriptOverridesAndFinalizeDetachesTheScript) {
	ensure_variant_tables();
	register_core_classes();
	MainLoop *loop = memnew(MainLoop);
	FakeScriptInstance *script = memnew(FakeScriptInstance);
	std::vector<double> steps;
	script->methods["_process"] = [&steps](const std::vector<Variant> &p_args) {
		steps.push_back(double(p_args[0]));
		return Variant(true);
	};
	script->methods["_finalize"] = [](const std::vector<Variant> &) { return Variant(); };
	loop->set_script_instance(script);

	loop->initialize(); // not defined by the script: silently the default
	EXPECT_FALSE(loop->physics_process(0.5)); // not defined: false
	EXPECT_TRUE(loop->process(0.25));
	EXPECT_EQ(steps, std::vector<double>{ 0.25 });
	loop->finalize();
	EXPECT_EQ(loop->get_script_instance(), nullptr);
	// After finalisation the defaults answer.
	EXPECT_FALSE(loop->process(0.25));
	EXPECT_EQ(steps.size(), 1u);
	memdelete(loop);
}

TEST(MainLoop, ExtensionOverrideIsLookedUpOnce) {
	ensure_variant_tables();
	register_core_classes();
	static int lookups = 0;
	static double last_step = 0;
	ObjectExtension extension;
	extension.class_name = StringName("ExtendedLoop");
	extension.get_virtual = [](void *, const StringName &p_name) -> ExtensionVirtualCall {
		lookups++;
		if (p_name == StringName("_physics_process")) {
			return [](void *, const void *const *p_args, void *r_ret) {
				last_step = *static_cast<const double *>(p_args[0]);
				*static_cast<uint8_t *>(r_ret) = 1;
			};
		}
		return nullptr;
	};
	MainLoop *loop = memnew(MainLoop);
	loop->_set_extension(&extension, nullptr);
	lookups = 0;
	EXPECT_TRUE(loop->physics_process(0.125));
	EXPECT_EQ(last_step, 0.125);
	EXPECT_TRUE(loop->physics_process(0.25));
	EXPECT_FALSE(loop->process(0.25));
	EXPECT_FALSE(loop->process(0.25));
	EXPECT_EQ(lookups, 2);
	loop->_set_extension(nullptr, nullptr);
	memdelete(loop);
}

TEST(MainLoop, NotificationConstantsAndSignal) {
	ensure_variant_tables();
	register_core_classes();
	const char *names[] = { "NOTIFICATION_OS_MEMORY_WARNING", "NOTIFICATION_TRANSLATION_CHANGED", "NOTIFICATION_WM_ABOUT",
		"NOTIFICATION_CRASH", "NOTIFICATION_OS_IME_UPDATE", "NOTIFICATION_APPLICATION_RESUMED", "NOTIFICATION_APPLICATION_PAUSED",
		"NOTIFICATION_APPLICATION_FOCUS_IN", "NOTIFICATION_APPLICATION_FOCUS_OUT", "NOTIFICATION_TEXT_SERVER_CHANGED" };
	List<String> constants;
	ClassDB::get_integer_constant_list("MainLoop", &constants, true);
	ASSERT_EQ(constants.size(), 10);
	int i = 0;
	for (const String &name : constants) {
		EXPECT_EQ(name, String(names[i]));
		EXPECT_EQ(ClassDB::get_integer_constant("MainLoop", StringName(names[i])), 2009 + i);
		i++;
	}
	EXPECT_EQ(int(MainLoop::NOTIFICATION_CRASH), 2012);

	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("MainLoop", "on_request_permissions_result", &signal));
	ASSERT_EQ(signal.arguments.size(), 2);
	EXPECT_EQ(signal.arguments[0].name, "permission");
	EXPECT_EQ(signal.arguments[0].type, Variant::STRING);
	EXPECT_EQ(signal.arguments[1].name, "granted");
	EXPECT_EQ(signal.arguments[1].type, Variant::BOOL);
	EXPECT_EQ(ClassDB::get_parent_class("MainLoop"), StringName("Object"));
}

} // namespace
