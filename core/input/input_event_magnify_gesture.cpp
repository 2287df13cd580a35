// Magnify (pinch) gesture events.

#include "core/input/input_event_magnify_gesture.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

Ref<InputEvent> InputEventMagnifyGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMagnifyGesture> ev;
	ev.instantiate();
	_copy_gesture_base_to(ev.ptr(), p_xform, p_local_ofs);
	ev->set_factor(factor);
	_copy_meta_to(ev.ptr());
	return ev;
}

String InputEventMagnifyGesture::as_text() const {
	return vformat(translate_tool_text("Magnify Gesture at (%s) with factor %s", ""), position, String::num(factor));
}

String InputEventMagnifyGesture::to_string() {
	return vformat("InputEventMagnifyGesture: factor=%.2f, position=(%s)", factor, position);
}

void InputEventMagnifyGesture::_bind_methods() {
	ClassDB::bind_method("set_factor", &InputEventMagnifyGesture::set_factor);
	ClassDB::bind_method("get_factor", &InputEventMagnifyGesture::get_factor);
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
}
