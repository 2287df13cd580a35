// Keyed accessors of Dictionary (any key) and Object (property names).

#include "core/error/error_macros.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/variant/variant_setget.h"

namespace {

/// Dictionary entries. Pointer forms: the key, value and result are
/// `Variant`s (any type); the getter's caller guarantees the key exists.
struct KeyedDictionary {
	static void setter(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		*r_valid = variant_ref<Dictionary>(*p_base).set(*p_key, *p_value);
	}
	static void getter(const Variant *p_base, const Variant *p_key, Variant *r_result, bool *r_valid) {
		const Variant *found = variant_ref<Dictionary>(*p_base).getptr(*p_key);
		if (found == nullptr) {
			*r_valid = false;
			return;
		}
		*r_result = *found;
		*r_valid = true;
	}
	static bool checker(const Variant *p_base, const Variant *p_key, bool *r_valid) {
		*r_valid = true;
		return variant_ref<Dictionary>(*p_base).has(*p_key);
	}
	static void ptr_setter(void *p_base, const void *p_key, const void *p_value) {
		static_cast<Dictionary *>(p_base)->set(*static_cast<const Variant *>(p_key), *static_cast<const Variant *>(p_value));
	}
	static void ptr_getter(const void *p_base, const void *p_key, void *r_result) {
		// A missing key (which the caller must not pass) reads as nil.
		const Variant *found = static_cast<const Dictionary *>(p_base)->getptr(*static_cast<const Variant *>(p_key));
		*static_cast<Variant *>(r_result) = found != nullptr ? *found : Variant();
	}
	static uint32_t ptr_checker(const void *p_base, const void *p_key) {
		return static_cast<const Dictionary *>(p_base)->has(*static_cast<const Variant *>(p_key)) ? 1 : 0;
	}
};

/// Object properties by name. The raw value of an object here is its
/// payload (`VariantObject`: id, then pointer), and the object is always
/// resolved through its id: a freed object reads as null, never as a stale
/// pointer.
struct KeyedObject {
	static Object *resolve_raw(const void *p_base) {
		return ObjectDB::get_instance(static_cast<const VariantObject *>(p_base)->id);
	}
	/// Only texts name properties; other keys are refused.
	static void set_property(Object *p_object, const Variant &p_key, const Variant &p_value, bool *r_valid) {
		if (p_key.get_type() != Variant::STRING && p_key.get_type() != Variant::STRING_NAME) {
			*r_valid = false;
			return;
		}
		p_object->set(p_key.operator StringName(), p_value, r_valid);
	}

	static void setter(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		Object *obj = p_base->get_validated_object();
		if (obj == nullptr) {
			*r_valid = false;
			return;
		}
		set_property(obj, *p_key, *p_value, r_valid);
	}
	static void getter(const Variant *p_base, const Variant *p_key, Variant *r_result, bool *r_valid) {
		Object *obj = p_base->get_validated_object();
		if (obj == nullptr) {
			*r_valid = false;
			*r_result = Variant();
			return;
		}
		*r_result = obj->getvar(*p_key, r_valid);
	}
	static bool checker(const Variant *p_base, const Variant *p_key, bool *r_valid) {
		Object *obj = p_base->get_validated_object();
		if (obj == nullptr) {
			*r_valid = false;
			return false;
		}
		*r_valid = true;
		bool found = false;
		obj->getvar(*p_key, &found);
		return found;
	}
	static void ptr_setter(void *p_base, const void *p_key, const void *p_value) {
		Object *obj = resolve_raw(p_base);
		if (obj == nullptr) {
			return;
		}
		bool valid = false;
		set_property(obj, *static_cast<const Variant *>(p_key), *static_cast<const Variant *>(p_value), &valid);
	}
	static void ptr_getter(const void *p_base, const void *p_key, void *r_result) {
		Object *obj = resolve_raw(p_base);
		*static_cast<Variant *>(r_result) = obj != nullptr ? obj->getvar(*static_cast<const Variant *>(p_key)) : Variant();
	}
	static uint32_t ptr_has(const void *p_base, const void *p_key) {
		Object *obj = resolve_raw(p_base);
		ERR_FAIL_NULL_V(obj, 0);
		bool found = false;
		obj->getvar(*static_cast<const Variant *>(p_key), &found);
		return found ? 1 : 0;
	}
};

template <class K>
Variant::KeyedAccessInfo keyed_record() {
	Variant::KeyedAccessInfo info;
	info.validated_setter = &K::setter;
	info.validated_getter = &K::getter;
	info.validated_checker = &K::checker;
	info.ptr_setter = &K::ptr_setter;
	info.ptr_getter = &K::ptr_getter;
	info.valid = true;
	return info;
}

} // namespace

void register_keyed_accessors() {
	Variant::KeyedAccessInfo dictionary = keyed_record<KeyedDictionary>();
	dictionary.ptr_checker = &KeyedDictionary::ptr_checker;
	variant_set_keyed_access(Variant::DICTIONARY, dictionary);
	Variant::KeyedAccessInfo object = keyed_record<KeyedObject>();
	object.ptr_checker = &KeyedObject::ptr_has;
	variant_set_keyed_access(Variant::OBJECT, object);
}
