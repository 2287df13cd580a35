#pragma once

// Base of every input event: a key, a mouse button or motion, a touch, a
// gesture, a joypad button or axis, a MIDI message, an action or a shortcut.
// Events are resources shared through `Ref<InputEvent>` and never copied
// implicitly; `xformed_by` makes a transformed copy where one is needed.

#include "core/input/input_enums.h"
#include "core/io/resource.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/string/string_name.h"

/// Concrete class of an event, for quick dispatch without casts. Not exposed to scripts.
enum class InputEventKind : int32_t {
	KIND_INVALID = -1,
	KIND_KEY = 0,
	KIND_MOUSE_BUTTON = 1,
	KIND_MOUSE_MOTION = 2,
	KIND_JOYPAD_MOTION = 3,
	KIND_JOYPAD_BUTTON = 4,
	KIND_SCREEN_TOUCH = 5,
	KIND_SCREEN_DRAG = 6,
	KIND_MAGNIFY_GESTURE = 7,
	KIND_PAN_GESTURE = 8,
	KIND_MIDI = 9,
	KIND_SHORTCUT = 10,
	KIND_ACTION = 11,
};

/// Abstract base of the input events. An event carries no lock: it is filled
/// by one thread before it is handed on (its reference count is atomic).
class InputEvent : public Resource {
	ORMCLASS(InputEvent, Resource);

public:
	/// `device` of events synthesised by the input core (touch from mouse and
	/// back); in an event bound to an action it means "any device".
	static constexpr int DEVICE_ID_EMULATION = -1;

	/// Sets the producing device's identifier; emits `changed`.
	void set_device(int p_device);
	int get_device() const { return device; }

	/// Whether this event is one of the action's events (input map verdict).
	bool is_action(const StringName &p_action, bool p_exact_match = false) const;
	/// Matches the action, reports it pressed, and is no echo unless `p_allow_echo`.
	bool is_action_pressed(const StringName &p_action, bool p_allow_echo = false, bool p_exact_match = false) const;
	/// Matches the action and reports it not pressed.
	bool is_action_released(const StringName &p_action, bool p_exact_match = false) const;
	/// The strength the action match reports; 0 when the event does not match.
	float get_action_strength(const StringName &p_action, bool p_exact_match = false) const;
	/// The strength before the dead zone; 0 when the event does not match.
	float get_action_raw_strength(const StringName &p_action, bool p_exact_match = false) const;

	bool is_canceled() const { return canceled; }
	/// Pressed and not cancelled.
	bool is_pressed() const { return pressed && !canceled; }
	/// Neither pressed nor cancelled.
	bool is_released() const { return !pressed && !canceled; }

	// Virtual operations, in slot order.

	/// True for an automatic key repeat.
	virtual bool is_echo() const { return false; }
	/// Human-readable description (translated).
	virtual String as_text() const { return String(); }
	/// This event brought into other coordinates: `p_xform` is applied to
	/// positions after `p_local_ofs` is added. Classes without positions
	/// return the event itself, not a copy.
	virtual Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const;
	/// Called on an event bound to an action: whether `p_event` triggers it,
	/// with the action's dead zone. Outputs (each optional) are written only on a match.
	virtual bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const;
	/// Whether `p_event` is the same input (used by shortcuts and bindings).
	virtual bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const;
	/// True for the classes that can be bound to actions.
	virtual bool is_action_type() const { return false; }
	/// Merges a later event into this one (buffered input); false when it cannot.
	virtual bool accumulate(const Ref<InputEvent> &p_event) { return false; }
	/// The concrete class.
	virtual InputEventKind get_event_kind() const { return InputEventKind::KIND_INVALID; }

protected:
	int device = 0;
	bool canceled = false;
	bool pressed = false;

	/// Copies every metadata entry of this event onto `p_to` (transformed copies).
	void _copy_meta_to(Object *p_to) const;

	static void _bind_methods();

private:
	bool _action_status(const StringName &p_action, bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength) const;
	Ref<InputEvent> _xformed_by_bind(const Transform2D &p_xform, const Vector2 &p_local_ofs) const { return xformed_by(p_xform, p_local_ofs); }
	bool _is_match_bind(const Ref<InputEvent> &p_event, bool p_exact_match) const { return is_match(p_event, p_exact_match); }
	bool _accumulate_bind(const Ref<InputEvent> &p_event) { return accumulate(p_event); }
};

/// Single-precision full transform of a point (basis and origin).
inline Vector2 input_xform_point(const Transform2D &p_xform, const Vector2 &p_point) {
	return Vector2(p_xform.columns[0].x * p_point.x + p_xform.columns[1].x * p_point.y + p_xform.columns[2].x,
			p_xform.columns[0].y * p_point.x + p_xform.columns[1].y * p_point.y + p_xform.columns[2].y);
}
/// Single-precision basis transform of a vector (no origin).
inline Vector2 input_xform_vector(const Transform2D &p_xform, const Vector2 &p_vector) {
	return Vector2(p_xform.columns[0].x * p_vector.x + p_xform.columns[1].x * p_vector.y,
			p_xform.columns[0].y * p_vector.x + p_xform.columns[1].y * p_vector.y);
}
