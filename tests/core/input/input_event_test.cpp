// Input event classes: defaults, pressed state, modifiers, key texts,
// matching rules, merging and transformed copies.

#include "core/input/input_event_action.h"
#include "core/input/input_event_joypad_button.h"
#include "core/input/input_event_joypad_motion.h"
#include "core/input/input_event_key.h"
#include "core/input/input_event_magnify_gesture.h"
#include "core/input/input_event_midi.h"
#include "core/input/input_event_mouse_button.h"
#include "core/input/input_event_mouse_motion.h"
#include "core/input/input_event_pan_gesture.h"
#include "core/input/input_event_screen_drag.h"
#include "core/input/input_event_screen_touch.h"
#include "core/input/input_event_shortcut.h"
#include "core/math/math_defs.h"
#include "core/error_capture.h"
#include "input_test_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class InputEventTest : public ::testing::Test {
protected:
	void SetUp() override { ensure_input_test_types(); }
};

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

// Every class: its default property values, read through the class database.
struct DefaultRow {
	const char *class_name;
	const char *property;
	Variant expected;
};

TEST_F(InputEventTest, NewEventsHaveTheirDefaults) {
	const DefaultRow rows[] = {
		{ "InputEventKey", "device", int64_t(0) },
		{ "InputEventKey", "window_id", int64_t(0) },
		{ "InputEventKey", "keycode", int64_t(0) },
		{ "InputEventKey", "physical_keycode", int64_t(0) },
		{ "InputEventKey", "key_label", int64_t(0) },
		{ "InputEventKey", "unicode", int64_t(0) },
		{ "InputEventKey", "location", int64_t(0) },
		{ "InputEventKey", "echo", false },
		{ "InputEventKey", "pressed", false },
		{ "InputEventKey", "shift_pressed", false },
		{ "InputEventKey", "command_or_control_autoremap", false },
		{ "InputEventMouseButton", "factor", 1.0 },
		{ "InputEventMouseButton", "button_index", int64_t(0) },
		{ "InputEventMouseButton", "button_mask", int64_t(0) },
		{ "InputEventMouseButton", "double_click", false },
		{ "InputEventMouseButton", "position", Vector2() },
		{ "InputEventMouseMotion", "pressure", 0.0 },
		{ "InputEventMouseMotion", "relative", Vector2() },
		{ "InputEventMouseMotion", "pen_inverted", false },
		{ "InputEventMagnifyGesture", "factor", 1.0 },
		{ "InputEventPanGesture", "delta", Vector2() },
		{ "InputEventScreenTouch", "index", int64_t(0) },
		{ "InputEventScreenTouch", "double_tap", false },
		{ "InputEventScreenDrag", "pressure", 0.0 },
		{ "InputEventJoypadButton", "button_index", int64_t(0) },
		{ "InputEventJoypadButton", "pressure", 0.0 },
		{ "InputEventJoypadMotion", "axis", int64_t(0) },
		{ "InputEventJoypadMotion", "axis_value", 0.0 },
		{ "InputEventAction", "strength", 1.0 },
		{ "InputEventAction", "event_index", int64_t(-1) },
		{ "InputEventAction", "pressed", false },
		{ "InputEventMIDI", "message", int64_t(0) },
		{ "InputEventMIDI", "controller_value", int64_t(0) },
		{ "InputEventShortcut", "shortcut", Variant(static_cast<const Object *>(nullptr)) },
	};
	for (const DefaultRow &row : rows) {
		Object *object = ClassDB::instantiate(row.class_name);
		ASSERT_NE(object, nullptr) << row.class_name;
		Ref<InputEvent> hold(Object::cast_to<InputEvent>(object));
		bool valid = false;
		const Variant value = object->get(row.property, &valid);
		EXPECT_TRUE(valid) << row.class_name << "." << row.property;
		EXPECT_EQ(value.get_type(), row.expected.get_type()) << row.class_name << "." << row.property;
		EXPECT_TRUE(value.hash_compare(row.expected)) << row.class_name << "." << row.property;
	}
}

TEST_F(InputEventTest, AbstractClassesCannotBeInstantiated) {
	for (const char *name : { "InputEvent", "InputEventFromWindow", "InputEventWithModifiers", "InputEventMouse", "InputEventGesture" }) {
		EXPECT_FALSE(ClassDB::can_instantiate(name)) << name;
	}
	EXPECT_TRUE(ClassDB::can_instantiate("InputEventKey"));
}

TEST_F(InputEventTest, EventKindsNameTheConcreteClass) {
	EXPECT_EQ(make_event<InputEventKey>()->get_event_kind(), InputEventKind::KIND_KEY);
	EXPECT_EQ(make_event<InputEventAction>()->get_event_kind(), InputEventKind::KIND_ACTION);
	EXPECT_EQ(int(make_event<InputEventShortcut>()->get_event_kind()), 10);
}

