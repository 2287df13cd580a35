// Shortcut events.

#include "core/input/input_event_shortcut.h"

#include "core/input/shortcut.h"
#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

InputEventShortcut::InputEventShortcut() {
	// A shortcut event stands for a trigger: it is always a press.
	pressed = true;
}

InputEventShortcut::~InputEventShortcut() = default;

void InputEventShortcut::set_shortcut(const Ref<Shortcut> &p_shortcut) {
	if (shortcut != p_shortcut) {
		shortcut = p_shortcut;
	}
	emit_changed();
}

Ref<Shortcut> InputEventShortcut::get_shortcut() {
	return shortcut;
}

String InputEventShortcut::as_text() const {
	ERR_FAIL_COND_V(shortcut.is_null(), "None");
	return vformat(translate_tool_text("Input Event with Shortcut=%s", ""), shortcut->get_as_text());
}

String InputEventShortcut::to_string() {
	ERR_FAIL_COND_V(shortcut.is_null(), "None");
	return vformat("InputEventShortcut: shortcut=%s", shortcut->get_as_text());
}

void InputEventShortcut::_bind_methods() {
	ClassDB::bind_method("set_shortcut", &InputEventShortcut::set_shortcut);
	ClassDB::bind_method("get_shortcut", &InputEventShortcut::get_shortcut);
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "shortcut", PROPERTY_HINT_RESOURCE_TYPE, "Shortcut"), "set_shortcut", "get_shortcut");
}
