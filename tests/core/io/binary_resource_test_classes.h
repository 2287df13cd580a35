#pragma once

// A resource class for the binary resource tests: a property bag that stores
// any property it is given and lists them, in assignment order, as stored
// properties; plus one typed-array property that exists from the start.

#include "core/io/resource.h"
#include "core/io/resource_test_classes.h"
#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

/// Stores every property assigned to it; lists them as stored properties.
class BinaryTestResource : public Resource {
	ORMCLASS(BinaryTestResource, Resource);

public:
	Vector<StringName> order;
	Dictionary values;
	/// Typed from construction: loading restores this typing.
	Array typed_ints;

	BinaryTestResource() { typed_ints.set_typed(Variant::INT, StringName(), Variant()); }

	void put(const StringName &p_name, const Variant &p_value) { _set(p_name, p_value); }
	template <typename T>
	void put(const StringName &p_name, const Ref<T> &p_value) { _set(p_name, Variant(static_cast<const Object *>(p_value.ptr()))); }
	Variant value(const StringName &p_name) const { return values.get(p_name, Variant()); }

protected:
	static void _bind_methods() {}

	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("typed_ints")) {
			typed_ints = p_value;
			return true;
		}
		if (String(p_name).begins_with("resource_") || p_name == StringName("script")) {
			return false;
		}
		if (!values.has(p_name)) {
			order.push_back(p_name);
		}
		values[p_name] = p_value;
		return true;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (p_name == StringName("typed_ints")) {
			r_ret = typed_ints;
			return true;
		}
		if (!values.has(p_name)) {
			return false;
		}
		r_ret = values[p_name];
		return true;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		if (!typed_ints.is_empty()) {
			p_list->push_back(PropertyInfo(Variant::ARRAY, "typed_ints"));
		}
		for (const StringName &name : order) {
			p_list->push_back(PropertyInfo(values[name].get_type(), name));
		}
	}
};

/// Same type and equal value (Variant has inequality only).
inline bool same_value(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && !(p_a != p_b);
}

/// A resource reference as a value.
template <typename T>
inline Variant var(const Ref<T> &p_ref) {
	return Variant(static_cast<const Object *>(p_ref.ptr()));
}

/// The test resource a value holds, or null.
inline Ref<BinaryTestResource> as_test(const Variant &p_value) {
	return Ref<BinaryTestResource>(Object::cast_to<BinaryTestResource>(p_value.get_validated_object()));
}

/// Registers the classes the binary resource tests instantiate (idempotent).
inline void register_binary_test_classes() {
	ensure_resource_test_types();
	ClassDB::register_class<BinaryTestResource>();
}
