// Hooks into the input core's action state.

#include "core/input/input_action_state.h"

namespace {

InputActionStateHooks action_state_hooks;

} // namespace

void input_set_action_state_hooks(const InputActionStateHooks &p_hooks) {
	action_state_hooks = p_hooks;
}

const InputActionStateHooks &input_get_action_state_hooks() {
	return action_state_hooks;
}
