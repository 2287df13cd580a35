// Screen drag events: transformed copies, merging and texts.

#include "core/input/input_event_screen_drag.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

Ref<InputEvent> InputEventScreenDrag::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventScreenDrag> sd;
	sd.instantiate();
	sd->set_device(get_device());
	sd->set_window_id(get_window_id());
	sd->set_index(index);
	sd->set_pressure(pressure);
	sd->set_pen_inverted(pen_inverted);
	sd->set_tilt(tilt);
	sd->set_position(input_xform_point(p_xform, position + p_local_ofs));
	sd->set_relative(input_xform_vector(p_xform, relative));
	sd->set_screen_relative(screen_relative);
	sd->set_velocity(input_xform_vector(p_xform, velocity));
	sd->set_screen_velocity(screen_velocity);
	_copy_meta_to(sd.ptr());
	return sd;
}

bool InputEventScreenDrag::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventScreenDrag> drag = p_event;
	if (drag.is_null() || drag->index != index) {
		return false;
	}
	position = drag->position;
	velocity = drag->velocity;
	screen_velocity = drag->screen_velocity;
	relative += drag->relative;
	screen_relative += drag->screen_relative;
	return true;
}

String InputEventScreenDrag::as_text() const {
	return vformat(translate_tool_text("Screen dragged with %s touch points at position (%s) with velocity of (%s)", ""), index, position,
			velocity);
}

String InputEventScreenDrag::to_string() {
	return vformat("InputEventScreenDrag: index=%d, position=(%s), relative=(%s), velocity=(%s), pressure=%.2f, tilt=(%s), pen_inverted=(%s)",
			index, position, relative, velocity, pressure, tilt, pen_inverted);
}

void InputEventScreenDrag::_bind_methods() {
	ClassDB::bind_method("set_index", &InputEventScreenDrag::set_index);
	ClassDB::bind_method("get_index", &InputEventScreenDrag::get_index);
	ClassDB::bind_method("set_tilt", &InputEventScreenDrag::set_tilt);
	ClassDB::bind_method("get_tilt", &InputEventScreenDrag::get_tilt);
	ClassDB::bind_method("set_pressure", &InputEventScreenDrag::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventScreenDrag::get_pressure);
	ClassDB::bind_method("set_pen_inverted", &InputEventScreenDrag::set_pen_inverted);
	ClassDB::bind_method("get_pen_inverted", &InputEventScreenDrag::get_pen_inverted);
	ClassDB::bind_method("set_position", &InputEventScreenDrag::set_position);
	ClassDB::bind_method("get_position", &InputEventScreenDrag::get_position);
	ClassDB::bind_method("set_relative", &InputEventScreenDrag::set_relative);
	ClassDB::bind_method("get_relative", &InputEventScreenDrag::get_relative);
	ClassDB::bind_method("set_screen_relative", &InputEventScreenDrag::set_screen_relative);
	ClassDB::bind_method("get_screen_relative", &InputEventScreenDrag::get_screen_relative);
	ClassDB::bind_method("set_velocity", &InputEventScreenDrag::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventScreenDrag::get_velocity);
	ClassDB::bind_method("set_screen_velocity", &InputEventScreenDrag::set_screen_velocity);
	ClassDB::bind_method("get_screen_velocity", &InputEventScreenDrag::get_screen_velocity);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position", "get_position");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"), "set_relative", "get_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"), "set_screen_relative", "get_screen_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_velocity", "get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_screen_velocity", "get_screen_velocity");
}
