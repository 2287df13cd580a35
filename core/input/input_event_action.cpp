// Action events.

#include "core/input/input_event_action.h"

#include "core/input/input_map.h"
#include "core/object/class_db_bind.h"
#include "core/string/vformat.h"

#include <algorithm>

void InputEventAction::set_strength(float p_strength) {
	strength = std::clamp(p_strength, 0.0f, 1.0f);
}

bool InputEventAction::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
		float *r_raw_strength) const {
	const Ref<InputEventAction> act = p_event;
	if (act.is_null() || action != act->action) {
		return false;
	}
	const bool act_pressed = act->is_pressed();
	const float out_strength = act_pressed ? 1.0f : 0.0f;
	if (r_pressed != nullptr) {
		*r_pressed = act_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = out_strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = out_strength;
	}
	return true;
}

bool InputEventAction::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	if (p_event.is_null()) {
		return false;
	}
	InputMap *map = InputMap::get_singleton();
	ERR_FAIL_NULL_V(map, false);
	return map->event_is_action(p_event, action, p_exact_match);
}

String InputEventAction::as_text() const {
	InputMap *map = InputMap::get_singleton();
	if (map == nullptr) {
		return String();
	}
	// Looked up without a report: an unknown action simply has no text.
	const List<Ref<InputEvent>> *events = map->action_get_events_list(action);
	if (events == nullptr) {
		return String();
	}
	for (const Ref<InputEvent> &bound : *events) {
		if (bound.is_valid()) {
			return bound->as_text();
		}
	}
	return String();
}

String InputEventAction::to_string() {
	return vformat("InputEventAction: action=\"%s\", pressed=%s", action, is_pressed());
}

void InputEventAction::_bind_methods() {
	ClassDB::bind_method("set_action", &InputEventAction::set_action);
	ClassDB::bind_method("get_action", &InputEventAction::get_action);
	ClassDB::bind_method("set_pressed", &InputEventAction::set_pressed);
	ClassDB::bind_method("set_strength", &InputEventAction::set_strength);
	ClassDB::bind_method("get_strength", &InputEventAction::get_strength);
	ClassDB::bind_method("set_event_index", &InputEventAction::set_event_index);
	ClassDB::bind_method("get_event_index", &InputEventAction::get_event_index);

	ADD_PROPERTY(PropertyInfo(Variant::STRING_NAME, "action", PROPERTY_HINT_INPUT_NAME, "show_builtin,loose_mode"), "set_action", "get_action");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "strength", PROPERTY_HINT_RANGE, "0,1,0.01"), "set_strength", "get_strength");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "event_index", PROPERTY_HINT_RANGE, "-1,31,1"), "set_event_index", "get_event_index");
}
