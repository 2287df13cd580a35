// Object services that scripts reach beyond the core protocol: property
// paths, revert values, method and signal listings in value form, removable
// run-time signals and calls with an argument array.

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/object_extras.h"
#include "core/object/property_info_dictionary.h"
#include "core/object/script_instance.h"
#include "core/templates/local_vector.h"
#include "core/variant/typed_array.h"

namespace {

Dictionary connection_to_dictionary(const Connection &p_connection) {
	Dictionary d;
	d["signal"] = p_connection.signal;
	d["callable"] = p_connection.callable;
	d["flags"] = int64_t(p_connection.flags);
	return d;
}

TypedArray<Dictionary> connection_list_to_array(const List<Connection> &p_list) {
	TypedArray<Dictionary> out;
	for (const Connection &connection : p_list) {
		out.push_back(connection_to_dictionary(connection));
	}
	return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Property paths.
// ---------------------------------------------------------------------------

void Object::set_indexed(const Vector<StringName> &p_names, const Variant &p_value) {
	const int n = p_names.size();
	if (n == 0) {
		return;
	}
	if (n == 1) {
		set(p_names[0], p_value);
		return;
	}
	// values[i] is the value read at level i; the last is the new value.
	LocalVector<Variant> values;
	values.reserve(uint32_t(n));
	bool valid = false;
	values.push_back(get(p_names[0], &valid));
	if (!valid) {
		return;
	}
	for (int i = 1; i < n - 1; i++) {
		values.push_back(values[values.size() - 1].get_named(p_names[i], valid));
		if (!valid) {
			return;
		}
	}
	values.push_back(p_value);
	for (int i = n - 1; i >= 1; i--) {
		const uint32_t last = values.size() - 1;
		values[last - 1].set_named(p_names[i], values[last], valid);
		values.remove_at(last);
		if (!valid) {
			return;
		}
	}
	set(p_names[0], values[0], &valid);
}

Variant Object::get_indexed(const Vector<StringName> &p_names, bool *r_valid) const {
	bool valid = false;
	Variant current;
	if (!p_names.is_empty()) {
		current = get(p_names[0], &valid);
		// The first answer is not tested on its own: a missing property
		// reads as nil, and the next step reports it.
		for (int i = 1; i < p_names.size(); i++) {
			current = current.get_named(p_names[i], valid);
			if (!valid) {
				break;
			}
		}
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return current;
}

void Object::_set_indexed_bind(const NodePath &p_path, const Variant &p_value) {
	set_indexed(p_path.get_as_property_path().get_subnames(), p_value);
}

Variant Object::_get_indexed_bind(const NodePath &p_path) const {
	return get_indexed(p_path.get_as_property_path().get_subnames());
}

// ---------------------------------------------------------------------------
// Reverting properties.
// ---------------------------------------------------------------------------

bool Object::property_can_revert(const StringName &p_name) const {
	if (script_instance != nullptr && script_instance->property_can_revert(p_name)) {
		return true;
	}
	return _property_can_revertv(p_name);
}

Variant Object::property_get_revert(const StringName &p_name) const {
	Variant value;
	if (script_instance != nullptr && script_instance->property_get_revert(p_name, value)) {
		return value;
	}
	if (_property_get_revertv(p_name, value)) {
		return value;
	}
	return Variant();
}

// ---------------------------------------------------------------------------
// Methods.
// ---------------------------------------------------------------------------

void Object::get_method_list(List<MethodInfo> *p_list) const {
	if (script_instance != nullptr) {
		script_instance->get_method_list(p_list);
	}
	List<StringName> names;
	ClassDB::get_method_list(get_class_name(), &names);
	for (const StringName &name : names) {
		if (MethodBind *bind = ClassDB::get_method(get_class_name(), name)) {
			MethodInfo info = bind->get_method_info();
			info.name = String(name);
			p_list->push_back(info);
		}
	}
}

int Object::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (script_instance != nullptr) {
		bool valid = false;
		const int count = script_instance->get_method_argument_count(p_method, &valid);
		if (valid) {
			if (r_is_valid != nullptr) {
				*r_is_valid = true;
			}
			return count;
		}
	}
	MethodBind *bind = ClassDB::get_method(get_class_name(), p_method);
	if (r_is_valid != nullptr) {
		*r_is_valid = bind != nullptr;
	}
	return bind != nullptr ? bind->get_argument_count() : 0;
}

Variant Object::callv(const StringName &p_method, const Array &p_args) {
	const int count = int(p_args.size());
	// Small argument lists stay on the stack.
	constexpr int INLINE_ARGS = 16;
	const Variant *inline_pointers[INLINE_ARGS];
	LocalVector<const Variant *> heap_pointers;
	const Variant **pointers = inline_pointers;
	if (count > INLINE_ARGS) {
		heap_pointers.resize(uint32_t(count));
		pointers = heap_pointers.ptr();
	}
	for (int i = 0; i < count; i++) {
		pointers[i] = &p_args[i];
	}
	CallError error;
	const Variant result = callp(p_method, pointers, count, error);
	if (error.error != CallError::CALL_OK) {
		ERR_FAIL_V_MSG(Variant(), String("Error calling method from 'callv': ") + Callable::call_error_text(this, p_method, pointers, count, error) + ".");
	}
	return result;
}

TypedArray<Dictionary> Object::_get_property_list_bind() const {
	List<PropertyInfo> list;
	get_property_list(&list);
	return property_list_to_array(list);
}

TypedArray<Dictionary> Object::_get_method_list_bind() const {
	List<MethodInfo> list;
	get_method_list(&list);
	return method_list_to_array(list);
}

TypedArray<StringName> Object::_get_meta_list_bind() const {
	List<StringName> names;
	get_meta_list(&names);
	TypedArray<StringName> out;
	for (const StringName &name : names) {
		out.push_back(name);
	}
	return out;
}

// ---------------------------------------------------------------------------
// Signals.
// ---------------------------------------------------------------------------

void Object::_add_user_signal_bind(const String &p_name, const Array &p_arguments) {
	// One hold of the (recursive) signal mutex across the declaration and
	// the marking, so no one sees the signal unmarked.
	if (signal_mutex != nullptr) {
		signal_mutex->lock();
	}
	MethodInfo declaration;
	declaration.name = p_name;
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		const Variant &element = p_arguments[i];
		const Dictionary d = element.get_type() == Variant::DICTIONARY ? Dictionary(element) : Dictionary();
		PropertyInfo argument;
		if (d.has("name")) {
			argument.name = String(d["name"]);
		}
		if (d.has("type")) {
			argument.type = Variant::Type(int64_t(d["type"]));
		}
		declaration.arguments.push_back(argument);
	}
	add_user_signal(declaration);
	if (extras != nullptr && !p_name.is_empty()) {
		if (SignalData *data = extras->signal_map.getptr(StringName(p_name))) {
			data->removable = true;
		}
	}
	if (signal_mutex != nullptr) {
		signal_mutex->unlock();
	}
}

void Object::remove_user_signal(const StringName &p_name) {
	if (signal_mutex != nullptr) {
		signal_mutex->lock();
	}
	SignalData *data = extras != nullptr ? extras->signal_map.getptr(p_name) : nullptr;
	if (data == nullptr || !data->removable) {
		if (signal_mutex != nullptr) {
			signal_mutex->unlock();
		}
		ERR_FAIL_NULL_MSG(data, "Provided signal does not exist.");
		ERR_FAIL_MSG("Signal is not removable (not added with add_user_signal).");
	}
	// Forced disconnection unlinks each connection from its target's
	// incoming list; the signal's own entry is erased afterwards.
	while (data != nullptr && !data->slot_map.is_empty()) {
		const Callable key = data->slot_map.begin()->key;
		if (!_disconnect(p_name, key, true)) {
			break;
		}
		data = extras->signal_map.getptr(p_name);
	}
	extras->signal_map.erase(p_name);
	if (signal_mutex != nullptr) {
		signal_mutex->unlock();
	}
}

TypedArray<Dictionary> Object::_get_signal_list_bind() const {
	List<MethodInfo> list;
	get_signal_list(&list);
	return method_list_to_array(list);
}

TypedArray<Dictionary> Object::_get_signal_connection_list_bind(const StringName &p_signal) const {
	List<Connection> list;
	get_signal_connection_list(p_signal, &list);
	return connection_list_to_array(list);
}

TypedArray<Dictionary> Object::_get_incoming_connections_bind() const {
	List<Connection> list;
	get_incoming_connections(&list);
	return connection_list_to_array(list);
}
