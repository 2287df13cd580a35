#pragma once

// Common base of the touch-pad gestures.

#include "core/input/input_event_with_modifiers.h"

/// Abstract: where the gesture happens.
class InputEventGesture : public InputEventWithModifiers {
	ORMCLASS(InputEventGesture, InputEventWithModifiers);

public:
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }

protected:
	Vector2 position;

	/// Fills a transformed copy: device, window, modifiers (Alt, Shift, Ctrl, Meta) and position.
	void _copy_gesture_base_to(InputEventGesture *p_to, const Transform2D &p_xform, const Vector2 &p_local_ofs) const;

	static void _bind_methods();
};
