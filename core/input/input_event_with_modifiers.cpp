// Modifier keys of input events, command-or-control remapping and the
// modifier text.

#include "core/input/input_event_with_modifiers.h"

#include "core/object/class_db_bind.h"
#include "core/os/os.h"
#include "core/string/ustring.h"

bool input_is_apple_like_host() {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		return false;
	}
	return os->has_feature("macos") || os->has_feature("web_macos") || os->has_feature("web_ios");
}

void InputEventWithModifiers::set_command_or_control_autoremap(bool p_enabled) {
	if (command_or_control_autoremap == p_enabled) {
		return;
	}
	command_or_control_autoremap = p_enabled;
	if (p_enabled) {
		const bool apple = input_is_apple_like_host();
		meta_pressed = apple;
		ctrl_pressed = !apple;
	} else {
		meta_pressed = false;
		ctrl_pressed = false;
	}
	notify_property_list_changed();
	emit_changed();
}

bool InputEventWithModifiers::is_command_or_control_pressed() const {
	return input_is_apple_like_host() ? meta_pressed : ctrl_pressed;
}

void InputEventWithModifiers::set_shift_pressed(bool p_pressed) {
	shift_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_alt_pressed(bool p_pressed) {
	alt_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_ctrl_pressed(bool p_pressed) {
	ERR_FAIL_COND_MSG(command_or_control_autoremap, "Command or Control autoremapping is enabled, cannot set Control directly!");
	ctrl_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_meta_pressed(bool p_pressed) {
	ERR_FAIL_COND_MSG(command_or_control_autoremap, "Command or Control autoremapping is enabled, cannot set Meta directly!");
	meta_pressed = p_pressed;
	emit_changed();
}

KeyModifierMask InputEventWithModifiers::get_modifiers_mask() const {
	uint32_t mask = 0;
	if (ctrl_pressed) {
		mask |= uint32_t(KeyModifierMask::CTRL);
	}
	if (shift_pressed) {
		mask |= uint32_t(KeyModifierMask::SHIFT);
	}
	if (alt_pressed) {
		mask |= uint32_t(KeyModifierMask::ALT);
	}
	if (meta_pressed) {
		mask |= uint32_t(KeyModifierMask::META);
	}
	if (command_or_control_autoremap) {
		mask |= uint32_t(input_is_apple_like_host() ? KeyModifierMask::META : KeyModifierMask::CTRL);
	}
	return KeyModifierMask(mask);
}

void InputEventWithModifiers::copy_modifiers_from(const InputEventWithModifiers &p_other) {
	set_alt_pressed(p_other.alt_pressed);
	set_shift_pressed(p_other.shift_pressed);
	set_ctrl_pressed(p_other.ctrl_pressed);
	set_meta_pressed(p_other.meta_pressed);
}

String InputEventWithModifiers::as_text() const {
	static const Key order[4] = { Key::CTRL, Key::SHIFT, Key::ALT, Key::META };
	const bool held[4] = { ctrl_pressed, shift_pressed, alt_pressed, meta_pressed };
	String text;
	for (int i = 0; i < 4; i++) {
		if (!held[i]) {
			continue;
		}
		const char *name = find_keycode_name(order[i]);
		if (!text.is_empty()) {
			text += "+";
		}
		text += name != nullptr ? String(name) : String();
	}
	return text;
}

void InputEventWithModifiers::_validate_property(PropertyInfo &p_property) const {
	if (command_or_control_autoremap) {
		// Control or Meta follows the flag: neither is stored nor shown.
		if (p_property.name == "meta_pressed" || p_property.name == "ctrl_pressed") {
			p_property.usage ^= PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR;
		}
	} else if (p_property.name == "command_or_control_autoremap") {
		// Off is the default: shown, not stored.
		p_property.usage ^= PROPERTY_USAGE_STORAGE;
	}
}

void InputEventWithModifiers::_bind_methods() {
	ClassDB::bind_method("set_command_or_control_autoremap", &InputEventWithModifiers::set_command_or_control_autoremap);
	ClassDB::bind_method("is_command_or_control_autoremap", &InputEventWithModifiers::is_command_or_control_autoremap);
	ClassDB::bind_method("is_command_or_control_pressed", &InputEventWithModifiers::is_command_or_control_pressed);
	ClassDB::bind_method("set_alt_pressed", &InputEventWithModifiers::set_alt_pressed);
	ClassDB::bind_method("is_alt_pressed", &InputEventWithModifiers::is_alt_pressed);
	ClassDB::bind_method("set_shift_pressed", &InputEventWithModifiers::set_shift_pressed);
	ClassDB::bind_method("is_shift_pressed", &InputEventWithModifiers::is_shift_pressed);
	ClassDB::bind_method("set_ctrl_pressed", &InputEventWithModifiers::set_ctrl_pressed);
	ClassDB::bind_method("is_ctrl_pressed", &InputEventWithModifiers::is_ctrl_pressed);
	ClassDB::bind_method("set_meta_pressed", &InputEventWithModifiers::set_meta_pressed);
	ClassDB::bind_method("is_meta_pressed", &InputEventWithModifiers::is_meta_pressed);
	ClassDB::bind_method("get_modifiers_mask", &InputEventWithModifiers::get_modifiers_mask);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "command_or_control_autoremap"), "set_command_or_control_autoremap", "is_command_or_control_autoremap");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "alt_pressed"), "set_alt_pressed", "is_alt_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "shift_pressed"), "set_shift_pressed", "is_shift_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "ctrl_pressed"), "set_ctrl_pressed", "is_ctrl_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "meta_pressed"), "set_meta_pressed", "is_meta_pressed");
}
