// Screen touch events.

#include "core/input/input_event_screen_touch.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

Ref<InputEvent> InputEventScreenTouch::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventScreenTouch> st;
	st.instantiate();
	st->set_device(get_device());
	st->set_window_id(get_window_id());
	st->set_index(index);
	st->set_position(input_xform_point(p_xform, position + p_local_ofs));
	st->set_pressed(pressed);
	st->set_canceled(canceled);
	st->set_double_tap(double_tap);
	_copy_meta_to(st.ptr());
	return st;
}

String InputEventScreenTouch::as_text() const {
	const char *status = canceled ? "canceled" : (pressed ? "touched" : "released");
	return vformat(translate_tool_text("Screen %s at (%s) with %s touch points", ""), translate_tool_text(status, ""), position, index);
}

String InputEventScreenTouch::to_string() {
	return vformat("InputEventScreenTouch: index=%d, pressed=%s, canceled=%s, position=(%s), double_tap=%s", index, pressed, canceled, position,
			double_tap);
}

void InputEventScreenTouch::_bind_methods() {
	ClassDB::bind_method("set_index", &InputEventScreenTouch::set_index);
	ClassDB::bind_method("get_index", &InputEventScreenTouch::get_index);
	ClassDB::bind_method("set_position", &InputEventScreenTouch::set_position);
	ClassDB::bind_method("get_position", &InputEventScreenTouch::get_position);
	ClassDB::bind_method("set_pressed", &InputEventScreenTouch::set_pressed);
	ClassDB::bind_method("set_canceled", &InputEventScreenTouch::set_canceled);
	ClassDB::bind_method("set_double_tap", &InputEventScreenTouch::set_double_tap);
	ClassDB::bind_method("is_double_tap", &InputEventScreenTouch::is_double_tap);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position", "get_position");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "double_tap"), "set_double_tap", "is_double_tap");
}
