#pragma once

// Global enumerations of the input devices: mouse buttons and their mask
// bits, joypad buttons and axes, MIDI message kinds and key locations.
// Values are part of the script interface and of saved events: never renumber.

#include "core/error/error_macros.h"
#include "core/object/bind_arg.h"
#include "core/os/keyboard.h"

#include <cstdint>

/// A mouse button as reported in `InputEventMouseButton::button_index`.
enum class MouseButton : int32_t {
	NONE = 0,
	LEFT = 1,
	RIGHT = 2,
	MIDDLE = 3,
	WHEEL_UP = 4,
	WHEEL_DOWN = 5,
	WHEEL_LEFT = 6,
	WHEEL_RIGHT = 7,
	MB_XBUTTON1 = 8,
	MB_XBUTTON2 = 9,
};

/// One bit per held mouse button (see `mouse_button_to_mask`).
enum class MouseButtonMask : int32_t {
	NONE = 0,
	LEFT = 1 << (int(MouseButton::LEFT) - 1),
	RIGHT = 1 << (int(MouseButton::RIGHT) - 1),
	MIDDLE = 1 << (int(MouseButton::MIDDLE) - 1),
	MB_XBUTTON1 = 1 << (int(MouseButton::MB_XBUTTON1) - 1),
	MB_XBUTTON2 = 1 << (int(MouseButton::MB_XBUTTON2) - 1),
};

/// Engine joypad buttons: 0..20 are the mapped (SDL-like) buttons; numbers
/// up to `MAX` - 1 are passed through for unmapped ones.
enum class JoyButton : int32_t {
	INVALID = -1,
	A = 0,
	B = 1,
	X = 2,
	Y = 3,
	BACK = 4,
	GUIDE = 5,
	START = 6,
	LEFT_STICK = 7,
	RIGHT_STICK = 8,
	LEFT_SHOULDER = 9,
	RIGHT_SHOULDER = 10,
	DPAD_UP = 11,
	DPAD_DOWN = 12,
	DPAD_LEFT = 13,
	DPAD_RIGHT = 14,
	MISC1 = 15,
	PADDLE1 = 16,
	PADDLE2 = 17,
	PADDLE3 = 18,
	PADDLE4 = 19,
	TOUCHPAD = 20,
	SDL_MAX = 21,
	MAX = 128,
};

/// Engine joypad axes; 0..5 are mapped, up to `MAX` - 1 are passed through.
enum class JoyAxis : int32_t {
	INVALID = -1,
	LEFT_X = 0,
	LEFT_Y = 1,
	RIGHT_X = 2,
	RIGHT_Y = 3,
	TRIGGER_LEFT = 4,
	TRIGGER_RIGHT = 5,
	SDL_MAX = 6,
	MAX = 10,
};

/// Kind of a MIDI message: the status nibble for channel messages, the whole
/// status byte for system messages.
enum class MIDIMessage : int32_t {
	NONE = 0,
	NOTE_OFF = 0x8,
	NOTE_ON = 0x9,
	AFTERTOUCH = 0xA,
	CONTROL_CHANGE = 0xB,
	PROGRAM_CHANGE = 0xC,
	CHANNEL_PRESSURE = 0xD,
	PITCH_BEND = 0xE,
	SYSTEM_EXCLUSIVE = 0xF0,
	QUARTER_FRAME = 0xF1,
	SONG_POSITION_POINTER = 0xF2,
	SONG_SELECT = 0xF3,
	TUNE_REQUEST = 0xF6,
	TIMING_CLOCK = 0xF8,
	START = 0xFA,
	CONTINUE = 0xFB,
	STOP = 0xFC,
	ACTIVE_SENSING = 0xFE,
	SYSTEM_RESET = 0xFF,
};

/// Which copy of a key that exists twice (Shift, Ctrl, ...) was used.
enum class KeyLocation : int32_t {
	UNSPECIFIED = 0,
	LEFT = 1,
	RIGHT = 2,
};

constexpr MouseButtonMask operator|(MouseButtonMask p_a, MouseButtonMask p_b) {
	return MouseButtonMask(int32_t(p_a) | int32_t(p_b));
}

/// The mask bit of a button: 1 << (button - 1). `NONE` has no bit: reported, empty mask.
inline MouseButtonMask mouse_button_to_mask(MouseButton button) {
	ERR_FAIL_COND_V(button == MouseButton::NONE, MouseButtonMask::NONE);
	return MouseButtonMask(1 << (int32_t(button) - 1));
}

VARIANT_ENUM_CAST(Key);
VARIANT_BITFIELD_CAST(KeyModifierMask);
VARIANT_ENUM_CAST(KeyLocation);
VARIANT_ENUM_CAST(MouseButton);
VARIANT_BITFIELD_CAST(MouseButtonMask);
VARIANT_ENUM_CAST(JoyButton);
VARIANT_ENUM_CAST(JoyAxis);
VARIANT_ENUM_CAST(MIDIMessage);
