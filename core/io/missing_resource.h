#pragma once

// `MissingResource`: stands in for a resource whose class is not available
// in the running program. It keeps the name of the class it replaces and
// every property value given to it, lists them as stored properties, and is
// saved under the class it replaces.

#include "core/io/resource.h"
#include "core/templates/hash_map.h"

/// Placeholder for a resource of an unavailable class. Whoever creates it
/// sets `original_class` and turns recording on before assigning the
/// stored properties; with recording off only recorded names can change.
class MissingResource : public Resource {
	ORMCLASS(MissingResource, Resource);

	/// The held property values, in the order they were first set.
	HashMap<StringName, Variant> properties;
	String original_class;
	bool recording_properties = false;

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	static void _bind_methods();

public:
	void set_original_class(const String &p_class) { original_class = p_class; }
	const String &get_original_class() const { return original_class; }
	void set_recording_properties(bool p_enable) { recording_properties = p_enable; }
	bool is_recording_properties() const { return recording_properties; }

	/// Savers store the resource under the class it takes the place of.
	String get_save_class() const override { return original_class; }
	/// Same as `get_save_class`.
	String get_class_name_for_saving() const { return original_class; }
};
