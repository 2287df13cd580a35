#pragma once

// A pinch gesture.

#include "core/input/input_event_gesture.h"

/// A magnification by `factor` (1.0: none).
class InputEventMagnifyGesture : public InputEventGesture {
	ORMCLASS(InputEventMagnifyGesture, InputEventGesture);

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_MAGNIFY_GESTURE; }

protected:
	float factor = 1.0f;

	static void _bind_methods();
};