TEST_F(InputEventTest, CanceledEventIsNeitherPressedNorReleased) {
	Ref<InputEventMouseButton> mb = make_event<InputEventMouseButton>();
	mb->set_pressed(true);
	mb->set_canceled(true);
	EXPECT_FALSE(mb->is_pressed());
	EXPECT_FALSE(mb->is_released());
	EXPECT_TRUE(mb->is_canceled());
	mb->set_canceled(false);
	EXPECT_TRUE(mb->is_pressed());
	mb->set_pressed(false);
	EXPECT_TRUE(mb->is_released());
}

TEST_F(InputEventTest, MouseButtonMaskBits) {
	EXPECT_EQ(int(mouse_button_to_mask(MouseButton::LEFT)), 0x1);
	EXPECT_EQ(int(mouse_button_to_mask(MouseButton::WHEEL_RIGHT)), 0x40);
	EXPECT_EQ(int(mouse_button_to_mask(MouseButton::MB_XBUTTON2)), 0x100);
	ErrorCapture capture;
	EXPECT_EQ(int(mouse_button_to_mask(MouseButton::NONE)), 0);
	EXPECT_TRUE(capture.has("Condition \"button == MouseButton::NONE\" is true. Returning: MouseButtonMask::NONE"));
}

TEST_F(InputEventTest, AutoremapDrivesControlAndRefusesDirectSets) {
	Ref<InputEventKey> key = make_event<InputEventKey>();
	key->set_command_or_control_autoremap(true);
	EXPECT_TRUE(key->is_ctrl_pressed()); // Linux: command-or-control is Control.
	EXPECT_FALSE(key->is_meta_pressed());
	EXPECT_TRUE(key->is_command_or_control_pressed());
	{
		ErrorCapture capture;
		key->set_ctrl_pressed(false);
		key->set_meta_pressed(true);
		EXPECT_TRUE(key->is_ctrl_pressed());
		EXPECT_FALSE(key->is_meta_pressed());
		EXPECT_TRUE(capture.has("Command or Control autoremapping is enabled, cannot set Control directly!"));
		EXPECT_TRUE(capture.has("Command or Control autoremapping is enabled, cannot set Meta directly!"));
		EXPECT_TRUE(capture.has("Condition \"command_or_control_autoremap\" is true."));
	}
	// The mask carries Control, never the command-or-control bit.
	key->set_shift_pressed(true);
	EXPECT_EQ(uint32_t(key->get_modifiers_mask()), uint32_t(KeyModifierMask::CTRL) | uint32_t(KeyModifierMask::SHIFT));
	key->set_command_or_control_autoremap(false);
	EXPECT_FALSE(key->is_ctrl_pressed());
	EXPECT_FALSE(key->is_meta_pressed());
}

TEST_F(InputEventTest, ModifierTextOrderIsCtrlShiftAltMeta) {
	Ref<InputEventMouseButton> mb = make_event<InputEventMouseButton>();
	EXPECT_EQ(text(mb->InputEventWithModifiers::as_text()), "");
	mb->set_meta_pressed(true);
	mb->set_alt_pressed(true);
	mb->set_shift_pressed(true);
	mb->set_ctrl_pressed(true);
	EXPECT_EQ(text(mb->InputEventWithModifiers::as_text()), "Ctrl+Shift+Alt+Meta");
}

TEST_F(InputEventTest, PropertyUsageFollowsAutoremap) {
	Ref<InputEventKey> key = make_event<InputEventKey>();
	auto usage_of = [&](const char *p_name) -> int {
		List<PropertyInfo> list;
		key->get_property_list(&list);
		for (const PropertyInfo &info : list) {
			if (info.name == p_name) {
				return int(info.usage);
			}
		}
		return -1;
	};
	EXPECT_EQ(usage_of("command_or_control_autoremap"), PROPERTY_USAGE_EDITOR);
	EXPECT_EQ(usage_of("ctrl_pressed"), PROPERTY_USAGE_DEFAULT);
	key->set_command_or_control_autoremap(true);
	EXPECT_EQ(usage_of("ctrl_pressed"), 0);
	EXPECT_EQ(usage_of("meta_pressed"), 0);
	EXPECT_EQ(usage_of("command_or_control_autoremap"), PROPERTY_USAGE_DEFAULT);
}

