#pragma once

// Shared set-up of the input tests: the class database with the resource and
// input classes, the `InputMap` singleton, and small helpers.

#include "core/input/input_event_key.h"
#include "core/input/input_map.h"
#include "core/input/register_input_types.h"
#include "core/io/register_resource_types.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/variant/variant_tables_environment.h"

/// Counts the "changed" emissions of the resources it is connected to.
class InputChangeCounter : public Object {
	ORMCLASS(InputChangeCounter, Object);

public:
	int count = 0;
	void on_changed() { count++; }
	void watch(Object *p_resource) { p_resource->connect("changed", Callable(this, "on_changed")); }

protected:
	static void _bind_methods() { ClassDB::bind_method("on_changed", &InputChangeCounter::on_changed); }
};

/// Registers everything the input tests use (idempotent).
inline void ensure_input_test_types() {
	ensure_variant_tables();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	register_resource_types();
	register_input_types();
	ClassDB::register_class<InputChangeCounter>();
}

/// A `Variant` holding the object of a reference.
template <class T>
Variant as_variant(const Ref<T> &p_ref) {
	return Variant(static_cast<const Object *>(p_ref.ptr()));
}

/// A new event of class T.
template <class T>
Ref<T> make_event() {
	Ref<T> event;
	event.instantiate();
	return event;
}

/// A pressed (or released) key event with the given code and modifiers.
inline Ref<InputEventKey> make_key(Key p_code, bool p_pressed = true, bool p_shift = false, bool p_ctrl = false, bool p_alt = false) {
	Ref<InputEventKey> key = make_event<InputEventKey>();
	key->set_keycode(p_code);
	key->set_pressed(p_pressed);
	key->set_shift_pressed(p_shift);
	key->set_ctrl_pressed(p_ctrl);
	key->set_alt_pressed(p_alt);
	return key;
}

/// Removes every action from the singleton map, so each test starts empty.
inline void clear_input_map() {
	InputMap *map = InputMap::get_singleton();
	const Array actions = map->get_actions();
	for (int i = 0; i < actions.size(); i++) {
		map->erase_action(StringName(actions[i]));
	}
}
