#pragma once

// An input event that names an action directly.

#include "core/input/input_event.h"

/// An action press or release fed into the input pipeline by code. The input
/// map answers pressed, strength and event index from the event itself.
class InputEventAction : public InputEvent {
	ORMCLASS(InputEventAction, InputEvent);

public:
	void set_action(const StringName &p_action) { action = p_action; }
	StringName get_action() const { return action; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	/// Stores the strength clamped to 0..1.
	void set_strength(float p_strength);
	float get_strength() const { return strength; }
	/// Which bound event of the action this stands for; -1 for none.
	void set_event_index(int p_index) { event_index = p_index; }
	int get_event_index() const { return event_index; }

	bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	/// The text of the action's first bound event; empty when none or unknown.
	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_ACTION; }

	/// True when `action` equals `p_name`.
	virtual bool is_action_named(const StringName &p_name) const { return action == p_name; }

protected:
	StringName action;
	float strength = 1.0f;
	int event_index = -1;

	static void _bind_methods();
};
