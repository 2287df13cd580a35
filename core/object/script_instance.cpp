#include "core/object/script_instance.h"

#include "core/object/call_error.h"
#include "core/object/script.h"

ScriptInstance::~ScriptInstance() {}

void ScriptInstance::get_property_state(List<Pair<StringName, Variant>> &r_state) {
	List<PropertyInfo> properties;
	get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if ((property.usage & PROPERTY_USAGE_STORAGE) == 0) {
			continue;
		}
		Variant value;
		if (get(property.name, value)) {
			r_state.push_back(Pair<StringName, Variant>(property.name, value));
		}
	}
}

int ScriptInstance::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

Variant ScriptInstance::call_const(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) {
	return callp(p_method, p_args, p_argcount, r_error);
}

void ScriptInstance::property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
}

Variant ScriptInstance::property_get_fallback(const StringName &p_name, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

Variant ScriptInstance::get_rpc_config() const {
	const Ref<Script> script = get_script();
	// An instance always belongs to a script; answer nil rather than crash
	// if a language ever hands out an orphan.
	ERR_FAIL_COND_V(script.is_null(), Variant());
	return script->get_rpc_config();
}
