#pragma once

// An input event that carries the state of the modifier keys.

#include "core/input/input_event_from_window.h"

/// Abstract: the four modifier flags and command-or-control remapping. While
/// `command_or_control_autoremap` is set, Control or Meta (by platform) is
/// derived from it and cannot be set directly.
class InputEventWithModifiers : public InputEventFromWindow {
	ORMCLASS(InputEventWithModifiers, InputEventFromWindow);

public:
	/// Turns remapping on (sets Ctrl, or Meta on Apple-like hosts, and clears
	/// the other) or off (clears both). No effect when unchanged; emits `changed`.
	void set_command_or_control_autoremap(bool p_enabled);
	bool is_command_or_control_autoremap() const { return command_or_control_autoremap; }
	/// Meta on Apple-like hosts, Ctrl elsewhere.
	bool is_command_or_control_pressed() const;

	void set_shift_pressed(bool p_pressed);
	bool is_shift_pressed() const { return shift_pressed; }
	void set_alt_pressed(bool p_pressed);
	bool is_alt_pressed() const { return alt_pressed; }
	/// Refused with a report while remapping is on.
	void set_ctrl_pressed(bool p_pressed);
	bool is_ctrl_pressed() const { return ctrl_pressed; }
	/// Refused with a report while remapping is on.
	void set_meta_pressed(bool p_pressed);
	bool is_meta_pressed() const { return meta_pressed; }

	/// The held modifiers as `KeyModifierMask` bits; never contains `CMD_OR_CTRL`.
	KeyModifierMask get_modifiers_mask() const;
	/// Copies Alt, Shift, Ctrl and Meta from `p_other` through the setters (not the remap flag).
	void copy_modifiers_from(const InputEventWithModifiers &p_other);

	/// The held modifiers' key names joined by "+" (Ctrl, Shift, Alt, Meta); empty when none.
	String as_text() const override;
	String to_string() override { return as_text(); }

protected:
	bool command_or_control_autoremap = false;
	bool shift_pressed = false;
	bool alt_pressed = false;
	bool meta_pressed = false;
	bool ctrl_pressed = false;

	void _validate_property(PropertyInfo &p_property) const;
	static void _bind_methods();
};

/// Whether the host counts as Apple-like for command-or-control ("macos",
/// "web_macos" or "web_ios" features). False without an OS object.
bool input_is_apple_like_host();
