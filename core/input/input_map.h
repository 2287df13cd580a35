#pragma once

// The registry of named input actions.

#include "core/input/input_event.h"
#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"

/// The singleton map from action names to their dead zone and bound events.
/// It also owns the built-in table of "ui_*" actions. No lock of its own:
/// change it only from the thread that handles input.
class InputMap : public Object {
	ORMCLASS(InputMap, Object);

public:
	/// Dead zone of actions added without one (single precision).
	static constexpr float DEFAULT_DEADZONE = 0.2f;
	/// Dead zone of the built-in actions' project-settings defaults.
	static constexpr float DEFAULT_TOGGLE_DEADZONE = 0.5f;
	/// A bound event with this device matches events of every device.
	static constexpr int ALL_DEVICES = -1;

	/// One action.
	struct Action {
		/// Unique, increasing number from a process-wide counter starting at 1.
		int id = 0;
		/// Threshold for analogue inputs; stored as given.
		float deadzone = DEFAULT_DEADZONE;
		/// Bound events; a position in this list is the event index.
		List<Ref<InputEvent>> inputs;
	};

	static InputMap *get_singleton() { return singleton; }

	/// Refuses a second instance with a report (the first stays registered).
	InputMap();
	~InputMap() override;

	bool has_action(const StringName &p_action) const;
	/// Action names in insertion order, as an array typed `StringName`.
	Array get_actions();
	/// Adds an action with no events; refuses an existing name.
	void add_action(const StringName &p_action, float p_deadzone = DEFAULT_DEADZONE);
	void erase_action(const StringName &p_action);

	float action_get_deadzone(const StringName &p_action);
	void action_set_deadzone(const StringName &p_action, float p_deadzone);
	/// Appends unless a bound event already matches exactly.
	void action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	bool action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	/// Removes the first exact match and releases the action in `Input` when held.
	void action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	/// Removes all bound events; `Input` is not told.
	void action_erase_events(const StringName &p_action);
	/// Bound events in order, as an array typed `InputEvent`; empty (silently) for an unknown action.
	Array action_get_events(const StringName &p_action);
	/// The native list of bound events, or null for an unknown action.
	const List<Ref<InputEvent>> *action_get_events_list(const StringName &p_action) const;

	/// The key bindings' texts joined by " or ", or "Action has no bound inputs".
	String get_action_description(const StringName &p_action) const;

	bool event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false) const;
	/// Whether the event belongs to the action, with the optional outputs.
	bool event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false,
			bool *r_pressed = nullptr, float *r_strength = nullptr, float *r_raw_strength = nullptr, int *r_event_index = nullptr) const;

	/// The whole table (insertion order).
	const HashMap<StringName, Action> &get_action_map() const { return input_map; }
	/// Replaces the table with the "input/" project settings.
	void load_from_project_settings();
	/// Adds the feature-resolved built-in actions with their key events only.
	void load_builtin_actions();

	/// The built-in "ui_*" table, ".feature" variants as entries of their own.
	const HashMap<String, List<Ref<InputEvent>>> &get_builtin_actions();
	/// The built-in table with the variants of this host's features in place of the plain entries.
	const HashMap<String, List<Ref<InputEvent>>> &get_builtin_actions_for_platform();

	/// "The InputMap action "x" doesn't exist." with a suggestion of a similar name.
	String suggest_actions(const StringName &p_action) const;

protected:
	static void _bind_methods();

private:
	static InputMap *singleton;
	static int last_action_id;

	HashMap<StringName, Action> input_map;
	HashMap<String, List<Ref<InputEvent>>> default_builtin_cache;
	HashMap<String, List<Ref<InputEvent>>> default_builtin_with_overrides_cache;

	/// The first bound event (of a matching device) that accepts `p_event`,
	/// or null; the outputs are written by the accepting match.
	const Ref<InputEvent> *_find_event(const Action &p_action, const Ref<InputEvent> &p_event, bool p_exact_match = false,
			bool *r_pressed = nullptr, float *r_strength = nullptr, float *r_raw_strength = nullptr, int *r_event_index = nullptr) const;
	void _add_action_compat(const StringName &p_action, float p_deadzone) { add_action(p_action, p_deadzone); }
};

/// The built-in table in the form the project settings register ("input/" + name).
HashMap<String, Array> input_map_builtin_actions_for_settings();
