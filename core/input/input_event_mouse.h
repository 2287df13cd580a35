#pragma once

// Common base of mouse button and mouse motion events.

#include "core/input/input_event_with_modifiers.h"

/// Abstract: held buttons and the pointer position. `position` is in the
/// receiver's coordinates (`xformed_by` moves it); `global_position` stays
/// in the window's coordinates.
class InputEventMouse : public InputEventWithModifiers {
	ORMCLASS(InputEventMouse, InputEventWithModifiers);

public:
	/// Sets the held buttons; emits `changed`.
	void set_button_mask(MouseButtonMask p_mask);
	MouseButtonMask get_button_mask() const { return button_mask; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
	void set_global_position(const Vector2 &p_pos) { global_position = p_pos; }
	Vector2 get_global_position() const { return global_position; }

protected:
	MouseButtonMask button_mask = MouseButtonMask::NONE;
	Vector2 position;
	Vector2 global_position;

	/// Copies the fields of this class and its bases onto a transformed copy.
	void _copy_mouse_base_to(InputEventMouse *p_to, const Transform2D &p_xform, const Vector2 &p_local_ofs) const;

	static void _bind_methods();
};
