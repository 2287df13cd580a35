#pragma once

// Resource classes shared by the resource tests, and the idempotent set-up
// they all call.

#include "core/io/register_resource_types.h"
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/variant_tables_environment.h"

/// A resource with a few stored properties of each kind the duplication
/// rules treat differently, plus one not stored and two with duplicate flags.
class TestResource : public Resource {
	ORMCLASS(TestResource, Resource);

public:
	int64_t value = 0;
	Variant sub;
	Variant other;
	Variant always;
	Variant never;
	Array arr;
	Dictionary dict;
	int64_t transient = 0;
	int reset_calls = 0;

	void reset_state() override { reset_calls++; }

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		const String n = p_name;
		if (n == "value") {
			value = int64_t(p_value);
		} else if (n == "sub") {
			sub = p_value;
		} else if (n == "other") {
			other = p_value;
		} else if (n == "always") {
			always = p_value;
		} else if (n == "never") {
			never = p_value;
		} else if (n == "arr") {
			arr = p_value;
		} else if (n == "dict") {
			dict = p_value;
		} else if (n == "transient") {
			transient = int64_t(p_value);
		} else {
			return false;
		}
		emit_changed();
		return true;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		const String n = p_name;
		if (n == "value") {
			r_ret = value;
		} else if (n == "sub") {
			r_ret = sub;
		} else if (n == "other") {
			r_ret = other;
		} else if (n == "always") {
			r_ret = always;
		} else if (n == "never") {
			r_ret = never;
		} else if (n == "arr") {
			r_ret = arr;
		} else if (n == "dict") {
			r_ret = dict;
		} else if (n == "transient") {
			r_ret = transient;
		} else {
			return false;
		}
		return true;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::INT, "value"));
		p_list->push_back(PropertyInfo(Variant::OBJECT, "sub"));
		p_list->push_back(PropertyInfo(Variant::OBJECT, "other"));
		p_list->push_back(PropertyInfo(Variant::OBJECT, "always", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_ALWAYS_DUPLICATE));
		p_list->push_back(PropertyInfo(Variant::OBJECT, "never", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE));
		p_list->push_back(PropertyInfo(Variant::ARRAY, "arr"));
		p_list->push_back(PropertyInfo(Variant::DICTIONARY, "dict"));
		p_list->push_back(PropertyInfo(Variant::INT, "transient", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR));
	}
};

/// Another resource class (for class-mismatch cases).
class OtherTestResource : public Resource {
	ORMCLASS(OtherTestResource, Resource);
};

/// Counts "changed" emissions through a bound method.
class ChangeCounter : public Object {
	ORMCLASS(ChangeCounter, Object);

public:
	int count = 0;
	void on_changed() { count++; }

protected:
	static void _bind_methods() { ClassDB::bind_method("on_changed", &ChangeCounter::on_changed); }
};

/// Registers the object base, the resource types and the test classes (idempotent).
inline void ensure_resource_test_types() {
	ensure_variant_tables();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	register_resource_types();
	ClassDB::register_class<TestResource>();
	ClassDB::register_class<OtherTestResource>();
	ClassDB::register_class<ChangeCounter>();
}
