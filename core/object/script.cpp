#include "core/object/script.h"

#include "core/object/class_db_bind.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"

Variant Script::get_rpc_config() const {
	return Variant();
}

Dictionary Script::get_script_constant_map() {
	HashMap<StringName, Variant> constants;
	get_constants(&constants);
	Dictionary map;
	for (const KeyValue<StringName, Variant> &constant : constants) {
		map[Variant(constant.key)] = constant.value;
	}
	return map;
}

int Script::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	const MethodInfo info = get_method_info(p_method);
	if (info == MethodInfo()) {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return 0;
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = true;
	}
	return info.arguments.size();
}

Variant Script::_get_property_default_value(const StringName &p_property) {
	Variant value;
	get_property_default_value(p_property, value);
	return value;
}

Variant Script::_get_rpc_config() const {
	const Variant config = get_rpc_config();
	// Callers may change what they get; the script's own configuration stays.
	switch (config.get_type()) {
		case Variant::DICTIONARY:
			return config.operator Dictionary().duplicate(true);
		case Variant::ARRAY:
			return config.operator Array().duplicate(true);
		default:
			return config;
	}
}

void Script::_bind_methods() {
	ClassDB::bind_method("can_instantiate", &Script::can_instantiate);
	ClassDB::bind_method("instance_has", &Script::_instance_has);
	ClassDB::bind_method("has_source_code", &Script::has_source_code);
	ClassDB::bind_method("get_source_code", &Script::get_source_code);
	ClassDB::bind_method("set_source_code", &Script::set_source_code);
	ClassDB::bind_method("reload", &Script::reload, false);
	ClassDB::bind_method("get_base_script", &Script::get_base_script);
	ClassDB::bind_method("get_instance_base_type", &Script::get_instance_base_type);
	ClassDB::bind_method("get_global_name", &Script::get_global_name);
	ClassDB::bind_method("has_script_signal", &Script::has_script_signal);
	ClassDB::bind_method("get_script_constant_map", &Script::get_script_constant_map);
	ClassDB::bind_method("get_property_default_value", &Script::_get_property_default_value);
	ClassDB::bind_method("is_tool", &Script::is_tool);
	ClassDB::bind_method("is_abstract", &Script::is_abstract);
	ClassDB::bind_method("get_rpc_config", &Script::_get_rpc_config);

	ADD_PROPERTY(PropertyInfo(Variant::STRING, "source_code", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NONE), "set_source_code", "get_source_code");
}
