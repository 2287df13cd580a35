#pragma once

// A mouse button press or release, or a wheel step.

#include "core/input/input_event_mouse.h"

/// A mouse button event; wheel buttons carry the scrolled amount in `factor`.
class InputEventMouseButton : public InputEventMouse {
	ORMCLASS(InputEventMouseButton, InputEventMouse);

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }
	/// Sets the button; emits `changed`.
	void set_button_index(MouseButton p_index);
	MouseButton get_button_index() const { return button_index; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_click(bool p_double_click) { double_click = p_double_click; }
	bool is_double_click() const { return double_click; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_MOUSE_BUTTON; }

protected:
	float factor = 1.0f;
	MouseButton button_index = MouseButton::NONE;
	bool double_click = false;

	static void _bind_methods();
};

/// Description of mouse button 1..9 ("Left Mouse Button", ...); null otherwise.
const char *mouse_button_description(MouseButton p_button);
