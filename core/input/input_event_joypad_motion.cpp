// Joypad axis events and the dead-zone rule of axis bindings.

#include "core/input/input_event_joypad_motion.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

#include <algorithm>
#include <cmath>

void InputEventJoypadMotion::set_axis(JoyAxis p_axis) {
	ERR_FAIL_COND(p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX);
	axis = p_axis;
	emit_changed();
}

void InputEventJoypadMotion::set_axis_value(float p_value) {
	axis_value = p_value;
	pressed = std::fabs(axis_value) >= 0.5f;
	emit_changed();
}

bool InputEventJoypadMotion::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	const Ref<InputEventJoypadMotion> jm = p_event;
	if (jm.is_null()) {
		return false;
	}
	const float value = jm->get_axis_value();
	// Only the sign of the bound value matters; 0.0 counts as positive.
	const bool same_sign = (axis_value < 0.0f) == (value < 0.0f);
	bool match = axis == jm->axis;
	if (p_exact_match) {
		match = match && same_sign;
	}
	if (!match) {
		return false;
	}
	bool out_pressed = false;
	float strength = 0.0f;
	float raw_strength = 0.0f;
	if (same_sign || value == 0.0f) {
		const float magnitude = std::fabs(value);
		raw_strength = magnitude;
		if (magnitude >= p_deadzone) {
			out_pressed = true;
			if (p_deadzone == 1.0f) {
				strength = 1.0f;
			} else {
				strength = std::clamp((magnitude - p_deadzone) / (1.0f - p_deadzone), 0.0f, 1.0f);
			}
		}
	}
	if (r_pressed != nullptr) {
		*r_pressed = out_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = raw_strength;
	}
	return true;
}

bool InputEventJoypadMotion::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventJoypadMotion> jm = p_event;
	if (jm.is_null() || axis != jm->axis) {
		return false;
	}
	return !p_exact_match || (axis_value < 0.0f) == (jm->axis_value < 0.0f);
}

String InputEventJoypadMotion::as_text() const {
	static const char *const descriptions[10] = {
		"Left Stick X-Axis, Joystick 0 X-Axis",
		"Left Stick Y-Axis, Joystick 0 Y-Axis",
		"Right Stick X-Axis, Joystick 1 X-Axis",
		"Right Stick Y-Axis, Joystick 1 Y-Axis",
		"Joystick 2 X-Axis, Left Trigger, Sony L2, Xbox LT",
		"Joystick 2 Y-Axis, Right Trigger, Sony R2, Xbox RT",
		"Joystick 3 X-Axis",
		"Joystick 3 Y-Axis",
		"Joystick 4 X-Axis",
		"Joystick 4 Y-Axis",
	};
	const int index = int(axis);
	const String description = index >= 0 && index < 10 ? String(descriptions[index]) : translate_tool_text("Unknown Joypad Axis", "");
	return vformat(translate_tool_text("Joypad Motion on Axis %d (%s) with Value %.2f", ""), int64_t(axis), description, axis_value);
}

String InputEventJoypadMotion::to_string() {
	return vformat("InputEventJoypadMotion: axis=%d, axis_value=%.2f", int64_t(axis), axis_value);
}

Ref<InputEventJoypadMotion> InputEventJoypadMotion::create_reference(JoyAxis p_axis, float p_value) {
	Ref<InputEventJoypadMotion> ie;
	ie.instantiate();
	ie->set_axis(p_axis);
	ie->set_axis_value(p_value);
	return ie;
}

void InputEventJoypadMotion::_bind_methods() {
	ClassDB::bind_method("set_axis", &InputEventJoypadMotion::set_axis);
	ClassDB::bind_method("get_axis", &InputEventJoypadMotion::get_axis);
	ClassDB::bind_method("set_axis_value", &InputEventJoypadMotion::set_axis_value);
	ClassDB::bind_method("get_axis_value", &InputEventJoypadMotion::get_axis_value);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "axis"), "set_axis", "get_axis");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "axis_value"), "set_axis_value", "get_axis_value");
}
