// Key events: setters, texts, matching and the factory of the built-in table.

#include "core/input/input_event_key.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

namespace {

String unset_text() {
	return "(" + translate_tool_text("Unset", "") + ")";
}

} // namespace

void InputEventKey::set_pressed(bool p_pressed) {
	pressed = p_pressed;
	emit_changed();
}

void InputEventKey::set_keycode(Key p_keycode) {
	keycode = p_keycode;
	emit_changed();
}

void InputEventKey::set_physical_keycode(Key p_keycode) {
	physical_keycode = p_keycode;
	emit_changed();
}

void InputEventKey::set_key_label(Key p_key_label) {
	key_label = p_key_label;
	emit_changed();
}

void InputEventKey::set_unicode(char32_t p_unicode) {
	unicode = p_unicode;
	emit_changed();
}

void InputEventKey::set_location(KeyLocation p_location) {
	location = p_location;
	emit_changed();
}

void InputEventKey::set_echo(bool p_echo) {
	echo = p_echo;
	emit_changed();
}

Key InputEventKey::get_keycode_with_modifiers() const {
	return keycode | get_modifiers_mask();
}

Key InputEventKey::get_physical_keycode_with_modifiers() const {
	return physical_keycode | get_modifiers_mask();
}

Key InputEventKey::get_key_label_with_modifiers() const {
	return key_label | get_modifiers_mask();
}

String InputEventKey::_with_modifiers(const String &p_key_text) const {
	const String mods = InputEventWithModifiers::as_text();
	if (!mods.is_empty() && !p_key_text.is_empty()) {
		return mods + "+" + p_key_text;
	}
	return p_key_text;
}

String InputEventKey::as_text() const {
	String kc;
	if (keycode == Key::NONE && physical_keycode == Key::NONE && key_label != Key::NONE) {
		kc = keycode_get_string(key_label) + " (Unicode)";
	} else if (keycode != Key::NONE) {
		kc = keycode_get_string(keycode);
	} else if (physical_keycode != Key::NONE) {
		kc = keycode_get_string(physical_keycode) + " (" + translate_tool_text("Physical", "") + ")";
	} else {
		kc = unset_text();
	}
	return _with_modifiers(kc);
}

String InputEventKey::as_text_physical_keycode() const {
	return _with_modifiers(physical_keycode != Key::NONE ? keycode_get_string(physical_keycode) : unset_text());
}

String InputEventKey::as_text_keycode() const {
	return _with_modifiers(keycode != Key::NONE ? keycode_get_string(keycode) : unset_text());
}

String InputEventKey::as_text_key_label() const {
	return _with_modifiers(key_label != Key::NONE ? keycode_get_string(key_label) : unset_text());
}

String InputEventKey::as_text_location() const {
	switch (location) {
		case KeyLocation::LEFT:
			return "left";
		case KeyLocation::RIGHT:
			return "right";
		default:
			return String();
	}
}

String InputEventKey::to_string() {
	String kc;
	bool physical = false;
	if (keycode == Key::NONE && physical_keycode == Key::NONE && unicode != 0) {
		kc = "U+" + String::num_uint64(uint64_t(unicode), 16) + " (";
		kc += unicode;
		kc += ")";
	} else if (keycode != Key::NONE) {
		kc = String::num_int64(int64_t(keycode)) + " (" + keycode_get_string(keycode) + ")";
	} else if (physical_keycode != Key::NONE) {
		kc = String::num_int64(int64_t(physical_keycode)) + " (" + keycode_get_string(physical_keycode) + ")";
		physical = true;
	} else {
		kc = unset_text();
	}
	String mods = InputEventWithModifiers::as_text();
	if (mods.is_empty()) {
		mods = "none";
	}
	String loc = as_text_location();
	if (loc.is_empty()) {
		loc = "unspecified";
	}
	return vformat("InputEventKey: keycode=%s, mods=%s, physical=%s, location=%s, pressed=%s, echo=%s", kc, mods, physical, loc,
			is_pressed(), is_echo());
}

