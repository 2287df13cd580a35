#include "core/variant/container_type_validate.h"

#include "core/error/error_macros.h"
#include "core/variant/variant_object_services.h"
#include "core/variant/variant_traits.h"

namespace {

/// The script object held by a rule's script value (null when there is none).
Object *rule_script(const Variant &p_script) {
	return p_script.get_type() == Variant::OBJECT ? container_value_object(p_script) : nullptr;
}

bool same_script(const Variant &p_a, const Variant &p_b) {
	const ObjectID a = p_a.get_type() == Variant::OBJECT ? VariantTraits<VariantObject>::get(p_a).id : ObjectID();
	const ObjectID b = p_b.get_type() == Variant::OBJECT ? VariantTraits<VariantObject>::get(p_b).id : ObjectID();
	return a == b;
}

bool has_script(const Variant &p_script) {
	return p_script.get_type() == Variant::OBJECT && VariantTraits<VariantObject>::get(p_script).id.is_valid();
}

bool class_inherits(const StringName &p_class, const StringName &p_ancestor) {
	if (p_class == p_ancestor) {
		return true;
	}
	const VariantObjectServices &services = variant_object_services();
	return services.is_parent_class != nullptr && services.is_parent_class(p_class, p_ancestor);
}

bool script_inherits(const Variant &p_script, const Variant &p_base) {
	if (same_script(p_script, p_base)) {
		return true;
	}
	const VariantObjectServices &services = variant_object_services();
	Object *script = rule_script(p_script);
	Object *base = rule_script(p_base);
	return script != nullptr && base != nullptr && services.script_inherits != nullptr && services.script_inherits(script, base);
}

String type_name(Variant::Type p_type) {
	return Variant::get_type_name(p_type);
}

} // namespace

Object *container_value_object(const Variant &p_value) {
	if (p_value.get_type() != Variant::OBJECT) {
		return nullptr;
	}
	const VariantObject &slot = VariantTraits<VariantObject>::get(p_value);
	if (slot.id.is_null()) {
		return nullptr;
	}
	return variant_object_lookup(slot.id);
}

bool ContainerTypeValidate::validate(Variant &r_value, const char *p_operation) const {
	if (type == Variant::NIL) {
		return true;
	}
	const Variant::Type value_type = r_value.get_type();
	if (value_type != type) {
		if (value_type == Variant::NIL && type == Variant::OBJECT) {
			return true; // A null object.
		}
		if (type == Variant::STRING && value_type == Variant::STRING_NAME) {
			r_value = Variant(String(VariantTraits<StringName>::get(r_value)));
			return true;
		}
		if (type == Variant::STRING_NAME && value_type == Variant::STRING) {
			r_value = Variant(StringName(VariantTraits<String>::get(r_value)));
			return true;
		}
		if (type == Variant::FLOAT && value_type == Variant::INT) {
			// Straight to double: a detour through single precision would turn
			// 16777217 into 16777216.0 for no reason.
			r_value = Variant(static_cast<double>(VariantTraits<int64_t>::get(r_value)));
			return true;
		}
		const String message = String("Attempted to ") + p_operation + " a variable of type '" + type_name(value_type) + "' into a " + where + " of type '" + type_name(type) + "'.";
		report_error("_internal_validate", __FILE__, __LINE__, "Method/function failed. Returning: false", message);
		return false;
	}
	if (type != Variant::OBJECT) {
		return true;
	}
	return validate_object(r_value, p_operation);
}

bool ContainerTypeValidate::validate_object(const Variant &p_value, const char *p_operation) const {
	if (p_value.get_type() == Variant::NIL) {
		return true;
	}
	if (p_value.get_type() != Variant::OBJECT) {
		return false;
	}
	const VariantObject &slot = VariantTraits<VariantObject>::get(p_value);
	if (slot.id.is_null() && slot.obj == nullptr) {
		return true; // The null object.
	}
	if (class_name == StringName()) {
		return true;
	}
	// Resolve through the id: the stored pointer of a freed object must not
	// be read. A freed object fits no class.
	Object *object = slot.id.is_valid() ? variant_object_lookup(slot.id) : nullptr;
	if (object == nullptr) {
		const String message = String("Attempted to ") + p_operation + " a freed object into a " + where + ", which requires objects of type '" + String(class_name) + "'.";
		report_error("_internal_validate_object", __FILE__, __LINE__, "Method/function failed. Returning: false", message);
		return false;
	}
	const VariantObjectServices &services = variant_object_services();
	const StringName object_class = services.get_class_name != nullptr ? services.get_class_name(object) : StringName();
	if (!class_inherits(object_class, class_name)) {
		const String message = String("Attempted to ") + p_operation + " an object of type '" + String(object_class) + "' into a " + where + ", which does not inherit from '" + String(class_name) + "'.";
		report_error("_internal_validate_object", __FILE__, __LINE__, "Method/function failed. Returning: false", message);
		return false;
	}
	if (!has_script(script)) {
		return true;
	}
	Object *object_script = services.get_script != nullptr ? services.get_script(object) : nullptr;
	Object *required = rule_script(script);
	const bool inherits = object_script != nullptr && required != nullptr &&
			(object_script == required || (services.script_inherits != nullptr && services.script_inherits(object_script, required)));
	if (!inherits) {
		const StringName script_class = (required != nullptr && services.get_class_name != nullptr) ? services.get_class_name(required) : StringName();
		const String message = String("Attempted to ") + p_operation + " an object into a " + where + ", that does not inherit from '" + String(script_class) + "'.";
		report_error("_internal_validate_object", __FILE__, __LINE__, "Method/function failed. Returning: false", message);
		return false;
	}
	return true;
}

bool ContainerTypeValidate::can_share_from(const ContainerTypeValidate &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	if (type != Variant::OBJECT) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}
	if (p_other.class_name == StringName()) {
		return false;
	}
	if (class_name != p_other.class_name && !class_inherits(p_other.class_name, class_name)) {
		return false;
	}
	if (!has_script(script)) {
		return true;
	}
	if (!has_script(p_other.script)) {
		return false;
	}
	return script_inherits(p_other.script, script);
}

bool ContainerTypeValidate::operator==(const ContainerTypeValidate &p_other) const {
	return type == p_other.type && class_name == p_other.class_name && same_script(script, p_other.script);
}
