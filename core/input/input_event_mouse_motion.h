#pragma once

// Pointer movement, with pen tilt and pressure.

#include "core/input/input_event_mouse.h"

/// A mouse motion event. `relative` and `velocity` are in the receiver's
/// coordinates; the `screen_` forms are never transformed.
class InputEventMouseMotion : public InputEventMouse {
	ORMCLASS(InputEventMouseMotion, InputEventMouse);

public:
	void set_tilt(const Vector2 &p_tilt) { tilt = p_tilt; }
	Vector2 get_tilt() const { return tilt; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pen_inverted(bool p_inverted) { pen_inverted = p_inverted; }
	bool get_pen_inverted() const { return pen_inverted; }
	void set_relative(const Vector2 &p_relative) { relative = p_relative; }
	Vector2 get_relative() const { return relative; }
	void set_screen_relative(const Vector2 &p_relative) { screen_relative = p_relative; }
	Vector2 get_screen_relative() const { return screen_relative; }
	void set_velocity(const Vector2 &p_velocity) { velocity = p_velocity; }
	Vector2 get_velocity() const { return velocity; }
	void set_screen_velocity(const Vector2 &p_velocity) { screen_velocity = p_velocity; }
	Vector2 get_screen_velocity() const { return screen_velocity; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	String as_text() const override;
	String to_string() override;
	/// Merges a later motion with the same window, pressed/cancelled state,
	/// buttons and modifiers: takes its positions and velocities, sums the movements.
	bool accumulate(const Ref<InputEvent> &p_event) override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_MOUSE_MOTION; }

protected:
	Vector2 tilt;
	float pressure = 0.0f;
	Vector2 relative;
	Vector2 screen_relative;
	Vector2 velocity;
	Vector2 screen_velocity;
	bool pen_inverted = false;

	static void _bind_methods();
};
