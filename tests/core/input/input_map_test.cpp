// InputMap: actions, bindings, device rule, action status, descriptions,
// suggestions and the built-in actions with feature overrides.

#include "core/input/input_action_state.h"
#include "core/input/input_event_action.h"
#include "core/input/input_event_joypad_button.h"
#include "core/input/input_event_joypad_motion.h"
#include "core/input/input_event_mouse_button.h"
#include "core/error_capture.h"
#include "core/os/test_os.h"
#include "input_test_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

class InputMapTest : public ::testing::Test {
protected:
	InputMap *map = nullptr;
	void SetUp() override {
		ensure_input_test_types();
		map = InputMap::get_singleton();
		ASSERT_NE(map, nullptr);
		clear_input_map();
	}
	void TearDown() override { clear_input_map(); }

	std::vector<std::string> action_names() {
		std::vector<std::string> names;
		const Array actions = map->get_actions();
		for (int i = 0; i < actions.size(); i++) {
			names.push_back(text(String(actions[i])));
		}
		return names;
	}
};

TEST_F(InputMapTest, AddEraseAndOrder) {
	map->add_action("a");
	map->add_action("b");
	map->add_action("c");
	EXPECT_EQ(action_names(), (std::vector<std::string>{ "a", "b", "c" }));
	map->erase_action("b");
	map->add_action("d");
	EXPECT_EQ(action_names(), (std::vector<std::string>{ "a", "c", "d" }));
	EXPECT_TRUE(map->has_action("a"));
	EXPECT_FALSE(map->has_action("A"));
	const Array actions = map->get_actions();
	EXPECT_TRUE(actions.is_typed());
	EXPECT_EQ(actions.get_typed_builtin(), uint32_t(Variant::STRING_NAME));
}

TEST_F(InputMapTest, EmptyMapGivesTypedEmptyArray) {
	const Array actions = map->get_actions();
	EXPECT_EQ(actions.size(), 0);
	EXPECT_EQ(actions.get_typed_builtin(), uint32_t(Variant::STRING_NAME));
}

TEST_F(InputMapTest, DuplicateActionIsRefusedAndIdsAreNeverReused) {
	map->add_action("jump", 0.3f);
	map->action_add_event("jump", make_key(Key::SPACE));
	const int first_id = map->get_action_map()["jump"].id;
	{
		ErrorCapture capture;
		map->add_action("jump", 0.9f);
		EXPECT_TRUE(capture.has("InputMap already has action \"jump\"."));
		EXPECT_TRUE(capture.has("Condition \"input_map.has(p_action)\" is true."));
	}
	EXPECT_FLOAT_EQ(map->action_get_deadzone("jump"), 0.3f);
	EXPECT_EQ(map->action_get_events("jump").size(), 1);
	map->erase_action("jump");
	map->add_action("jump");
	EXPECT_GT(map->get_action_map()["jump"].id, first_id);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("jump"), 0.2f);
}

TEST_F(InputMapTest, DeadzoneIsStoredUnclamped) {
	map->add_action("x");
	map->action_set_deadzone("x", 3.5f);
	EXPECT_EQ(map->action_get_deadzone("x"), 3.5f);
	map->action_set_deadzone("x", -1.0f);
	EXPECT_EQ(map->action_get_deadzone("x"), -1.0f);
}

TEST_F(InputMapTest, UnknownActionsReportWithSuggestion) {
	map->add_action("ui_accept");
	map->add_action("q");
	{
		ErrorCapture capture;
		EXPECT_FALSE(map->event_is_action(make_key(Key::A), "ui_acept"));
		EXPECT_TRUE(capture.has("The InputMap action \"ui_acept\" doesn't exist. Did you mean \"ui_accept\"?"));
		EXPECT_TRUE(capture.has("Condition \"!E\" is true. Returning: false"));
	}
	{
		ErrorCapture capture;
		EXPECT_EQ(map->action_get_deadzone("zzzz"), 0.0f);
		EXPECT_TRUE(capture.has("The InputMap action \"zzzz\" doesn't exist."));
		EXPECT_TRUE(capture.has("Condition \"!input_map.has(p_action)\" is true. Returning: 0.0f"));
	}
	// A one-character action is never suggested, even for a one-character typo.
	EXPECT_EQ(text(map->suggest_actions("r")), "The InputMap action \"r\" doesn't exist.");
	EXPECT_FLOAT_EQ(String("ui_accept").similarity("ui_acept"), 14.0f / 15.0f);
	// Unknown actions give an empty event list without a report.
	ErrorCapture quiet;
	EXPECT_EQ(map->action_get_events("nothing").size(), 0);
	EXPECT_TRUE(quiet.reports.empty());
}