TEST_F(InputEventTest, PropertyHints) {
	List<PropertyInfo> list;
	make_event<InputEventKey>()->get_property_list(&list);
	bool found_location = false;
	for (const PropertyInfo &info : list) {
		if (info.name == "location") {
			found_location = true;
			EXPECT_EQ(info.hint, PROPERTY_HINT_ENUM);
			EXPECT_EQ(text(info.hint_string), "Unspecified,Left,Right");
		}
	}
	EXPECT_TRUE(found_location);

	List<PropertyInfo> drag_list;
	make_event<InputEventScreenDrag>()->get_property_list(&drag_list);
	std::vector<std::string> drag_names;
	for (const PropertyInfo &info : drag_list) {
		drag_names.push_back(text(info.name));
	}
	auto position_of = [&](const char *p_name) { return std::find(drag_names.begin(), drag_names.end(), p_name) - drag_names.begin(); };
	EXPECT_LT(position_of("pen_inverted"), position_of("position"));

	List<PropertyInfo> pan_list;
	make_event<InputEventPanGesture>()->get_property_list(&pan_list);
	for (const PropertyInfo &info : pan_list) {
		if (info.name == "position") {
			EXPECT_EQ(text(info.hint_string), "suffix:px");
		}
		if (info.name == "delta") {
			EXPECT_EQ(text(info.hint_string), "");
		}
	}
}

// Key texts with modifiers.
struct KeyTextRow {
	Key keycode;
	Key physical;
	Key label;
	bool ctrl;
	bool shift;
	bool alt;
	const char *as_text;
};

TEST_F(InputEventTest, KeyAsTextWithModifiers) {
	const KeyTextRow rows[] = {
		{ Key::A, Key::NONE, Key::NONE, true, true, false, "Ctrl+Shift+A" },
		{ Key::NONE, Key(0x51), Key::NONE, false, false, false, "Q (Physical)" },
		{ Key::NONE, Key::NONE, Key(0x51), false, false, false, "Q (Unicode)" },
		{ Key::NONE, Key::NONE, Key::NONE, false, false, false, "(Unset)" },
		{ Key::NONE, Key::NONE, Key::NONE, false, false, true, "Alt+(Unset)" },
		{ Key::ENTER, Key::NONE, Key::NONE, false, true, true, "Shift+Alt+Enter" },
		{ Key::F5, Key::F1, Key::NONE, true, false, false, "Ctrl+F5" },
	};
	for (const KeyTextRow &row : rows) {
		Ref<InputEventKey> key = make_event<InputEventKey>();
		key->set_keycode(row.keycode);
		key->set_physical_keycode(row.physical);
		key->set_key_label(row.label);
		key->set_ctrl_pressed(row.ctrl);
		key->set_shift_pressed(row.shift);
		key->set_alt_pressed(row.alt);
		EXPECT_EQ(text(key->as_text()), row.as_text);
	}
	Ref<InputEventKey> key = make_key(Key::A, true, false, true);
	EXPECT_EQ(text(key->as_text_physical_keycode()), "Ctrl+(Unset)");
	EXPECT_EQ(text(key->as_text_keycode()), "Ctrl+A");
	key->set_location(KeyLocation::RIGHT);
	EXPECT_EQ(text(key->as_text_location()), "right");
	key->set_location(KeyLocation::UNSPECIFIED);
	EXPECT_EQ(text(key->as_text_location()), "");
	EXPECT_EQ(uint32_t(key->get_keycode_with_modifiers()), uint32_t(Key::A) | uint32_t(KeyModifierMask::CTRL));
}

TEST_F(InputEventTest, KeyToString) {
	Ref<InputEventKey> key = make_key(Key::A, true, true);
	EXPECT_EQ(text(key->to_string()), "InputEventKey: keycode=65 (A), mods=Shift, physical=false, location=unspecified, pressed=true, echo=false");
	Ref<InputEventKey> uni = make_event<InputEventKey>();
	uni->set_unicode(U'é');
	EXPECT_EQ(text(uni->to_string()), "InputEventKey: keycode=U+e9 (é), mods=none, physical=false, location=unspecified, pressed=false, echo=false");
}

TEST_F(InputEventTest, CreateReferenceReadsModifierMasks) {
	Ref<InputEventKey> redo = InputEventKey::create_reference(Key::Z | KeyModifierMask::SHIFT | KeyModifierMask::CMD_OR_CTRL);
	EXPECT_EQ(redo->get_keycode(), Key::Z);
	EXPECT_EQ(redo->get_unicode(), char32_t('Z'));
	EXPECT_TRUE(redo->is_shift_pressed());
	EXPECT_TRUE(redo->is_command_or_control_autoremap());
	EXPECT_TRUE(redo->is_ctrl_pressed());
	Ref<InputEventKey> enter = InputEventKey::create_reference(Key::ENTER);
	EXPECT_EQ(enter->get_unicode(), char32_t(0)); // special keys produce no character
	ErrorCapture capture;
	Ref<InputEventKey> both = InputEventKey::create_reference(Key::A | KeyModifierMask::CMD_OR_CTRL | KeyModifierMask::META);
	EXPECT_FALSE(both->is_meta_pressed());
	EXPECT_TRUE(capture.has("Invalid Key Modifiers: Command or Control autoremapping is enabled, Meta and Control values are ignored!"));
}

