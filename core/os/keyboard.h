#pragma once

// Key codes, modifier masks and the key-name table.
//
// A key code is 32 bits: the low 23 bits (`KeyModifierMask::CODE_MASK`) are the
// key, the bits above are modifiers. Printable keys equal their character code
// (upper case for letters); special keys count up from `Key::SPECIAL`.

#include <cstdint>

class String;

/// Key values. Only the values engine code names directly are listed; any other
/// code point is a valid printable key.
enum class Key : uint32_t {
	NONE = 0,
	SPECIAL = 0x400000,
	ESCAPE = 0x400001,
	TAB = 0x400002,
	BACKTAB = 0x400003,
	BACKSPACE = 0x400004,
	ENTER = 0x400005,
	KP_ENTER = 0x400006,
	INSERT = 0x400007,
	KEY_DELETE = 0x400008,
	HOME = 0x40000D,
	END = 0x40000E,
	LEFT = 0x40000F,
	UP = 0x400010,
	RIGHT = 0x400011,
	DOWN = 0x400012,
	SHIFT = 0x400015,
	CTRL = 0x400016,
	META = 0x400017,
	ALT = 0x400018,
	F1 = 0x40001C,
	F35 = 0x40003E,
	MENU = 0x400042,
	JIS_KANA = 0x400073,
	UNKNOWN = 0x7FFFFF,
	SPACE = 0x20,
	A = 0x41,
	Z = 0x5A,
	YEN = 0xA5,
	SECTION = 0xA7,
	// Keys named by the input map's built-in actions.
	PAGEUP = 0x400013,
	PAGEDOWN = 0x400014,
	F5 = 0x400020,
	QUOTELEFT = 0x60,
	B = 0x42,
	C = 0x43,
	D = 0x44,
	E = 0x45,
	G = 0x47,
	H = 0x48,
	L = 0x4C,
	M = 0x4D,
	O = 0x4F,
	U = 0x55,
	V = 0x56,
	X = 0x58,
	Y = 0x59,
};

/// Modifier bits above the key, and the masks that split a code.
enum class KeyModifierMask : uint32_t {
	CODE_MASK = 0x7FFFFF,
	MODIFIER_MASK = 0x7F000000,
	/// Command on macOS-like hosts, Ctrl elsewhere.
	CMD_OR_CTRL = 1 << 24,
	SHIFT = 1 << 25,
	ALT = 1 << 26,
	META = 1 << 27,
	CTRL = 1 << 28,
	KPAD = 1 << 29,
	GROUP_SWITCH = 1 << 30,
};

constexpr Key operator|(Key p_key, KeyModifierMask p_mask) {
	return Key(uint32_t(p_key) | uint32_t(p_mask));
}
constexpr Key operator|(KeyModifierMask p_mask, Key p_key) {
	return Key(uint32_t(p_key) | uint32_t(p_mask));
}
constexpr KeyModifierMask operator|(KeyModifierMask p_a, KeyModifierMask p_b) {
	return KeyModifierMask(uint32_t(p_a) | uint32_t(p_b));
}
constexpr Key operator&(Key p_key, KeyModifierMask p_mask) {
	return Key(uint32_t(p_key) & uint32_t(p_mask));
}

/// Answers whether the host has a feature tag ("macos", "web_macos", "web_ios").
/// Installed by the OS layer; without one, no feature is present.
using KeyboardFeatureQuery = bool (*)(const String &p_feature);
/// Installs (or, with null, removes) the feature query. Call before other threads use the key texts.
void keyboard_set_feature_query(KeyboardFeatureQuery p_query);

/// Text of a key code with its modifiers, such as "Shift+Ctrl+A": each modifier's
/// name and "+" in the order Shift, Alt, command-or-control, Ctrl, Meta, then the
/// key's table name, or the key as one character when the table has no name.
/// A code with modifiers only ends with "+"; a zero code gives an empty text.
String key_code_to_text(Key p_code);
/// Same as `key_code_to_text`.
String keycode_get_string(Key p_code);

/// The key whose table name equals `p_name` ignoring case (first row wins), or `Key::NONE`.
Key find_keycode(const String &p_name);
/// Table name of a key (modifier bits ignored), or null when it has none.
const char *find_keycode_name(Key p_key);
/// False exactly for the special keys that have a name (Escape to F35, Menu,
/// Hyper, Help, Back to VolumeUp, MediaPlay to JIS Kana).
bool keycode_has_unicode(Key p_key);

/// Number of rows of the key-name table (192).
int keycode_get_count();
/// Key value of a table row; 0 when out of range.
uint32_t keycode_get_value_by_index(int p_index);
/// Name of a table row; null when out of range.
const char *keycode_get_name_by_index(int p_index);
