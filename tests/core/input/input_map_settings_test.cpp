// InputMap and the project settings: the built-in "input/" defaults and
// loading actions from "input/" settings.

#include "core/config/project_settings.h"
#include "core/input/input_event_joypad_button.h"
#include "core/variant/dictionary.h"
#include "input_test_environment.h"

#include <gtest/gtest.h>

namespace {

class InputMapSettingsTest : public ::testing::Test {
protected:
	InputMap *map = nullptr;
	ProjectSettings *settings = nullptr;

	void SetUp() override {
		ensure_input_test_types();
		map = InputMap::get_singleton();
		clear_input_map();
		settings = memnew(ProjectSettings);
	}
	void TearDown() override {
		memdelete(settings);
		clear_input_map();
	}
};

Dictionary action_value(const Variant &p_deadzone, std::initializer_list<Variant> p_events, bool p_with_deadzone = true) {
	Dictionary value;
	if (p_with_deadzone) {
		value["deadzone"] = p_deadzone;
	}
	Array events;
	for (const Variant &event : p_events) {
		events.push_back(event);
	}
	value["events"] = events;
	return value;
}

TEST_F(InputMapSettingsTest, BuiltinActionsBecomeSettingsWithHalfDeadzone) {
	ASSERT_TRUE(settings->has_setting("input/ui_accept"));
	const Dictionary accept = settings->get_setting("input/ui_accept");
	EXPECT_EQ(double(accept["deadzone"]), 0.5);
	EXPECT_EQ(Array(accept["events"]).size(), 3);
	EXPECT_TRUE(settings->has_setting("input/ui_text_backspace_word.macos"));
}

TEST_F(InputMapSettingsTest, LoadingReplacesTheMap) {
	map->add_action("from_script");
	const Ref<InputEventKey> space = make_key(Key::SPACE);
	settings->set_setting("input/jump", action_value(Variant(), { as_variant(space) }, false));
	settings->set_setting("input/fire", action_value(0.5, { as_variant(space), as_variant(make_key(Key::SPACE)), 42 }));
	settings->set_setting("input/broken", 7);
	map->load_from_project_settings();

	EXPECT_FALSE(map->has_action("from_script"));
	ASSERT_TRUE(map->has_action("jump"));
	EXPECT_FLOAT_EQ(map->action_get_deadzone("jump"), 0.2f);
	EXPECT_EQ(map->action_get_events("jump").size(), 1);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("fire"), 0.5f);
	EXPECT_EQ(map->action_get_events("fire").size(), 1); // duplicates collapse, non-events are skipped
	EXPECT_FLOAT_EQ(map->action_get_deadzone("broken"), 0.2f);
	EXPECT_EQ(map->action_get_events("broken").size(), 0);
	// The built-in defaults load with their joypad bindings too.
	ASSERT_TRUE(map->has_action("ui_left"));
	EXPECT_EQ(map->action_get_events("ui_left").size(), 3);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("ui_left"), 0.5f);
}

} // namespace
