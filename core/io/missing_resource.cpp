#include "core/io/missing_resource.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"

bool MissingResource::_set(const StringName &p_name, const Variant &p_value) {
	if (recording_properties) {
		properties.insert(p_name, p_value);
		return true;
	}
	Variant *held = properties.getptr(p_name);
	if (held == nullptr) {
		return false;
	}
	*held = p_value;
	return true;
}

bool MissingResource::_get(const StringName &p_name, Variant &r_ret) const {
	const Variant *held = properties.getptr(p_name);
	if (held == nullptr) {
		return false;
	}
	r_ret = *held;
	return true;
}

void MissingResource::_get_property_list(List<PropertyInfo> *p_list) const {
	for (const KeyValue<StringName, Variant> &entry : properties) {
		p_list->push_back(PropertyInfo(entry.value.get_type(), String(entry.key)));
	}
}

void MissingResource::_bind_methods() {
	ClassDB::bind_method("set_original_class", &MissingResource::set_original_class);
	ClassDB::bind_method("get_original_class", &MissingResource::get_original_class);
	ClassDB::bind_method("set_recording_properties", &MissingResource::set_recording_properties);
	ClassDB::bind_method("is_recording_properties", &MissingResource::is_recording_properties);

	ADD_PROPERTY(PropertyInfo(Variant::STRING, "original_class", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NONE), "set_original_class", "get_original_class");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "recording_properties", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NONE), "set_recording_properties", "is_recording_properties");
}
