// Script interface of the input classes: bound methods through Object::call,
// defaults, argument counts and registration order.

#include "core/input/input_event_action.h"
#include "core/input/input_event_joypad_motion.h"
#include "core/input/input_event_mouse_button.h"
#include "core/input/input_event_screen_drag.h"
#include "core/input/shortcut.h"
#include "core/object/method_bind.h"
#include "core/error_capture.h"
#include "input_test_environment.h"

#include <gtest/gtest.h>

namespace {

class InputBindingsTest : public ::testing::Test {
protected:
	InputMap *map = nullptr;
	void SetUp() override {
		ensure_input_test_types();
		map = InputMap::get_singleton();
		clear_input_map();
	}
	void TearDown() override { clear_input_map(); }

	Variant call(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args, CallError *r_error = nullptr) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		CallError error;
		const Variant result = p_object->callp(p_method, pointers.data(), int(pointers.size()), error);
		if (r_error != nullptr) {
			*r_error = error;
		}
		return result;
	}
};

TEST_F(InputBindingsTest, InputMapMethodsThroughCall) {
	call(map, "add_action", { StringName("jump") });
	EXPECT_TRUE(bool(call(map, "has_action", { StringName("jump") })));
	// The dead zone default is the single-precision 0.2.
	EXPECT_EQ(double(call(map, "action_get_deadzone", { StringName("jump") })), double(0.2f));
	const Ref<InputEventKey> space = make_key(Key::SPACE);
	call(map, "action_add_event", { StringName("jump"), as_variant(space) });
	EXPECT_TRUE(bool(call(map, "action_has_event", { "jump", as_variant(space) })));
	// Two arguments: inexact match.
	EXPECT_TRUE(bool(call(map, "event_is_action", { as_variant(make_key(Key::SPACE, true, true)), StringName("jump") })));
	EXPECT_FALSE(bool(call(map, "event_is_action", { as_variant(make_key(Key::SPACE, true, true)), StringName("jump"), true })));
	const Array events = call(map, "action_get_events", { StringName("jump") });
	EXPECT_EQ(events.size(), 1);
	EXPECT_EQ(events.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(String(call(map, "get_action_description", { StringName("jump") })), String("Space"));

	CallError error;
	call(map, "event_is_action", { as_variant(space) }, &error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGS);
	call(map, "action_get_deadzone", {}, &error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 1);
	call(map, "has_action", { StringName("jump"), 1, 2, 3 }, &error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
}

TEST_F(InputBindingsTest, CompatibilityAddActionDefaultsToHalf) {
	const Vector<MethodBind *> compat = ClassDB::get_method_compatibility_binds("InputMap", "add_action");
	ASSERT_EQ(compat.size(), 1);
	const Variant name = StringName("compat");
	const Variant *args[1] = { &name };
	CallError error;
	compat[0]->call(map, args, 1, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("compat"), 0.5f);
}

TEST_F(InputBindingsTest, EventMethodsAndDefaults) {
	map->add_action("jump");
	map->action_add_event("jump", make_key(Key::SPACE));
	Ref<InputEventKey> key = make_key(Key::SPACE);
	key->set_echo(true);
	// Only the action name: inexact match, echo not allowed.
	EXPECT_FALSE(bool(call(key.ptr(), "is_action_pressed", { StringName("jump") })));
	EXPECT_TRUE(bool(call(key.ptr(), "is_action_pressed", { StringName("jump"), true })));
	EXPECT_TRUE(bool(call(key.ptr(), "is_action", { StringName("jump") })));
	EXPECT_EQ(double(call(key.ptr(), "get_action_strength", { StringName("jump") })), 1.0);
	// is_match with one argument is exact.
	EXPECT_FALSE(bool(call(key.ptr(), "is_match", { as_variant(make_key(Key::SPACE, true, true)) })));
	EXPECT_TRUE(bool(call(key.ptr(), "is_match", { as_variant(make_key(Key::SPACE, true, true)), false })));
	EXPECT_EQ(String(call(key.ptr(), "as_text", {})), String("Space"));
	EXPECT_EQ(int64_t(call(key.ptr(), "get_keycode_with_modifiers", {})), int64_t(Key::SPACE));

	// xformed_by with only a transform uses a zero offset.
	Ref<InputEventScreenDrag> drag = make_event<InputEventScreenDrag>();
	drag->set_position(Vector2(1, 2));
	const Ref<InputEventScreenDrag> moved(call(drag.ptr(), "xformed_by", { Transform2D(1, 0, 0, 1, 10, 0) }));
	ASSERT_TRUE(moved.is_valid());
	EXPECT_EQ(moved->get_position(), Vector2(11, 2));
}

TEST_F(InputBindingsTest, PropertiesGoThroughTheSetters) {
	Ref<InputEventKey> key = make_event<InputEventKey>();
	key->set_command_or_control_autoremap(true);
	ErrorCapture capture;
	key->set("ctrl_pressed", false);
	EXPECT_TRUE(key->is_ctrl_pressed());
	EXPECT_TRUE(capture.has("Command or Control autoremapping is enabled, cannot set Control directly!"));

	Ref<InputEventMouseButton> mb = make_event<InputEventMouseButton>();
	mb->set("pressed", true);
	mb->set("canceled", true);
	EXPECT_EQ(bool(mb->get("pressed")), false); // read through is_pressed

	Ref<InputEventAction> act = make_event<InputEventAction>();
	act->set("strength", 3.0);
	EXPECT_EQ(double(act->get("strength")), 1.0);

	Ref<InputEventJoypadMotion> jm = make_event<InputEventJoypadMotion>();
	jm->set("axis_value", -0.75);
	EXPECT_TRUE(jm->is_pressed());
	EXPECT_EQ(int64_t(ClassDB::get_integer_constant("InputEvent", "DEVICE_ID_EMULATION")), -1);
}

TEST_F(InputBindingsTest, ShortcutMethods) {
	Ref<Shortcut> shortcut = make_event<Shortcut>();
	Array events;
	events.push_back(as_variant(make_key(Key::A)));
	call(shortcut.ptr(), "set_events", { events });
	EXPECT_TRUE(bool(call(shortcut.ptr(), "has_valid_event", {})));
	EXPECT_TRUE(bool(call(shortcut.ptr(), "matches_event", { as_variant(make_key(Key::A)) })));
	// A non-event argument arrives as a null reference.
	EXPECT_FALSE(bool(call(shortcut.ptr(), "matches_event", { 42 })));
	EXPECT_EQ(String(call(shortcut.ptr(), "get_as_text", {})), String("A"));
}

TEST_F(InputBindingsTest, RegistrationOrderAndClasses) {
	List<StringName> classes;
	ClassDB::get_class_list(&classes);
	std::vector<std::string> input_classes;
	for (const StringName &name : classes) {
		const String s = name;
		if (s.begins_with("InputEvent")) {
			input_classes.push_back(s.utf8().get_data());
		}
	}
	const std::vector<std::string> expected = { "InputEvent", "InputEventFromWindow", "InputEventWithModifiers", "InputEventKey",
		"InputEventShortcut", "InputEventMouse", "InputEventMouseButton", "InputEventMouseMotion", "InputEventJoypadButton",
		"InputEventJoypadMotion", "InputEventScreenDrag", "InputEventScreenTouch", "InputEventAction", "InputEventGesture",
		"InputEventMagnifyGesture", "InputEventPanGesture", "InputEventMIDI" };
	EXPECT_EQ(input_classes, expected);
	EXPECT_TRUE(ClassDB::class_exists("Shortcut"));
	EXPECT_TRUE(ClassDB::class_exists("InputMap"));
	EXPECT_TRUE(ClassDB::is_parent_class("InputEventMagnifyGesture", "InputEventWithModifiers"));
}

} // namespace
