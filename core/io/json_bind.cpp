// The script-facing surface of `JSON`: bound methods, the "data" property and
// the registration entry point.

#include "core/io/json.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

void JSON::_bind_methods() {
	const StringName self = get_class_static();
	ClassDB::bind_static_method(self, "stringify", &JSON::stringify, String(), true, false);
	ClassDB::bind_static_method(self, "parse_string", &JSON::parse_string);
	ClassDB::bind_method("parse", &JSON::parse, false);

	ClassDB::bind_method("get_data", &JSON::get_data);
	ClassDB::bind_method("set_data", &JSON::set_data);
	ClassDB::bind_method("get_parsed_text", &JSON::get_parsed_text);
	ClassDB::bind_method("get_error_line", &JSON::get_error_line);
	ClassDB::bind_method("get_error_message", &JSON::get_error_message);

	ClassDB::bind_static_method(self, "from_native", &JSON::from_native, false);
	ClassDB::bind_static_method(self, "to_native", &JSON::to_native, false);

	// Any value: nil type with the usage that says "nil means any value".
	ADD_PROPERTY(PropertyInfo(Variant::NIL, "data", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), "set_data", "get_data");
}

void register_json_types() {
	ClassDB::register_class<JSON>();
}

void unregister_json_types() {
}
