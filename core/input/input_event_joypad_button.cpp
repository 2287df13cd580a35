// Joypad button events.

#include "core/input/input_event_joypad_button.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

const char *joy_button_description(JoyButton p_button) {
	static const char *const descriptions[int(JoyButton::SDL_MAX)] = {
		"Bottom Action, Sony Cross, Xbox A, Nintendo B",
		"Right Action, Sony Circle, Xbox B, Nintendo A",
		"Left Action, Sony Square, Xbox X, Nintendo Y",
		"Top Action, Sony Triangle, Xbox Y, Nintendo X",
		"Back, Sony Select, Xbox Back, Nintendo -",
		"Guide, Sony PS, Xbox Home",
		"Start, Xbox Menu, Nintendo +",
		"Left Stick, Sony L3, Xbox L/LS",
		"Right Stick, Sony R3, Xbox R/RS",
		"Left Shoulder, Sony L1, Xbox LB",
		"Right Shoulder, Sony R1, Xbox RB",
		"D-pad Up",
		"D-pad Down",
		"D-pad Left",
		"D-pad Right",
		"Xbox Share, PS5 Microphone, Nintendo Capture",
		"Xbox Paddle 1",
		"Xbox Paddle 2",
		"Xbox Paddle 3",
		"Xbox Paddle 4",
		"PS4/5 Touchpad",
	};
	const int index = int(p_button);
	return index >= 0 && index < int(JoyButton::SDL_MAX) ? descriptions[index] : nullptr;
}

void InputEventJoypadButton::set_button_index(JoyButton p_index) {
	button_index = p_index;
	emit_changed();
}

bool InputEventJoypadButton::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	const Ref<InputEventJoypadButton> jb = p_event;
	if (jb.is_null() || button_index != jb->button_index) {
		return false;
	}
	const bool button_pressed = jb->is_pressed();
	const float strength = button_pressed ? 1.0f : 0.0f;
	if (r_pressed != nullptr) {
		*r_pressed = button_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = strength;
	}
	return true;
}

bool InputEventJoypadButton::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventJoypadButton> jb = p_event;
	return jb.is_valid() && button_index == jb->button_index;
}

String InputEventJoypadButton::as_text() const {
	String text = vformat(translate_tool_text("Joypad Button %d", ""), int64_t(button_index));
	const char *description = joy_button_description(button_index);
	if (description != nullptr) {
		text += vformat(" (%s)", String(description));
	}
	if (pressure != 0.0f) {
		text += ", " + translate_tool_text("Pressure:", "") + " " + String(Variant(pressure));
	}
	return text;
}

String InputEventJoypadButton::to_string() {
	return vformat("InputEventJoypadButton: button_index=%d, pressed=%s, pressure=%.2f", int64_t(button_index), is_pressed(), pressure);
}

Ref<InputEventJoypadButton> InputEventJoypadButton::create_reference(JoyButton p_button) {
	Ref<InputEventJoypadButton> ie;
	ie.instantiate();
	ie->set_button_index(p_button);
	return ie;
}

void InputEventJoypadButton::_bind_methods() {
	ClassDB::bind_method("set_button_index", &InputEventJoypadButton::set_button_index);
	ClassDB::bind_method("get_button_index", &InputEventJoypadButton::get_button_index);
	ClassDB::bind_method("set_pressure", &InputEventJoypadButton::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventJoypadButton::get_pressure);
	ClassDB::bind_method("set_pressed", &InputEventJoypadButton::set_pressed);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
}
