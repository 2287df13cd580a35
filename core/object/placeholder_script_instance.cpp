#include "core/object/placeholder_script_instance.h"

#include "core/object/call_error.h"
#include "core/object/script.h"
#include "core/templates/hash_set.h"

namespace {

/// The operator evaluation of `p_default` `p_op` `p_value`, as a truth value;
/// an invalid evaluation counts as false.
bool compare(Variant::Operator p_op, const Variant &p_default, const Variant &p_value) {
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op, p_default, p_value, result, valid);
	return valid && result.booleanize();
}

} // namespace

PlaceHolderScriptInstance::PlaceHolderScriptInstance(ScriptLanguage *p_language, Ref<Script> p_script, Object *p_owner) :
		owner(p_owner), language(p_language), script(std::move(p_script)) {
}

PlaceHolderScriptInstance::~PlaceHolderScriptInstance() {
	if (script.is_valid()) {
		script->_placeholder_erased(this);
		script.unref();
	}
}

bool PlaceHolderScriptInstance::_fallback_enabled() const {
	return script.is_valid() && script->is_placeholder_fallback_enabled();
}

bool PlaceHolderScriptInstance::set(const StringName &p_name, const Variant &p_value) {
	if (script.is_null() || _fallback_enabled()) {
		return false;
	}
	Variant default_value;
	const bool has_default = script->get_property_default_value(p_name, default_value);
	if (values.has(p_name)) {
		if (has_default && compare(Variant::OP_EQUAL, default_value, p_value)) {
			values.erase(p_name);
		} else {
			values[p_name] = p_value;
		}
		return true;
	}
	if (has_default) {
		if (compare(Variant::OP_NOT_EQUAL, default_value, p_value)) {
			values[p_name] = p_value;
		}
		return true;
	}
	return false;
}

bool PlaceHolderScriptInstance::get(const StringName &p_name, Variant &r_ret) const {
	if (const Variant *value = values.getptr(p_name)) {
		r_ret = *value;
		return true;
	}
	if (const Variant *constant = constants.getptr(p_name)) {
		r_ret = *constant;
		return true;
	}
	if (script.is_valid() && !_fallback_enabled()) {
		Variant default_value;
		if (script->get_property_default_value(p_name, default_value)) {
			r_ret = default_value;
			return true;
		}
	}
	return false;
}

void PlaceHolderScriptInstance::get_property_list(List<PropertyInfo> *p_properties) const {
	for (const PropertyInfo &property : properties) {
		p_properties->push_back(property);
	}
}

Variant::Type PlaceHolderScriptInstance::get_property_type(const StringName &p_name, bool *r_is_valid) const {
	const Variant *found = values.getptr(p_name);
	if (found == nullptr) {
		found = constants.getptr(p_name);
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = found != nullptr;
	}
	return found != nullptr ? found->get_type() : Variant::NIL;
}

void PlaceHolderScriptInstance::get_method_list(List<MethodInfo> *p_list) const {
	// Without a script there is nothing to list.
	if (script.is_null() || _fallback_enabled()) {
		return;
	}
	script->get_script_method_list(p_list);
}

bool PlaceHolderScriptInstance::has_method(const StringName &p_method) const {
	if (script.is_null() || _fallback_enabled()) {
		return false;
	}
	for (Ref<Script> current = script; current.is_valid(); current = current->get_base_script()) {
		if (current->has_method(p_method)) {
			return true;
		}
	}
	return false;
}

int PlaceHolderScriptInstance::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

Variant PlaceHolderScriptInstance::callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) {
	r_error.error = CallError::CALL_ERROR_INVALID_METHOD;
	return Variant();
}

void PlaceHolderScriptInstance::property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (_fallback_enabled()) {
		values[p_name] = p_value;

		bool listed = false;
		const String name = p_name;
		for (const PropertyInfo &property : properties) {
			if (property.name == name) {
				listed = true;
				break;
			}
		}
		if (!listed) {
			PropertyHint hint = PROPERTY_HINT_NONE;
			const Object *object = p_value.get_validated_object();
			if (object != nullptr && object->is_class("Node")) {
				hint = PROPERTY_HINT_NODE_TYPE;
			}
			properties.push_back(PropertyInfo(p_value.get_type(), name, hint, String(),
					PROPERTY_USAGE_NO_EDITOR | PROPERTY_USAGE_SCRIPT_VARIABLE, StringName()));
		}
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
}

Variant PlaceHolderScriptInstance::property_get_fallback(const StringName &p_name, bool *r_valid) {
	if (_fallback_enabled()) {
		const Variant *found = values.getptr(p_name);
		if (found == nullptr) {
			found = constants.getptr(p_name);
		}
		if (found != nullptr) {
			if (r_valid != nullptr) {
				*r_valid = true;
			}
			return *found;
		}
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

void PlaceHolderScriptInstance::update(const List<PropertyInfo> &p_properties, const HashMap<StringName, Variant> &p_values) {
	HashSet<StringName> known;
	for (const PropertyInfo &property : p_properties) {
		known.insert(property.name);
		if (!values.has(property.name)) {
			continue;
		}
		// A value now equal to a (possibly changed) default is no longer stored.
		Variant default_value;
		if (script.is_valid() && script->get_property_default_value(property.name, default_value) &&
				compare(Variant::OP_EQUAL, default_value, values[property.name])) {
			values.erase(property.name);
		}
	}
	properties = p_properties;

	// Values of properties the script no longer exports are dropped.
	List<StringName> stale;
	for (const KeyValue<StringName, Variant> &entry : values) {
		if (!known.has(entry.key)) {
			stale.push_back(entry.key);
		}
	}
	for (const StringName &name : stale) {
		values.erase(name);
	}

	for (const KeyValue<StringName, Variant> &entry : p_values) {
		if (known.has(entry.key) && !values.has(entry.key)) {
			Variant default_value;
			if (script.is_valid() && script->get_property_default_value(entry.key, default_value) &&
					compare(Variant::OP_EQUAL, default_value, entry.value)) {
				continue;
			}
			values[entry.key] = entry.value;
		}
	}

	constants.clear();
	if (script.is_valid()) {
		script->get_constants(&constants);
	}
	// While the instance is being created, attaching the script announces
	// the change itself.
	if (owner != nullptr && owner->get_script_instance() == this) {
		owner->notify_property_list_changed();
	}
}
