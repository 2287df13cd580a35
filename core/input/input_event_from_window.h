#pragma once

// An input event that belongs to a window of the display server.

#include "core/input/input_event.h"

/// Abstract: carries the identifier of the window the event belongs to.
class InputEventFromWindow : public InputEvent {
	ORMCLASS(InputEventFromWindow, InputEvent);

public:
	/// Sets the window identifier (the display server's, never reused); emits `changed`.
	void set_window_id(int64_t p_id);
	int64_t get_window_id() const { return window_id; }

protected:
	int64_t window_id = 0;

	static void _bind_methods();
};
