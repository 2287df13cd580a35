// Events that belong to a window.

#include "core/input/input_event_from_window.h"

#include "core/object/class_db_bind.h"

void InputEventFromWindow::set_window_id(int64_t p_id) {
	window_id = p_id;
	emit_changed();
}

void InputEventFromWindow::_bind_methods() {
	ClassDB::bind_method("set_window_id", &InputEventFromWindow::set_window_id);
	ClassDB::bind_method("get_window_id", &InputEventFromWindow::get_window_id);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "window_id"), "set_window_id", "get_window_id");
}
