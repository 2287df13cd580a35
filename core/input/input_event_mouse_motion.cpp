// Mouse motion events: transformed copies, merging and texts.

#include "core/input/input_event_mouse_motion.h"

#include "core/input/input_event_mouse_button.h"
#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

Ref<InputEvent> InputEventMouseMotion::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMouseMotion> mm;
	mm.instantiate();
	_copy_mouse_base_to(mm.ptr(), p_xform, p_local_ofs);
	mm->set_pressure(pressure);
	mm->set_pen_inverted(pen_inverted);
	mm->set_tilt(tilt);
	mm->set_relative(input_xform_vector(p_xform, relative));
	mm->set_screen_relative(screen_relative);
	mm->set_velocity(input_xform_vector(p_xform, velocity));
	mm->set_screen_velocity(screen_velocity);
	_copy_meta_to(mm.ptr());
	return mm;
}

bool InputEventMouseMotion::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMouseMotion> motion = p_event;
	if (motion.is_null()) {
		return false;
	}
	if (get_window_id() != motion->get_window_id() || canceled != motion->canceled || is_pressed() != motion->is_pressed() ||
			int32_t(button_mask) != int32_t(motion->button_mask) || shift_pressed != motion->shift_pressed ||
			ctrl_pressed != motion->ctrl_pressed || alt_pressed != motion->alt_pressed || meta_pressed != motion->meta_pressed) {
		return false;
	}
	set_position(motion->get_position());
	set_global_position(motion->get_global_position());
	set_velocity(motion->get_velocity());
	set_screen_velocity(motion->get_screen_velocity());
	relative += motion->get_relative();
	screen_relative += motion->get_screen_relative();
	return true;
}

String InputEventMouseMotion::as_text() const {
	return vformat(translate_tool_text("Mouse motion at position (%s) with velocity (%s)", ""), position, velocity);
}

String InputEventMouseMotion::to_string() {
	// Named bits in a fixed order: left, middle, right, thumb 1, thumb 2.
	static const MouseButton named[5] = { MouseButton::LEFT, MouseButton::MIDDLE, MouseButton::RIGHT, MouseButton::MB_XBUTTON1,
		MouseButton::MB_XBUTTON2 };
	const int64_t mask = int64_t(button_mask);
	String mask_text = String::num_int64(mask);
	for (MouseButton button : named) {
		if (mask & (int64_t(1) << (int(button) - 1))) {
			mask_text += vformat(" (%s)", String(mouse_button_description(button)));
		}
	}
	const String first = vformat("button_mask=%s, position=(%s), relative=(%s)", mask_text, position, relative);
	return vformat("InputEventMouseMotion: %s, velocity=(%s), pressure=%.2f, tilt=(%s), pen_inverted=(%s)", first, velocity, pressure,
			tilt, pen_inverted);
}

void InputEventMouseMotion::_bind_methods() {
	ClassDB::bind_method("set_tilt", &InputEventMouseMotion::set_tilt);
	ClassDB::bind_method("get_tilt", &InputEventMouseMotion::get_tilt);
	ClassDB::bind_method("set_pressure", &InputEventMouseMotion::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventMouseMotion::get_pressure);
	ClassDB::bind_method("set_pen_inverted", &InputEventMouseMotion::set_pen_inverted);
	ClassDB::bind_method("get_pen_inverted", &InputEventMouseMotion::get_pen_inverted);
	ClassDB::bind_method("set_relative", &InputEventMouseMotion::set_relative);
	ClassDB::bind_method("get_relative", &InputEventMouseMotion::get_relative);
	ClassDB::bind_method("set_screen_relative", &InputEventMouseMotion::set_screen_relative);
	ClassDB::bind_method("get_screen_relative", &InputEventMouseMotion::get_screen_relative);
	ClassDB::bind_method("set_velocity", &InputEventMouseMotion::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventMouseMotion::get_velocity);
	ClassDB::bind_method("set_screen_velocity", &InputEventMouseMotion::set_screen_velocity);
	ClassDB::bind_method("get_screen_velocity", &InputEventMouseMotion::get_screen_velocity);

	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"), "set_relative", "get_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"), "set_screen_relative", "get_screen_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_velocity", "get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_screen_velocity", "get_screen_velocity");
}