struct MatchResult {
	bool matched;
	bool pressed;
	float strength;
	float raw;
};

MatchResult run_match(const Ref<InputEvent> &p_bound, const Ref<InputEvent> &p_event, bool p_exact, float p_deadzone = 0.5f) {
	MatchResult result{ false, false, -7.0f, -7.0f };
	result.matched = p_bound->action_match(p_event, p_exact, p_deadzone, &result.pressed, &result.strength, &result.raw);
	return result;
}

TEST_F(InputEventTest, KeyBindingMatchesModifiersAsHeld) {
	Ref<InputEventKey> ctrl_s = make_key(Key(0x53), true, false, true);
	// Extra modifiers are allowed unless the match is exact.
	EXPECT_TRUE(run_match(ctrl_s, make_key(Key(0x53), true, true, true), false).matched);
	EXPECT_FALSE(run_match(ctrl_s, make_key(Key(0x53), true, true, true), true).matched);
	// A press without the bound modifier does not match; a release does, not pressed.
	EXPECT_FALSE(run_match(ctrl_s, make_key(Key(0x53)), false).matched);
	const MatchResult released = run_match(ctrl_s, make_key(Key(0x53), false), false);
	EXPECT_TRUE(released.matched);
	EXPECT_FALSE(released.pressed);
	EXPECT_EQ(released.strength, 0.0f);
	const MatchResult pressed = run_match(ctrl_s, make_key(Key(0x53), true, false, true), true);
	EXPECT_TRUE(pressed.pressed);
	EXPECT_EQ(pressed.strength, 1.0f);
	EXPECT_EQ(pressed.raw, 1.0f);
	// No match writes nothing.
	const MatchResult other = run_match(ctrl_s, make_key(Key::A, true, false, true), false);
	EXPECT_FALSE(other.matched);
	EXPECT_EQ(other.strength, -7.0f);
	// A key never matches a mouse button.
	EXPECT_FALSE(run_match(ctrl_s, make_event<InputEventMouseButton>(), false).matched);
}

TEST_F(InputEventTest, PhysicalAndLabelBindings) {
	Ref<InputEventKey> bound = make_event<InputEventKey>();
	bound->set_physical_keycode(Key(0x57));
	bound->set_location(KeyLocation::LEFT);
	Ref<InputEventKey> right_w = make_event<InputEventKey>();
	right_w->set_physical_keycode(Key(0x57));
	right_w->set_location(KeyLocation::RIGHT);
	right_w->set_pressed(true);
	EXPECT_FALSE(bound->is_match(right_w));
	bound->set_location(KeyLocation::UNSPECIFIED);
	EXPECT_TRUE(bound->is_match(right_w));

	Ref<InputEventKey> label = make_event<InputEventKey>();
	label->set_key_label(Key(0x51));
	Ref<InputEventKey> incoming = make_event<InputEventKey>();
	incoming->set_keycode(Key::A); // ignored: the label decides
	incoming->set_key_label(Key(0x51));
	EXPECT_TRUE(label->is_match(incoming));
	EXPECT_FALSE(make_event<InputEventKey>()->is_match(incoming)); // nothing set: never matches
}

TEST_F(InputEventTest, MouseButtonBindingMatches) {
	Ref<InputEventMouseButton> bound = make_event<InputEventMouseButton>();
	bound->set_button_index(MouseButton::LEFT);
	bound->set_ctrl_pressed(true);
	Ref<InputEventMouseButton> click = make_event<InputEventMouseButton>();
	click->set_button_index(MouseButton::LEFT);
	click->set_pressed(true);
	EXPECT_FALSE(run_match(bound, click, false).matched);
	click->set_ctrl_pressed(true);
	click->set_shift_pressed(true);
	EXPECT_TRUE(run_match(bound, click, false).pressed);
	EXPECT_FALSE(run_match(bound, click, true).matched);
	EXPECT_FALSE(bound->is_match(click, true));
	EXPECT_TRUE(bound->is_match(click, false));
}

struct AxisRow {
	float bound_value;
	float tested_value;
	float deadzone;
	bool exact;
	bool matched;
	bool pressed;
	float strength;
	float raw;
};

