#pragma once

// Device enumerations shared by the input events, the input singleton and
// the display servers. Scripts see every value among the global constants
// (MOUSE_BUTTON_LEFT, JOY_AXIS_LEFT_X, ...), so the numbers are fixed.

#include <cstdint>

/// Which of two physical keys with the same meaning (left or right Shift, ...) was used.
enum class KeyLocation : int32_t {
	UNSPECIFIED = 0,
	LEFT = 1,
	RIGHT = 2,
};

/// Mouse buttons. The wheel reports its steps as presses of the four wheel buttons.
enum class MouseButton : int32_t {
	NONE = 0,
	LEFT = 1,
	RIGHT = 2,
	MIDDLE = 3,
	WHEEL_UP = 4,
	WHEEL_DOWN = 5,
	WHEEL_LEFT = 6,
	WHEEL_RIGHT = 7,
	XBUTTON1 = 8,
	XBUTTON2 = 9,
};

/// Bit set of held mouse buttons: bit (button - 1) for each button.
enum class MouseButtonMask : uint32_t {
	NONE = 0,
	LEFT = 1 << 0,
	RIGHT = 1 << 1,
	MIDDLE = 1 << 2,
	MB_XBUTTON1 = 1 << 7,
	MB_XBUTTON2 = 1 << 8,
};

constexpr MouseButtonMask operator|(MouseButtonMask p_a, MouseButtonMask p_b) {
	return MouseButtonMask(uint32_t(p_a) | uint32_t(p_b));
}
constexpr MouseButtonMask operator&(MouseButtonMask p_a, MouseButtonMask p_b) {
	return MouseButtonMask(uint32_t(p_a) & uint32_t(p_b));
}

/// The mask bit of a mouse button (no bit for `MouseButton::NONE`).
constexpr MouseButtonMask mouse_button_to_mask(MouseButton p_button) {
	return p_button == MouseButton::NONE ? MouseButtonMask::NONE : MouseButtonMask(1u << (int32_t(p_button) - 1));
}

/// Game controller buttons in the common controller layout; `SDL_MAX` ends
/// the layout's named buttons, `MAX` is the engine's limit per device.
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

/// Game controller axes; `SDL_MAX` ends the common layout's axes, `MAX` is the engine's limit per device.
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

/// MIDI message kinds: the status nibble of channel messages, the whole status byte of system messages.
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
