#pragma once

// A joypad axis moving.

#include "core/input/input_event.h"

/// A joypad axis event. Setting the value also sets `pressed` (|value| >= 0.5).
/// As a binding, only the sign of its value matters; the action's dead zone
/// turns the tested value into pressed state and strength.
class InputEventJoypadMotion : public InputEvent {
	ORMCLASS(InputEventJoypadMotion, InputEvent);

public:
	/// Accepts `JoyAxis::INVALID` (-1) to `JoyAxis::MAX` (10); emits `changed`.
	void set_axis(JoyAxis p_axis);
	JoyAxis get_axis() const { return axis; }
	/// Stores the position and derives `pressed`; emits `changed`.
	void set_axis_value(float p_value);
	float get_axis_value() const { return axis_value; }

	bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_JOYPAD_MOTION; }

	/// A new event of device 0 on `p_axis` at `p_value` (built-in action table).
	static Ref<InputEventJoypadMotion> create_reference(JoyAxis p_axis, float p_value);

protected:
	JoyAxis axis = JoyAxis::LEFT_X;
	float axis_value = 0.0f;

	static void _bind_methods();
};
