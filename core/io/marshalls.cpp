// Shared pieces of the Variant marshalling: the stand-in for objects sent by
// identifier, its registration, and the small format helpers both directions use.

#include "core/io/marshalls.h"

#include "core/io/marshalls_format.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

void EncodedObjectAsID::_bind_methods() {
	ClassDB::bind_method("set_object_id", &EncodedObjectAsID::set_object_id);
	ClassDB::bind_method("get_object_id", &EncodedObjectAsID::get_object_id);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "object_id"), "set_object_id", "get_object_id");
}

void register_marshalls_types() {
	if (!ClassDB::class_exists(EncodedObjectAsID::get_class_static())) {
		ClassDB::register_class<EncodedObjectAsID>();
	}
}

void unregister_marshalls_types() {
}

namespace marshalls_format {

const StringName &encoded_object_class_name() {
	static const StringName name("EncodedObjectAsID");
	return name;
}

bool is_transferable_script_path(const String &p_path) {
	return !p_path.is_empty() && p_path.begins_with("res://");
}

} // namespace marshalls_format