TEST_F(InputMapTest, AddingEventsKeepsOneOfEachExactBinding) {
	map->add_action("jump");
	map->action_add_event("jump", make_key(Key::A));
	map->action_add_event("jump", make_key(Key::A));
	EXPECT_EQ(map->action_get_events("jump").size(), 1);
	map->action_add_event("jump", make_key(Key::A, true, true));
	EXPECT_EQ(map->action_get_events("jump").size(), 2);

	Ref<InputEventKey> any_device = make_key(Key::B);
	any_device->set_device(InputEvent::DEVICE_ID_EMULATION);
	map->action_add_event("jump", any_device);
	Ref<InputEventKey> device_two = make_key(Key::B);
	device_two->set_device(2);
	map->action_add_event("jump", device_two);
	EXPECT_EQ(map->action_get_events("jump").size(), 3);
	EXPECT_TRUE(map->action_has_event("jump", device_two));

	ErrorCapture capture;
	map->action_add_event("jump", Ref<InputEvent>());
	EXPECT_TRUE(capture.has("It's not a reference to a valid InputEvent object."));
	EXPECT_EQ(map->action_get_events("jump").size(), 3);
}

TEST_F(InputMapTest, DeviceRuleAndEventIndex) {
	map->add_action("fire");
	Ref<InputEventJoypadButton> pad2 = InputEventJoypadButton::create_reference(JoyButton::A);
	pad2->set_device(2);
	Ref<InputEventJoypadButton> any = InputEventJoypadButton::create_reference(JoyButton::B);
	any->set_device(-1);
	map->action_add_event("fire", pad2);
	map->action_add_event("fire", any);

	Ref<InputEventJoypadButton> press = InputEventJoypadButton::create_reference(JoyButton::A);
	press->set_pressed(true);
	press->set_device(3);
	EXPECT_FALSE(map->event_is_action(press, "fire"));
	press->set_device(2);
	int index = -1;
	bool pressed = false;
	EXPECT_TRUE(map->event_get_action_status(press, "fire", false, &pressed, nullptr, nullptr, &index));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(index, 0);

	Ref<InputEventJoypadButton> b = InputEventJoypadButton::create_reference(JoyButton::B);
	for (int device : { 0, 3 }) {
		b->set_device(device);
		EXPECT_TRUE(map->event_get_action_status(b, "fire", false, nullptr, nullptr, nullptr, &index));
		EXPECT_EQ(index, 1); // the skipped device-2 binding still counts
	}
}

TEST_F(InputMapTest, ActionEventsAnswerForThemselves) {
	map->add_action("jump");
	map->add_action("run");
	map->action_add_event("jump", make_key(Key::A));
	map->action_add_event("jump", make_key(Key::B));
	map->action_add_event("jump", make_key(Key::C));
	Ref<InputEventAction> act = make_event<InputEventAction>();
	act->set_action("jump");
	act->set_pressed(true);
	act->set_strength(0.7f);

	bool pressed = false;
	float strength = -1.0f;
	float raw = -1.0f;
	int index = -5;
	EXPECT_TRUE(map->event_get_action_status(act, "jump", false, &pressed, &strength, &raw, &index));
	EXPECT_TRUE(pressed);
	EXPECT_FLOAT_EQ(strength, 0.7f);
	EXPECT_FLOAT_EQ(raw, 0.7f);
	EXPECT_EQ(index, 3);

	index = -5;
	EXPECT_FALSE(map->event_get_action_status(act, "run", false, &pressed, &strength, &raw, &index));
	EXPECT_EQ(index, 0); // "run" has no bound events
	EXPECT_TRUE(pressed);

	act->set_event_index(1);
	EXPECT_TRUE(map->event_get_action_status(act, "jump", false, nullptr, nullptr, nullptr, &index));
	EXPECT_EQ(index, 1);
}

