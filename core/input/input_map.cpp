// The input action map: actions, bound events, matching and the script interface.

#include "core/input/input_map.h"

#include "core/config/project_settings.h"
#include "core/input/input_action_state.h"
#include "core/input/input_event_action.h"
#include "core/input/input_event_key.h"
#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

InputMap *InputMap::singleton = nullptr;
int InputMap::last_action_id = 0;

InputMap::InputMap() {
	ERR_FAIL_COND_MSG(singleton, "Singleton in InputMap already exists.");
	singleton = this;
}

InputMap::~InputMap() {
	input_map.clear();
	default_builtin_cache.clear();
	default_builtin_with_overrides_cache.clear();
	if (singleton == this) {
		singleton = nullptr;
	}
}

String InputMap::suggest_actions(const StringName &p_action) const {
	const String requested = p_action;
	StringName best_action;
	float best_score = 0.0f;
	for (const KeyValue<StringName, Action> &entry : input_map) {
		const float score = String(entry.key).similarity(requested);
		if (score > best_score) {
			best_score = score;
			best_action = entry.key;
		}
	}
	String message = vformat("The InputMap action \"%s\" doesn't exist.", p_action);
	if (best_score >= 0.4f) {
		message += vformat(" Did you mean \"%s\"?", best_action);
	}
	return message;
}

bool InputMap::has_action(const StringName &p_action) const {
	return input_map.has(p_action);
}

Array InputMap::get_actions() {
	Array actions;
	actions.set_typed(Variant::STRING_NAME, StringName(), Variant());
	actions.resize(input_map.size());
	int index = 0;
	for (const KeyValue<StringName, Action> &entry : input_map) {
		actions[index++] = entry.key;
	}
	return actions;
}

void InputMap::add_action(const StringName &p_action, float p_deadzone) {
	ERR_FAIL_COND_MSG(input_map.has(p_action), vformat("InputMap already has action \"%s\".", p_action));
	Action action;
	action.id = ++last_action_id;
	action.deadzone = p_deadzone;
	input_map.insert(p_action, action);
}

void InputMap::erase_action(const StringName &p_action) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), suggest_actions(p_action));
	input_map.erase(p_action);
}

const Ref<InputEvent> *InputMap::_find_event(const Action &p_action, const Ref<InputEvent> &p_event, bool p_exact_match, bool *r_pressed,
		float *r_strength, float *r_raw_strength, int *r_event_index) const {
	ERR_FAIL_COND_V(p_event.is_null(), nullptr);
	int index = 0;
	for (const Ref<InputEvent> &bound : p_action.inputs) {
		const int device = bound->get_device();
		if (device == ALL_DEVICES || device == p_event->get_device()) {
			if (bound->action_match(p_event, p_exact_match, p_action.deadzone, r_pressed, r_strength, r_raw_strength)) {
				if (r_event_index != nullptr) {
					*r_event_index = index;
				}
				return &bound;
			}
		}
		index++;
	}
	return nullptr;
}

float InputMap::action_get_deadzone(const StringName &p_action) {
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), 0.0f, suggest_actions(p_action));
	return input_map[p_action].deadzone;
}

void InputMap::action_set_deadzone(const StringName &p_action, float p_deadzone) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), suggest_actions(p_action));
	input_map[p_action].deadzone = p_deadzone;
}

void InputMap::action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND_MSG(p_event.is_null(), "It's not a reference to a valid InputEvent object.");
	ERR_FAIL_COND_MSG(!input_map.has(p_action), suggest_actions(p_action));
	Action &action = input_map[p_action];
	if (_find_event(action, p_event, true) != nullptr) {
		return; // Already bound.
	}
	action.inputs.push_back(p_event);
}

bool InputMap::action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), false, suggest_actions(p_action));
	return _find_event(input_map[p_action], p_event, true) != nullptr;
}

void InputMap::action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), suggest_actions(p_action));
	Action &action = input_map[p_action];
	const Ref<InputEvent> *found = _find_event(action, p_event, true);
	if (found == nullptr) {
		return;
	}
	for (List<Ref<InputEvent>>::Element *element = action.inputs.front(); element != nullptr; element = element->next()) {
		if (&element->get() == found) {
			action.inputs.erase(element);
			break;
		}
	}
	// Removing the binding that holds the action must not leave it stuck down.
	const InputActionStateHooks &hooks = input_get_action_state_hooks();
	if (hooks.is_action_pressed != nullptr && hooks.action_release != nullptr && hooks.is_action_pressed(p_action)) {
		hooks.action_release(p_action);
	}
}

void InputMap::action_erase_events(const StringName &p_action) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), suggest_actions(p_action));
	input_map[p_action].inputs.clear();
}

