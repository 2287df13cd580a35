#pragma once

// A key press, release or automatic repeat.

#include "core/input/input_event_with_modifiers.h"

/// A keyboard event. A bound key matches by label, else by key code, else by
/// physical code (and location when given). Every setter emits `changed`.
class InputEventKey : public InputEventWithModifiers {
	ORMCLASS(InputEventKey, InputEventWithModifiers);

public:
	void set_pressed(bool p_pressed);

	/// The key as the keyboard layout interprets it.
	void set_keycode(Key p_keycode);
	Key get_keycode() const { return keycode; }
	/// The key by its physical position.
	void set_physical_keycode(Key p_keycode);
	Key get_physical_keycode() const { return physical_keycode; }
	/// The key as labelled in the current layout.
	void set_key_label(Key p_key_label);
	Key get_key_label() const { return key_label; }
	/// The produced character (a Unicode code point).
	void set_unicode(char32_t p_unicode);
	char32_t get_unicode() const { return unicode; }
	void set_location(KeyLocation p_location);
	KeyLocation get_location() const { return location; }
	void set_echo(bool p_echo);

	/// `keycode` ORed with the modifier mask.
	Key get_keycode_with_modifiers() const;
	Key get_physical_keycode_with_modifiers() const;
	Key get_key_label_with_modifiers() const;

	bool is_echo() const override { return echo; }
	String as_text() const override;
	bool action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_KEY; }

	/// Text of `physical_keycode` alone, with the modifiers.
	virtual String as_text_physical_keycode() const;
	/// Text of `keycode` alone, with the modifiers.
	virtual String as_text_keycode() const;
	/// Text of `key_label` alone, with the modifiers.
	virtual String as_text_key_label() const;
	/// "left", "right" or empty.
	virtual String as_text_location() const;

	String to_string() override;

	/// A new key event from a key value with modifier bits: `KEY_MASK_CMD_OR_CTRL`
	/// turns on remapping (Ctrl and Meta bits are then ignored with a warning).
	static Ref<InputEventKey> create_reference(Key p_keycode_with_modifier_masks);

protected:
	Key keycode = Key::NONE;
	Key physical_keycode = Key::NONE;
	Key key_label = Key::NONE;
	char32_t unicode = 0;
	KeyLocation location = KeyLocation::UNSPECIFIED;
	bool echo = false;

	static void _bind_methods();

private:
	/// The key test of matching (label, code, or physical code and location).
	bool _key_test(const InputEventKey &p_other) const;
	/// Modifier text and "+" in front of a non-empty key part.
	String _with_modifiers(const String &p_key_text) const;
};
