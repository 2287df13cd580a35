#pragma once

// A two-finger pan gesture.

#include "core/input/input_event_gesture.h"

/// A pan by `delta` (not transformed by `xformed_by`).
class InputEventPanGesture : public InputEventGesture {
	ORMCLASS(InputEventPanGesture, InputEventGesture);

public:
	void set_delta(const Vector2 &p_delta) { delta = p_delta; }
	Vector2 get_delta() const { return delta; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_PAN_GESTURE; }

protected:
	Vector2 delta;

	static void _bind_methods();
};