TEST_F(InputMapTest, EventActionQueries) {
	map->add_action("jump");
	map->action_add_event("jump", make_key(Key::SPACE));
	Ref<InputEventKey> space = make_key(Key::SPACE);
	EXPECT_TRUE(space->is_action("jump"));
	EXPECT_TRUE(space->is_action_pressed("jump"));
	EXPECT_FLOAT_EQ(space->get_action_strength("jump"), 1.0f);
	space->set_echo(true);
	EXPECT_FALSE(space->is_action_pressed("jump"));
	EXPECT_TRUE(space->is_action_pressed("jump", true));
	space->set_pressed(false);
	EXPECT_TRUE(space->is_action_released("jump"));
	EXPECT_EQ(make_key(Key::A)->get_action_strength("jump"), 0.0f);
	{
		ErrorCapture capture;
		EXPECT_EQ(space->get_action_strength("missing"), 0.0f);
		EXPECT_FALSE(capture.reports.empty());
	}

	// An action event's is_match asks the map whether the event triggers its action.
	Ref<InputEventAction> act = make_event<InputEventAction>();
	act->set_action("jump");
	EXPECT_TRUE(act->is_match(make_key(Key::SPACE)));
	EXPECT_FALSE(act->is_match(make_key(Key::A)));
	EXPECT_EQ(text(act->as_text()), "Space");
	act->set_action("unknown");
	EXPECT_EQ(text(act->as_text()), "");
}

TEST_F(InputMapTest, EraseEventReleasesHeldActionErasingAllDoesNot) {
	static std::vector<std::string> released;
	released.clear();
	InputActionStateHooks hooks;
	hooks.is_action_pressed = [](const StringName &) { return true; };
	hooks.action_release = [](const StringName &p_action) { released.push_back(text(String(p_action))); };
	input_set_action_state_hooks(hooks);

	map->add_action("jump");
	map->action_add_event("jump", make_key(Key::A));
	map->action_add_event("jump", make_key(Key::B));
	map->action_erase_event("jump", make_key(Key::C)); // not bound: nothing happens
	EXPECT_TRUE(released.empty());
	map->action_erase_event("jump", make_key(Key::A));
	EXPECT_EQ(released, (std::vector<std::string>{ "jump" }));
	ASSERT_EQ(map->action_get_events("jump").size(), 1);
	EXPECT_EQ(Ref<InputEventKey>(map->action_get_events("jump")[0])->get_keycode(), Key::B);
	map->action_erase_events("jump");
	EXPECT_EQ(released.size(), 1u);
	EXPECT_EQ(map->action_get_events("jump").size(), 0);
	EXPECT_TRUE(map->has_action("jump"));

	input_set_action_state_hooks(InputActionStateHooks());
}

TEST_F(InputMapTest, ActionDescription) {
	map->add_action("accept");
	map->action_add_event("accept", make_key(Key::ENTER));
	map->action_add_event("accept", InputEventJoypadButton::create_reference(JoyButton::A));
	map->action_add_event("accept", make_key(Key::SPACE, true, false, true));
	EXPECT_EQ(text(map->get_action_description("accept")), "Enter or Ctrl+Space");
	map->add_action("pad");
	map->action_add_event("pad", InputEventJoypadButton::create_reference(JoyButton::A));
	EXPECT_EQ(text(map->get_action_description("pad")), "Action has no bound inputs");
}

