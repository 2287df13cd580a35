// Shortcut resource: an array of input events that trigger one command.

#include "core/input/shortcut.h"

#include "core/input/input_event_shortcut.h"
#include "core/object/class_db_bind.h"
#include "core/string/vformat.h"

namespace {

/// The element as a live input event, or null (nil, other classes, freed or dying objects).
Ref<InputEvent> live_event(const Variant &p_value) {
	if (p_value.get_type() != Variant::OBJECT) {
		return Ref<InputEvent>();
	}
	return Ref<InputEvent>(p_value);
}

} // namespace

void Shortcut::set_events(const Array &p_events) {
	for (int i = 0; i < p_events.size(); i++) {
		const Ref<InputEventShortcut> ies = live_event(p_events[i]);
		ERR_FAIL_COND_MSG(ies.is_valid(), "Cannot set a shortcut event to an instance of InputEventShortcut.");
	}
	events = p_events;
	emit_changed();
}

bool Shortcut::has_valid_event() const {
	for (int i = 0; i < events.size(); i++) {
		if (live_event(events[i]).is_valid()) {
			return true;
		}
	}
	return false;
}

bool Shortcut::matches_event(const Ref<InputEvent> &p_event) const {
	const Ref<InputEventShortcut> ies = p_event;
	if (ies.is_valid() && ies->get_shortcut().ptr() == this) {
		return true;
	}
	for (int i = 0; i < events.size(); i++) {
		const Ref<InputEvent> ie = live_event(events[i]);
		if (ie.is_valid() && ie->is_match(p_event, true)) {
			return true;
		}
	}
	return false;
}

String Shortcut::get_as_text() const {
	for (int i = 0; i < events.size(); i++) {
		const Ref<InputEvent> ie = live_event(events[i]);
		if (ie.is_valid()) {
			return ie->as_text();
		}
	}
	return "None";
}

void Shortcut::_bind_methods() {
	ClassDB::bind_method("set_events", &Shortcut::set_events);
	ClassDB::bind_method("get_events", &Shortcut::get_events);
	ClassDB::bind_method("has_valid_event", &Shortcut::has_valid_event);
	ClassDB::bind_method("matches_event", &Shortcut::matches_event);
	ClassDB::bind_method("get_as_text", &Shortcut::get_as_text);
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "events", PROPERTY_HINT_ARRAY_TYPE,
						 vformat("%s/%s:%s", int64_t(Variant::OBJECT), int64_t(PROPERTY_HINT_RESOURCE_TYPE), "InputEvent")),
			"set_events", "get_events");
}
