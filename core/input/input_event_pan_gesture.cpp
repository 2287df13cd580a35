// Pan gesture events.

#include "core/input/input_event_pan_gesture.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

Ref<InputEvent> InputEventPanGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventPanGesture> ev;
	ev.instantiate();
	_copy_gesture_base_to(ev.ptr(), p_xform, p_local_ofs);
	ev->set_delta(delta);
	_copy_meta_to(ev.ptr());
	return ev;
}

String InputEventPanGesture::as_text() const {
	return vformat(translate_tool_text("Pan Gesture at (%s) with delta (%s)", ""), position, delta);
}

String InputEventPanGesture::to_string() {
	return vformat("InputEventPanGesture: delta=(%s), position=(%s)", delta, position);
}

void InputEventPanGesture::_bind_methods() {
	ClassDB::bind_method("set_delta", &InputEventPanGesture::set_delta);
	ClassDB::bind_method("get_delta", &InputEventPanGesture::get_delta);
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "delta"), "set_delta", "get_delta");
}