TEST_F(InputEventTest, JoypadMotionDeadzoneRule) {
	const AxisRow rows[] = {
		{ -1.0f, -0.6f, 0.2f, false, true, true, 0.5f, 0.6f },
		{ -1.0f, 0.6f, 0.2f, false, true, false, 0.0f, 0.0f },
		{ -1.0f, 0.6f, 0.2f, true, false, false, -7.0f, -7.0f },
		{ -1.0f, -0.1f, 0.2f, false, true, false, 0.0f, 0.1f },
		{ -1.0f, 0.0f, 0.2f, false, true, false, 0.0f, 0.0f },
		{ -1.0f, -1.0f, 1.0f, false, true, true, 1.0f, 1.0f },
		{ 1.0f, 0.0f, 0.0f, false, true, true, 0.0f, 0.0f },
		{ 0.0f, 0.7f, 0.2f, true, true, true, (0.7f - 0.2f) / (1.0f - 0.2f), 0.7f }, // 0.0 counts as positive
	};
	for (const AxisRow &row : rows) {
		Ref<InputEventJoypadMotion> bound = InputEventJoypadMotion::create_reference(JoyAxis::LEFT_X, row.bound_value);
		Ref<InputEventJoypadMotion> tested = InputEventJoypadMotion::create_reference(JoyAxis::LEFT_X, row.tested_value);
		const MatchResult result = run_match(bound, tested, row.exact, row.deadzone);
		EXPECT_EQ(result.matched, row.matched) << row.bound_value << " " << row.tested_value;
		if (row.matched) {
			EXPECT_EQ(result.pressed, row.pressed) << row.tested_value;
		}
		EXPECT_FLOAT_EQ(result.strength, row.strength) << row.tested_value;
		EXPECT_FLOAT_EQ(result.raw, row.raw) << row.tested_value;
	}
	Ref<InputEventJoypadMotion> other_axis = InputEventJoypadMotion::create_reference(JoyAxis::LEFT_Y, -1.0f);
	EXPECT_FALSE(run_match(InputEventJoypadMotion::create_reference(JoyAxis::LEFT_X, -1.0f), other_axis, false).matched);
}

TEST_F(InputEventTest, JoypadMotionSettersAndTexts) {
	EXPECT_TRUE(InputEventJoypadMotion::create_reference(JoyAxis::LEFT_Y, -0.5f)->is_pressed());
	EXPECT_FALSE(InputEventJoypadMotion::create_reference(JoyAxis::LEFT_Y, -0.49f)->is_pressed());
	Ref<InputEventJoypadMotion> jm = make_event<InputEventJoypadMotion>();
	{
		ErrorCapture capture;
		jm->set_axis(JoyAxis(11));
		EXPECT_EQ(jm->get_axis(), JoyAxis::LEFT_X);
		EXPECT_TRUE(capture.has("Condition \"p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX\" is true."));
	}
	jm->set_axis(JoyAxis::INVALID);
	EXPECT_EQ(text(jm->as_text()), "Joypad Motion on Axis -1 (Unknown Joypad Axis) with Value 0.00");
	jm->set_axis(JoyAxis::TRIGGER_LEFT);
	jm->set_axis_value(0.25f);
	EXPECT_EQ(text(jm->as_text()), "Joypad Motion on Axis 4 (Joystick 2 X-Axis, Left Trigger, Sony L2, Xbox LT) with Value 0.25");
	EXPECT_EQ(text(jm->to_string()), "InputEventJoypadMotion: axis=4, axis_value=0.25");
}

TEST_F(InputEventTest, JoypadButtonMatchAndTexts) {
	Ref<InputEventJoypadButton> bound = InputEventJoypadButton::create_reference(JoyButton::A);
	Ref<InputEventJoypadButton> press = InputEventJoypadButton::create_reference(JoyButton::A);
	press->set_pressed(true);
	EXPECT_TRUE(run_match(bound, press, true).pressed);
	const Ref<InputEventMouseButton> mouse = make_event<InputEventMouseButton>();
	EXPECT_FALSE(run_match(bound, mouse, false).matched);

	Ref<InputEventJoypadButton> far = InputEventJoypadButton::create_reference(JoyButton(21));
	EXPECT_EQ(text(far->as_text()), "Joypad Button 21");
	Ref<InputEventJoypadButton> a = InputEventJoypadButton::create_reference(JoyButton::A);
	a->set_pressure(0.5f);
	EXPECT_EQ(text(a->as_text()), "Joypad Button 0 (Bottom Action, Sony Cross, Xbox A, Nintendo B), Pressure: 0.5");
	Ref<InputEventJoypadButton> y = InputEventJoypadButton::create_reference(JoyButton::Y);
	y->set_pressed(true);
	y->set_pressure(0.5f);
	EXPECT_EQ(text(y->to_string()), "InputEventJoypadButton: button_index=3, pressed=true, pressure=0.50");
}

