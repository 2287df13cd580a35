// Base input event: device, pressed state, action queries and the default
// virtual operations.

#include "core/input/input_event.h"

#include "core/input/input_map.h"
#include "core/object/class_db_bind.h"
#include "core/templates/list.h"

void InputEvent::set_device(int p_device) {
	device = p_device;
	emit_changed();
}

bool InputEvent::_action_status(const StringName &p_action, bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	InputMap *map = InputMap::get_singleton();
	ERR_FAIL_NULL_V_MSG(map, false, "The InputMap singleton does not exist.");
	// Hold a reference for the call: the map takes the event as a Ref.
	const Ref<InputEvent> self(const_cast<InputEvent *>(this));
	return map->event_get_action_status(self, p_action, p_exact_match, r_pressed, r_strength, r_raw_strength, nullptr);
}

bool InputEvent::is_action(const StringName &p_action, bool p_exact_match) const {
	return _action_status(p_action, p_exact_match, nullptr, nullptr, nullptr);
}

bool InputEvent::is_action_pressed(const StringName &p_action, bool p_allow_echo, bool p_exact_match) const {
	bool pressed_state = false;
	const bool valid = _action_status(p_action, p_exact_match, &pressed_state, nullptr, nullptr);
	return valid && pressed_state && (p_allow_echo || !is_echo());
}

bool InputEvent::is_action_released(const StringName &p_action, bool p_exact_match) const {
	bool pressed_state = false;
	const bool valid = _action_status(p_action, p_exact_match, &pressed_state, nullptr, nullptr);
	return valid && !pressed_state;
}

float InputEvent::get_action_strength(const StringName &p_action, bool p_exact_match) const {
	float strength = 0.0f;
	const bool valid = _action_status(p_action, p_exact_match, nullptr, &strength, nullptr);
	return valid ? strength : 0.0f;
}

float InputEvent::get_action_raw_strength(const StringName &p_action, bool p_exact_match) const {
	float raw_strength = 0.0f;
	const bool valid = _action_status(p_action, p_exact_match, nullptr, nullptr, &raw_strength);
	return valid ? raw_strength : 0.0f;
}

Ref<InputEvent> InputEvent::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	return Ref<InputEvent>(const_cast<InputEvent *>(this));
}

bool InputEvent::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
		float *r_raw_strength) const {
	return false;
}

bool InputEvent::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	return false;
}

void InputEvent::_copy_meta_to(Object *p_to) const {
	List<StringName> names;
	get_meta_list(&names);
	for (const StringName &name : names) {
		p_to->set_meta(name, get_meta(name));
	}
}

void InputEvent::_bind_methods() {
	ClassDB::bind_method("set_device", &InputEvent::set_device);
	ClassDB::bind_method("get_device", &InputEvent::get_device);
	ClassDB::bind_method("is_action", &InputEvent::is_action, false);
	ClassDB::bind_method("is_action_pressed", &InputEvent::is_action_pressed, false, false);
	ClassDB::bind_method("is_action_released", &InputEvent::is_action_released, false);
	ClassDB::bind_method("get_action_strength", &InputEvent::get_action_strength, false);
	ClassDB::bind_method("is_canceled", &InputEvent::is_canceled);
	ClassDB::bind_method("is_pressed", &InputEvent::is_pressed);
	ClassDB::bind_method("is_released", &InputEvent::is_released);
	ClassDB::bind_method("is_echo", &InputEvent::is_echo);
	ClassDB::bind_method("as_text", &InputEvent::as_text);
	ClassDB::bind_method("is_match", &InputEvent::_is_match_bind, true);
	ClassDB::bind_method("is_action_type", &InputEvent::is_action_type);
	ClassDB::bind_method("accumulate", &InputEvent::_accumulate_bind);
	ClassDB::bind_method("xformed_by", &InputEvent::_xformed_by_bind, Vector2());

	ADD_PROPERTY(PropertyInfo(Variant::INT, "device"), "set_device", "get_device");
	BIND_CONSTANT(DEVICE_ID_EMULATION);
}