TEST_F(InputMapTest, BuiltinTable) {
	const HashMap<String, List<Ref<InputEvent>>> &builtins = map->get_builtin_actions();
	EXPECT_EQ(builtins.size(), 85u);
	int with_suffix = 0;
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : builtins) {
		if (entry.key.find(".") >= 0) {
			with_suffix++;
		}
	}
	EXPECT_EQ(with_suffix, 17);
	EXPECT_EQ(text(builtins.begin()->key), "ui_accept");
	for (const char *empty : { "ui_accessibility_drag_and_drop", "ui_text_backspace_all_to_left", "ui_text_delete_all_to_right" }) {
		ASSERT_TRUE(builtins.has(empty));
		EXPECT_EQ(builtins[empty].size(), 0);
	}
	// ui_left: key, joypad button, axis at -1.
	const List<Ref<InputEvent>> &left = builtins["ui_left"];
	ASSERT_EQ(left.size(), 3);
	EXPECT_EQ(Ref<InputEventKey>(left.front()->get())->get_keycode(), Key::LEFT);
	EXPECT_EQ(Ref<InputEventJoypadButton>(left.front()->next()->get())->get_button_index(), JoyButton::DPAD_LEFT);
	const Ref<InputEventJoypadMotion> axis = left.back()->get();
	EXPECT_EQ(axis->get_axis(), JoyAxis::LEFT_X);
	EXPECT_EQ(axis->get_axis_value(), -1.0f);
	// Cmd+Shift+Z remaps command-or-control.
	const Ref<InputEventKey> redo = builtins["ui_redo"].front()->get();
	EXPECT_TRUE(redo->is_command_or_control_autoremap());
	EXPECT_TRUE(redo->is_shift_pressed());
	EXPECT_EQ(text(redo->as_text()), "Ctrl+Shift+Z");
	const Ref<InputEventKey> select_word = builtins["ui_text_select_word_under_caret.macos"].front()->get();
	EXPECT_TRUE(select_word->is_ctrl_pressed());
	EXPECT_TRUE(select_word->is_meta_pressed());
	// The cache is built once.
	EXPECT_EQ(&map->get_builtin_actions(), &builtins);
	EXPECT_EQ(builtins["ui_accept"].front()->get().ptr(), map->get_builtin_actions()["ui_accept"].front()->get().ptr());
}

TEST_F(InputMapTest, PlatformOverridesOnLinux) {
	const HashMap<String, List<Ref<InputEvent>>> &platform = map->get_builtin_actions_for_platform();
	EXPECT_EQ(platform.size(), 68u);
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : platform) {
		EXPECT_FALSE(entry.key.find(".") >= 0) << text(entry.key);
	}
	const Ref<InputEventKey> word = platform["ui_text_backspace_word"].front()->get();
	EXPECT_TRUE(word->is_command_or_control_autoremap());
	EXPECT_FALSE(word->is_alt_pressed());
}

class MacLikeOS : public TestOS {
public:
	bool check_platform_feature(const String &p_feature) const override { return p_feature == "macos"; }
};

TEST_F(InputMapTest, PlatformOverridesWithMacFeature) {
	MacLikeOS os;
	ErrorCapture capture; // the second map refuses to become the singleton
	InputMap local;
	EXPECT_TRUE(capture.has("Singleton in InputMap already exists."));
	EXPECT_EQ(InputMap::get_singleton(), map);
	const HashMap<String, List<Ref<InputEvent>>> &platform = local.get_builtin_actions_for_platform();
	EXPECT_EQ(platform.size(), 68u);
	const Ref<InputEventKey> word = platform["ui_text_backspace_word"].front()->get();
	EXPECT_TRUE(word->is_alt_pressed());
	EXPECT_FALSE(word->is_command_or_control_autoremap());
	// A variant takes the plain entry's name and keeps its position.
	EXPECT_EQ(platform["ui_text_backspace_all_to_left"].size(), 1);
	int position = 0;
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : platform) {
		if (entry.key == "ui_text_backspace_word") {
			break;
		}
		position++;
	}
	EXPECT_EQ(position, 29);
}

TEST_F(InputMapTest, LoadBuiltinActionsKeepsOnlyKeys) {
	map->load_builtin_actions();
	EXPECT_EQ(map->get_actions().size(), 68);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("ui_left"), 0.2f);
	EXPECT_EQ(map->action_get_events("ui_left").size(), 1);
	EXPECT_EQ(map->action_get_events("ui_colorpicker_delete_preset").size(), 1);
	EXPECT_EQ(map->action_get_events("ui_accessibility_drag_and_drop").size(), 0);
	Ref<InputEventKey> enter = make_key(Key::ENTER);
	EXPECT_TRUE(enter->is_action_pressed("ui_accept"));
	ErrorCapture capture;
	map->load_builtin_actions();
	EXPECT_TRUE(capture.has("InputMap already has action \"ui_accept\"."));
	EXPECT_EQ(map->get_actions().size(), 68);
}

TEST_F(InputMapTest, SettingsSourceListsEveryBuiltinEntry) {
	const HashMap<String, Array> actions = input_map_builtin_actions_for_settings();
	EXPECT_EQ(actions.size(), 85u);
	ASSERT_TRUE(actions.has("ui_accept"));
	EXPECT_EQ(actions["ui_accept"].size(), 3);
	EXPECT_TRUE(actions.has("ui_text_backspace_word.macos"));
}

} // namespace