Array InputMap::action_get_events(const StringName &p_action) {
	Array result;
	result.set_typed(Variant::OBJECT, InputEvent::get_class_static(), Variant());
	const List<Ref<InputEvent>> *events = action_get_events_list(p_action);
	if (events != nullptr) {
		for (const Ref<InputEvent> &event : *events) {
			result.push_back(Variant(static_cast<const Object *>(event.ptr())));
		}
	}
	return result;
}

const List<Ref<InputEvent>> *InputMap::action_get_events_list(const StringName &p_action) const {
	const HashMap<StringName, Action>::ConstIterator found = input_map.find(p_action);
	if (found == input_map.end()) {
		return nullptr;
	}
	return &found->value.inputs;
}

String InputMap::get_action_description(const StringName &p_action) const {
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), String(), suggest_actions(p_action));
	String text;
	for (const Ref<InputEvent> &event : input_map[p_action].inputs) {
		const Ref<InputEventKey> key = event;
		if (key.is_null()) {
			continue;
		}
		if (!text.is_empty()) {
			text += translate_tool_text(" or ", "");
		}
		text += key->as_text();
	}
	if (text.is_empty()) {
		text = translate_tool_text("Action has no bound inputs", "");
	}
	return text;
}

bool InputMap::event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match) const {
	return event_get_action_status(p_event, p_action, p_exact_match);
}

bool InputMap::event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match, bool *r_pressed,
		float *r_strength, float *r_raw_strength, int *r_event_index) const {
	const HashMap<StringName, Action>::ConstIterator E = input_map.find(p_action);
	ERR_FAIL_COND_V_MSG(!E, false, suggest_actions(p_action));

	const Ref<InputEventAction> input_event_action = p_event;
	if (input_event_action.is_valid()) {
		// An action event answers for itself; the bindings are not consulted.
		const bool action_pressed = input_event_action->is_pressed();
		const float strength = action_pressed ? input_event_action->get_strength() : 0.0f;
		if (r_pressed != nullptr) {
			*r_pressed = action_pressed;
		}
		if (r_strength != nullptr) {
			*r_strength = strength;
		}
		if (r_raw_strength != nullptr) {
			*r_raw_strength = strength;
		}
		if (r_event_index != nullptr) {
			const int event_index = input_event_action->get_event_index();
			*r_event_index = event_index >= 0 ? event_index : E->value.inputs.size();
		}
		return input_event_action->get_action() == p_action;
	}

	return _find_event(E->value, p_event, p_exact_match, r_pressed, r_strength, r_raw_strength, r_event_index) != nullptr;
}

void InputMap::load_from_project_settings() {
	input_map.clear();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	ERR_FAIL_NULL(settings);

	List<PropertyInfo> properties;
	settings->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		const String name = property.name;
		if (!name.begins_with("input/")) {
			continue;
		}
		const String action_name = name.substr(name.find("/") + 1);
		const Variant value = settings->get_setting_with_override(name);
		const Dictionary action = value.get_type() == Variant::DICTIONARY ? Dictionary(value) : Dictionary();
		const float deadzone = action.has("deadzone") ? float(action["deadzone"]) : DEFAULT_DEADZONE;
		const Array events = action.has("events") ? Array(action["events"]) : Array();

		add_action(action_name, deadzone);
		for (int i = 0; i < events.size(); i++) {
			const Ref<InputEvent> event(events[i]);
			if (event.is_null()) {
				continue;
			}
			action_add_event(action_name, event);
		}
	}
}

void InputMap::_bind_methods() {
	ClassDB::bind_method("has_action", &InputMap::has_action);
	ClassDB::bind_method("get_actions", &InputMap::get_actions);
	ClassDB::bind_method("add_action", &InputMap::add_action, DEFAULT_DEADZONE);
	ClassDB::bind_method("erase_action", &InputMap::erase_action);
	ClassDB::bind_method("get_action_description", &InputMap::get_action_description);
	ClassDB::bind_method("action_set_deadzone", &InputMap::action_set_deadzone);
	ClassDB::bind_method("action_get_deadzone", &InputMap::action_get_deadzone);
	ClassDB::bind_method("action_add_event", &InputMap::action_add_event);
	ClassDB::bind_method("action_has_event", &InputMap::action_has_event);
	ClassDB::bind_method("action_erase_event", &InputMap::action_erase_event);
	ClassDB::bind_method("action_erase_events", &InputMap::action_erase_events);
	ClassDB::bind_method("action_get_events", &InputMap::action_get_events);
	ClassDB::bind_method("event_is_action", &InputMap::event_is_action, false);
	ClassDB::bind_method("load_from_project_settings", &InputMap::load_from_project_settings);

	// Earlier signature: the dead zone defaulted to 0.5.
	ClassDB::bind_compatibility_method("add_action", &InputMap::_add_action_compat, DEFAULT_TOGGLE_DEADZONE);
}