TEST_F(InputEventTest, ActionEventMatchingAndStrength) {
	Ref<InputEventAction> bound = make_event<InputEventAction>();
	bound->set_action("jump");
	Ref<InputEventAction> tested = make_event<InputEventAction>();
	tested->set_action("jump");
	tested->set_pressed(true);
	tested->set_strength(0.3f);
	MatchResult result = run_match(bound, tested, false);
	EXPECT_TRUE(result.pressed);
	EXPECT_EQ(result.strength, 1.0f); // the tested event's own strength plays no part
	EXPECT_EQ(result.raw, 1.0f);
	tested->set_action("run");
	EXPECT_FALSE(run_match(bound, tested, true).matched);

	tested->set_strength(1.5f);
	EXPECT_EQ(tested->get_strength(), 1.0f);
	tested->set_strength(-2.0f);
	EXPECT_EQ(tested->get_strength(), 0.0f);

	Ref<InputEventAction> printed = make_event<InputEventAction>();
	printed->set_action("jump");
	printed->set_pressed(true);
	EXPECT_EQ(text(printed->to_string()), "InputEventAction: action=\"jump\", pressed=true");
	EXPECT_TRUE(printed->is_action_named("jump"));
	EXPECT_FALSE(printed->is_action_named("run"));
}

TEST_F(InputEventTest, MidiAndShortcutEventsNeverMatch) {
	Ref<InputEventMIDI> a = make_event<InputEventMIDI>();
	Ref<InputEventMIDI> b = make_event<InputEventMIDI>();
	EXPECT_FALSE(a->is_match(b));
	EXPECT_FALSE(run_match(a, b, false).matched);
	EXPECT_FALSE(a->is_action_type());
	a->set_message(MIDIMessage::NOTE_ON);
	a->set_channel(2);
	a->set_pitch(60);
	a->set_velocity(100);
	EXPECT_EQ(text(a->to_string()), "InputEventMIDI: Note On: channel=2, pitch=60, velocity=100");
	EXPECT_EQ(text(a->as_text()), "MIDI Input on Channel=2 Message=9");

	Ref<InputEventShortcut> sc = make_event<InputEventShortcut>();
	EXPECT_TRUE(sc->is_pressed());
	EXPECT_FALSE(sc->is_match(sc));
	EXPECT_TRUE(sc->get_shortcut().is_null());
	ErrorCapture capture;
	EXPECT_EQ(text(sc->as_text()), "None");
	EXPECT_TRUE(capture.has("Condition \"shortcut.is_null()\" is true. Returning: \"None\""));
}

TEST_F(InputEventTest, PositionlessEventsTransformToThemselves) {
	const Transform2D scale(2.0f, 0.0f, 0.0f, 2.0f, 5.0f, 0.0f);
	const Ref<InputEvent> events[] = { make_event<InputEventKey>(), make_event<InputEventJoypadButton>(), make_event<InputEventJoypadMotion>(),
		make_event<InputEventMIDI>(), make_event<InputEventAction>(), make_event<InputEventShortcut>() };
	for (const Ref<InputEvent> &event : events) {
		EXPECT_EQ(event->xformed_by(scale).ptr(), event.ptr());
	}
}

TEST_F(InputEventTest, MouseMotionTransformScalesAndMoves) {
	Ref<InputEventMouseMotion> mm = make_event<InputEventMouseMotion>();
	mm->set_position(Vector2(1, 1));
	mm->set_relative(Vector2(1, 0));
	mm->set_screen_relative(Vector2(1, 0));
	mm->set_velocity(Vector2(0, 3));
	mm->set_global_position(Vector2(9, 9));
	mm->set_shift_pressed(true);
	mm->set_meta("tag", 7);
	const Transform2D xform(2.0f, 0.0f, 0.0f, 2.0f, 5.0f, 0.0f);
	Ref<InputEventMouseMotion> out = mm->xformed_by(xform);
	ASSERT_TRUE(out.is_valid());
	EXPECT_NE(out.ptr(), mm.ptr());
	EXPECT_EQ(out->get_position(), Vector2(7, 2));
	EXPECT_EQ(out->get_relative(), Vector2(2, 0));
	EXPECT_EQ(out->get_velocity(), Vector2(0, 6));
	EXPECT_EQ(out->get_screen_relative(), Vector2(1, 0));
	EXPECT_EQ(out->get_global_position(), Vector2(9, 9));
	EXPECT_TRUE(out->is_shift_pressed());
	EXPECT_EQ(int(out->get_meta("tag")), 7);
	EXPECT_EQ(mm->get_position(), Vector2(1, 1)); // source untouched
}

