#pragma once

// The two questions the input map asks of the input core's action state.
//
// `Input` (device and action state) is not part of this library yet; it
// installs these hooks when it exists. Without them no action counts as
// held, so nothing is released.

class StringName;

/// Hooks into the input core's action state.
struct InputActionStateHooks {
	/// Whether the action is held (inexact match).
	bool (*is_action_pressed)(const StringName &p_action) = nullptr;
	/// Releases the action.
	void (*action_release)(const StringName &p_action) = nullptr;
};

/// Installs the hooks (start-up and shut-down only; read without a lock).
void input_set_action_state_hooks(const InputActionStateHooks &p_hooks);
/// The installed hooks.
const InputActionStateHooks &input_get_action_state_hooks();
