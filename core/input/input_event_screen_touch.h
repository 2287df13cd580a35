#pragma once

// A touch point pressed or released.

#include "core/input/input_event_from_window.h"

/// A screen touch. Setters store silently (no `changed`).
class InputEventScreenTouch : public InputEventFromWindow {
	ORMCLASS(InputEventScreenTouch, InputEventFromWindow);

public:
	void set_index(int p_index) { index = p_index; }
	int get_index() const { return index; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_tap(bool p_double_tap) { double_tap = p_double_tap; }
	bool is_double_tap() const { return double_tap; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_SCREEN_TOUCH; }

protected:
	int index = 0;
	Vector2 position;
	bool double_tap = false;

	static void _bind_methods();
};