TEST_F(InputEventTest, ScreenDragTransforms) {
	Ref<InputEventScreenDrag> drag = make_event<InputEventScreenDrag>();
	drag->set_index(2);
	drag->set_position(Vector2(3, 4));
	drag->set_relative(Vector2(1, 2));
	drag->set_velocity(Vector2(5, 6));
	drag->set_screen_relative(Vector2(1, 2));
	drag->set_screen_velocity(Vector2(5, 6));
	drag->set_tilt(Vector2(0.5f, 0.25f));
	drag->set_pressure(0.75f);

	Ref<InputEventScreenDrag> same = drag->xformed_by(Transform2D());
	EXPECT_NE(same.ptr(), drag.ptr());
	EXPECT_EQ(same->get_position(), drag->get_position());
	EXPECT_EQ(same->get_index(), 2);
	EXPECT_EQ(same->get_pressure(), 0.75f);

	Ref<InputEventScreenDrag> moved = drag->xformed_by(Transform2D(1, 0, 0, 1, 100, 50), Vector2(1, 1));
	EXPECT_EQ(moved->get_position(), Vector2(104, 55));
	EXPECT_EQ(moved->get_relative(), Vector2(1, 2));
	EXPECT_EQ(moved->get_velocity(), Vector2(5, 6));

	Ref<InputEventScreenDrag> scaled = drag->xformed_by(Transform2D(2, 0, 0, 2, 0, 0));
	EXPECT_EQ(scaled->get_position(), Vector2(6, 8));
	EXPECT_EQ(scaled->get_relative(), Vector2(2, 4));
	EXPECT_EQ(scaled->get_velocity(), Vector2(10, 12));
	EXPECT_EQ(scaled->get_screen_relative(), Vector2(1, 2));
	EXPECT_EQ(scaled->get_screen_velocity(), Vector2(5, 6));
	EXPECT_EQ(scaled->get_tilt(), Vector2(0.5f, 0.25f));

	// The offset is added before a rotation by 90 degrees.
	Ref<InputEventScreenTouch> touch = make_event<InputEventScreenTouch>();
	Ref<InputEventScreenTouch> rotated = touch->xformed_by(Transform2D(0, 1, -1, 0, 0, 0), Vector2(10, 0));
	EXPECT_EQ(rotated->get_position(), Vector2(0, 10));
}

TEST_F(InputEventTest, GestureTransformsKeepDeltaAndDropAutoremap) {
	Ref<InputEventPanGesture> pan = make_event<InputEventPanGesture>();
	pan->set_position(Vector2(1, 1));
	pan->set_delta(Vector2(3, 3));
	pan->set_command_or_control_autoremap(true);
	Ref<InputEventPanGesture> out = pan->xformed_by(Transform2D(2, 0, 0, 2, 0, 0));
	EXPECT_EQ(out->get_position(), Vector2(2, 2));
	EXPECT_EQ(out->get_delta(), Vector2(3, 3));
	EXPECT_TRUE(out->is_ctrl_pressed());
	EXPECT_FALSE(out->is_command_or_control_autoremap());

	Ref<InputEventMagnifyGesture> mag = make_event<InputEventMagnifyGesture>();
	mag->set_factor(1.5f);
	Ref<InputEventMagnifyGesture> mag_out = mag->xformed_by(Transform2D(), Vector2(1, 2));
	EXPECT_EQ(mag_out->get_factor(), 1.5f);
	EXPECT_EQ(mag_out->get_position(), Vector2(1, 2));
}

TEST_F(InputEventTest, MouseMotionAccumulates) {
	Ref<InputEventMouseMotion> first = make_event<InputEventMouseMotion>();
	first->set_relative(Vector2(1, 2));
	first->set_pressure(0.25f);
	first->set_device(1);
	Ref<InputEventMouseMotion> second = make_event<InputEventMouseMotion>();
	second->set_relative(Vector2(3, 4));
	second->set_screen_relative(Vector2(1, 1));
	second->set_position(Vector2(10, 10));
	second->set_global_position(Vector2(20, 20));
	second->set_velocity(Vector2(5, 5));
	second->set_pressure(0.75f);
	second->set_device(2); // the device is not compared
	EXPECT_TRUE(first->accumulate(second));
	EXPECT_EQ(first->get_relative(), Vector2(4, 6));
	EXPECT_EQ(first->get_screen_relative(), Vector2(1, 1));
	EXPECT_EQ(first->get_position(), Vector2(10, 10));
	EXPECT_EQ(first->get_global_position(), Vector2(20, 20));
	EXPECT_EQ(first->get_velocity(), Vector2(5, 5));
	EXPECT_EQ(first->get_pressure(), 0.25f);

	Ref<InputEventMouseMotion> shifted = make_event<InputEventMouseMotion>();
	shifted->set_shift_pressed(true);
	EXPECT_FALSE(first->accumulate(shifted));
	Ref<InputEventMouseMotion> other_window = make_event<InputEventMouseMotion>();
	other_window->set_window_id(3);
	EXPECT_FALSE(first->accumulate(other_window));
	Ref<InputEventMouseMotion> held = make_event<InputEventMouseMotion>();
	held->set_button_mask(MouseButtonMask::LEFT);
	EXPECT_FALSE(first->accumulate(held));
	EXPECT_FALSE(first->accumulate(make_event<InputEventMouseButton>()));
	EXPECT_FALSE(first->accumulate(Ref<InputEvent>()));
}

