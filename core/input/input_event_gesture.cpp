// Common gesture fields.

#include "core/input/input_event_gesture.h"

#include "core/object/class_db_bind.h"

void InputEventGesture::_copy_gesture_base_to(InputEventGesture *p_to, const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	p_to->set_device(get_device());
	p_to->set_window_id(get_window_id());
	// The copy has remapping off, so Control and Meta are accepted as they are.
	p_to->copy_modifiers_from(*this);
	p_to->set_position(input_xform_point(p_xform, position + p_local_ofs));
}

void InputEventGesture::_bind_methods() {
	ClassDB::bind_method("set_position", &InputEventGesture::set_position);
	ClassDB::bind_method("get_position", &InputEventGesture::get_position);
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position", "get_position");
}
