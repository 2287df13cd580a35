// Common mouse event fields.

#include "core/input/input_event_mouse.h"

#include "core/object/class_db_bind.h"

void InputEventMouse::set_button_mask(MouseButtonMask p_mask) {
	button_mask = p_mask;
	emit_changed();
}

void InputEventMouse::_copy_mouse_base_to(InputEventMouse *p_to, const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	p_to->set_device(get_device());
	p_to->set_window_id(get_window_id());
	p_to->copy_modifiers_from(*this);
	p_to->set_position(input_xform_point(p_xform, position + p_local_ofs));
	p_to->set_global_position(global_position);
	p_to->set_button_mask(button_mask);
}

void InputEventMouse::_bind_methods() {
	ClassDB::bind_method("set_button_mask", &InputEventMouse::set_button_mask);
	ClassDB::bind_method("get_button_mask", &InputEventMouse::get_button_mask);
	ClassDB::bind_method("set_position", &InputEventMouse::set_position);
	ClassDB::bind_method("get_position", &InputEventMouse::get_position);
	ClassDB::bind_method("set_global_position", &InputEventMouse::set_global_position);
	ClassDB::bind_method("get_global_position", &InputEventMouse::get_global_position);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_mask"), "set_button_mask", "get_button_mask");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position", "get_position");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_position", PROPERTY_HINT_NONE, "suffix:px"), "set_global_position", "get_global_position");
}