TEST_F(InputEventTest, ScreenDragAccumulatesSameIndexOnly) {
	Ref<InputEventScreenDrag> first = make_event<InputEventScreenDrag>();
	first->set_relative(Vector2(2, 0));
	first->set_pressure(0.5f);
	Ref<InputEventScreenDrag> second = make_event<InputEventScreenDrag>();
	second->set_relative(Vector2(1, 1));
	second->set_position(Vector2(4, 4));
	second->set_window_id(9); // windows are not compared
	second->set_pressure(0.9f);
	EXPECT_TRUE(first->accumulate(second));
	EXPECT_EQ(first->get_relative(), Vector2(3, 1));
	EXPECT_EQ(first->get_position(), Vector2(4, 4));
	EXPECT_EQ(first->get_pressure(), 0.5f);
	EXPECT_EQ(first->get_window_id(), 0);
	Ref<InputEventScreenDrag> other = make_event<InputEventScreenDrag>();
	other->set_index(1);
	EXPECT_FALSE(first->accumulate(other));
	EXPECT_FALSE(make_event<InputEventScreenTouch>()->accumulate(make_event<InputEventScreenTouch>()));
}

TEST_F(InputEventTest, TextForms) {
	Ref<InputEventScreenTouch> touch = make_event<InputEventScreenTouch>();
	touch->set_position(Vector2(10, 20));
	touch->set_pressed(true);
	touch->set_canceled(true);
	EXPECT_EQ(text(touch->as_text()), "Screen canceled at ((10.0, 20.0)) with 0 touch points");
	touch->set_canceled(false);
	EXPECT_EQ(text(touch->as_text()), "Screen touched at ((10.0, 20.0)) with 0 touch points");

	Ref<InputEventMouseMotion> mm = make_event<InputEventMouseMotion>();
	mm->set_position(Vector2(10, 20));
	EXPECT_EQ(text(mm->as_text()), "Mouse motion at position ((10.0, 20.0)) with velocity ((0.0, 0.0))");
	mm->set_button_mask(MouseButtonMask::LEFT | MouseButtonMask::RIGHT);
	EXPECT_EQ(text(mm->to_string()),
			"InputEventMouseMotion: button_mask=3 (Left Mouse Button) (Right Mouse Button), position=((10.0, 20.0)), relative=((0.0, 0.0)), "
			"velocity=((0.0, 0.0)), pressure=0.00, tilt=((0.0, 0.0)), pen_inverted=(false)");

	Ref<InputEventMouseButton> mb = make_event<InputEventMouseButton>();
	mb->set_button_index(MouseButton::LEFT);
	mb->set_ctrl_pressed(true);
	mb->set_double_click(true);
	EXPECT_EQ(text(mb->as_text()), "Ctrl+Left Mouse Button (Double Click)");
	Ref<InputEventMouseButton> b12 = make_event<InputEventMouseButton>();
	b12->set_button_index(MouseButton(12));
	EXPECT_EQ(text(b12->as_text()), "Button #12");

	Ref<InputEventPanGesture> pan = make_event<InputEventPanGesture>();
	pan->set_delta(Vector2(1, 2));
	EXPECT_EQ(text(pan->to_string()), "InputEventPanGesture: delta=((1.0, 2.0)), position=((0.0, 0.0))");
	Ref<InputEventMagnifyGesture> mag = make_event<InputEventMagnifyGesture>();
	mag->set_factor(1.5f);
	EXPECT_EQ(text(mag->as_text()), "Magnify Gesture at ((0.0, 0.0)) with factor 1.5");
}

TEST_F(InputEventTest, ChangedIsEmittedOnlyByTheNotifyingSetters) {
	Ref<InputEventKey> key = make_event<InputEventKey>();
	Ref<InputEventMouseButton> mb = make_event<InputEventMouseButton>();
	Ref<InputEventScreenTouch> touch = make_event<InputEventScreenTouch>();
	InputChangeCounter counter;
	counter.watch(key.ptr());
	counter.watch(mb.ptr());
	counter.watch(touch.ptr());
	key->set_keycode(Key::A);
	key->set_pressed(true);
	key->set_device(2);
	EXPECT_EQ(counter.count, 3);
	mb->set_pressed(true);
	mb->set_canceled(true);
	mb->set_factor(2.0f);
	mb->set_position(Vector2(1, 1));
	touch->set_pressed(true);
	touch->set_index(3);
	EXPECT_EQ(counter.count, 3);
	mb->set_button_index(MouseButton::RIGHT);
	mb->set_button_mask(MouseButtonMask::RIGHT);
	EXPECT_EQ(counter.count, 5);
}

} // namespace