Ref<InputEventKey> InputEventKey::create_reference(Key p_keycode_with_modifier_masks) {
	Ref<InputEventKey> ie;
	ie.instantiate();
	const uint32_t value = uint32_t(p_keycode_with_modifier_masks);
	const uint32_t code = value & uint32_t(KeyModifierMask::CODE_MASK);
	ie->set_keycode(Key(code));
	if (code <= 0xD7FF) {
		// Printable keys produce their own character; special keys none.
		ie->set_unicode(char32_t(code));
	}
	if (value & uint32_t(KeyModifierMask::SHIFT)) {
		ie->set_shift_pressed(true);
	}
	if (value & uint32_t(KeyModifierMask::ALT)) {
		ie->set_alt_pressed(true);
	}
	if (value & uint32_t(KeyModifierMask::CMD_OR_CTRL)) {
		ie->set_command_or_control_autoremap(true);
		if (value & (uint32_t(KeyModifierMask::CTRL) | uint32_t(KeyModifierMask::META))) {
			WARN_PRINT("Invalid Key Modifiers: Command or Control autoremapping is enabled, Meta and Control values are ignored!");
		}
	} else {
		if (value & uint32_t(KeyModifierMask::CTRL)) {
			ie->set_ctrl_pressed(true);
		}
		if (value & uint32_t(KeyModifierMask::META)) {
			ie->set_meta_pressed(true);
		}
	}
	return ie;
}

bool InputEventKey::_key_test(const InputEventKey &p_other) const {
	if (keycode == Key::NONE && physical_keycode == Key::NONE && key_label != Key::NONE) {
		return key_label == p_other.key_label;
	}
	if (keycode != Key::NONE) {
		return keycode == p_other.keycode;
	}
	if (physical_keycode != Key::NONE) {
		return physical_keycode == p_other.physical_keycode &&
				(location == KeyLocation::UNSPECIFIED || location == p_other.location);
	}
	return false;
}

bool InputEventKey::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
		float *r_raw_strength) const {
	const Ref<InputEventKey> key = p_event;
	if (key.is_null() || !_key_test(*key)) {
		return false;
	}
	const uint32_t action_mask = uint32_t(get_modifiers_mask());
	const uint32_t key_mask = uint32_t(key->get_modifiers_mask());
	const bool key_pressed = key->is_pressed();
	// A press needs every bound modifier held; a release matches whatever is still held.
	if (key_pressed && (action_mask & key_mask) != action_mask) {
		return false;
	}
	if (p_exact_match && action_mask != key_mask) {
		return false;
	}
	const float strength = key_pressed ? 1.0f : 0.0f;
	if (r_pressed != nullptr) {
		*r_pressed = key_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = strength;
	}
	return true;
}

bool InputEventKey::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventKey> key = p_event;
	if (key.is_null() || !_key_test(*key)) {
		return false;
	}
	return !p_exact_match || get_modifiers_mask() == key->get_modifiers_mask();
}

void InputEventKey::_bind_methods() {
	ClassDB::bind_method("set_pressed", &InputEventKey::set_pressed);
	ClassDB::bind_method("set_keycode", &InputEventKey::set_keycode);
	ClassDB::bind_method("get_keycode", &InputEventKey::get_keycode);
	ClassDB::bind_method("set_physical_keycode", &InputEventKey::set_physical_keycode);
	ClassDB::bind_method("get_physical_keycode", &InputEventKey::get_physical_keycode);
	ClassDB::bind_method("set_key_label", &InputEventKey::set_key_label);
	ClassDB::bind_method("get_key_label", &InputEventKey::get_key_label);
	ClassDB::bind_method("set_unicode", &InputEventKey::set_unicode);
	ClassDB::bind_method("get_unicode", &InputEventKey::get_unicode);
	ClassDB::bind_method("set_location", &InputEventKey::set_location);
	ClassDB::bind_method("get_location", &InputEventKey::get_location);
	ClassDB::bind_method("set_echo", &InputEventKey::set_echo);
	ClassDB::bind_method("get_keycode_with_modifiers", &InputEventKey::get_keycode_with_modifiers);
	ClassDB::bind_method("get_physical_keycode_with_modifiers", &InputEventKey::get_physical_keycode_with_modifiers);
	ClassDB::bind_method("get_key_label_with_modifiers", &InputEventKey::get_key_label_with_modifiers);
	ClassDB::bind_method("as_text_keycode", &InputEventKey::as_text_keycode);
	ClassDB::bind_method("as_text_physical_keycode", &InputEventKey::as_text_physical_keycode);
	ClassDB::bind_method("as_text_key_label", &InputEventKey::as_text_key_label);
	ClassDB::bind_method("as_text_location", &InputEventKey::as_text_location);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "keycode"), "set_keycode", "get_keycode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "physical_keycode"), "set_physical_keycode", "get_physical_keycode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "key_label"), "set_key_label", "get_key_label");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "unicode"), "set_unicode", "get_unicode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "location", PROPERTY_HINT_ENUM, "Unspecified,Left,Right"), "set_location", "get_location");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "echo"), "set_echo", "is_echo");
}
