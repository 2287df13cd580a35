#pragma once

// A joypad button going down or up.

#include "core/input/input_event.h"

/// A joypad button event with optional analogue pressure.
class InputEventJoypadButton : public InputEvent {
	ORMCLASS(InputEventJoypadButton, InputEvent);

public:
	/// Sets the button; emits `changed`.
	void set_button_index(JoyButton p_index);
	JoyButton get_button_index() const { return button_index; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }

	bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_JOYPAD_BUTTON; }

	/// A new unpressed event of device 0 for `p_button` (built-in action table).
	static Ref<InputEventJoypadButton> create_reference(JoyButton p_button);

protected:
	JoyButton button_index = JoyButton::A;
	float pressure = 0.0f;

	static void _bind_methods();
};

/// Description of joypad button 0..20 ("Bottom Action, Sony Cross, ..."); null otherwise.
const char *joy_button_description(JoyButton p_button);
