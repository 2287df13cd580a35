// Mouse button events: matching, texts and transformed copies.

#include "core/input/input_event_mouse_button.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

const char *mouse_button_description(MouseButton p_button) {
	static const char *const descriptions[9] = {
		"Left Mouse Button",
		"Right Mouse Button",
		"Middle Mouse Button",
		"Mouse Wheel Up",
		"Mouse Wheel Down",
		"Mouse Wheel Left",
		"Mouse Wheel Right",
		"Mouse Thumb Button 1",
		"Mouse Thumb Button 2",
	};
	const int index = int(p_button);
	return index >= 1 && index <= 9 ? descriptions[index - 1] : nullptr;
}

void InputEventMouseButton::set_button_index(MouseButton p_index) {
	button_index = p_index;
	emit_changed();
}

Ref<InputEvent> InputEventMouseButton::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMouseButton> mb;
	mb.instantiate();
	_copy_mouse_base_to(mb.ptr(), p_xform, p_local_ofs);
	mb->set_pressed(pressed);
	mb->set_canceled(canceled);
	mb->set_double_click(double_click);
	mb->set_factor(factor);
	mb->set_button_index(button_index);
	_copy_meta_to(mb.ptr());
	return mb;
}

bool InputEventMouseButton::action_match(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	const Ref<InputEventMouseButton> mb = p_event;
	if (mb.is_null() || button_index != mb->button_index) {
		return false;
	}
	const uint32_t action_mask = uint32_t(get_modifiers_mask());
	const uint32_t button_mods = uint32_t(mb->get_modifiers_mask());
	const bool button_pressed = mb->is_pressed();
	if (button_pressed && (action_mask & button_mods) != action_mask) {
		return false;
	}
	if (p_exact_match && action_mask != button_mods) {
		return false;
	}
	const float strength = button_pressed ? 1.0f : 0.0f;
	if (r_pressed != nullptr) {
		*r_pressed = button_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = strength;
	}
	return true;
}

bool InputEventMouseButton::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventMouseButton> mb = p_event;
	if (mb.is_null() || button_index != mb->button_index) {
		return false;
	}
	return !p_exact_match || get_modifiers_mask() == mb->get_modifiers_mask();
}

String InputEventMouseButton::as_text() const {
	String text = InputEventWithModifiers::as_text();
	if (!text.is_empty()) {
		text += "+";
	}
	const char *description = mouse_button_description(button_index);
	if (description != nullptr) {
		text += translate_tool_text(description, "");
	} else {
		text += translate_tool_text("Button", "") + " #" + String::num_int64(int64_t(button_index));
	}
	if (double_click) {
		text += " (" + translate_tool_text("Double Click", "") + ")";
	}
	return text;
}

String InputEventMouseButton::to_string() {
	String index_text = String::num_int64(int64_t(button_index));
	const char *description = mouse_button_description(button_index);
	if (description != nullptr) {
		index_text += vformat(" (%s)", String(description));
	}
	String mods = InputEventWithModifiers::as_text();
	if (mods.is_empty()) {
		mods = "none";
	}
	const String button_text = vformat("button_index=%s, mods=%s", index_text, mods);
	return vformat("InputEventMouseButton: %s, pressed=%s, canceled=%s, position=(%s), button_mask=%d, double_click=%s", button_text,
			is_pressed(), canceled, position, int64_t(button_mask), double_click);
}

void InputEventMouseButton::_bind_methods() {
	ClassDB::bind_method("set_factor", &InputEventMouseButton::set_factor);
	ClassDB::bind_method("get_factor", &InputEventMouseButton::get_factor);
	ClassDB::bind_method("set_button_index", &InputEventMouseButton::set_button_index);
	ClassDB::bind_method("get_button_index", &InputEventMouseButton::get_button_index);
	ClassDB::bind_method("set_pressed", &InputEventMouseButton::set_pressed);
	ClassDB::bind_method("set_canceled", &InputEventMouseButton::set_canceled);
	ClassDB::bind_method("set_double_click", &InputEventMouseButton::set_double_click);
	ClassDB::bind_method("is_double_click", &InputEventMouseButton::is_double_click);

	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "double_click"), "set_double_click", "is_double_click");
}
