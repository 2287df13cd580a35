// Turning a type's display name back into its type number, and the object
// check that tells a freed object from a null one.

#include "core/templates/hash_map.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"


Variant::Type Variant::find_type_by_name(const String &p_name) {
	// Built once under a once-only guard; read-only afterwards, so any
	// thread may look up without a lock.
	// Destroyed at exit with the other statics.
	static const HashMap<String, Type> names = [] {
		HashMap<String, Type> map;
		for (int t = 0; t < VARIANT_MAX; t++) {
			map.insert(get_type_name(Type(t)), Type(t));
		}
		return map;
	}();
	const Type *found = names.getptr(p_name);
	return found != nullptr ? *found : VARIANT_MAX;
}

Object *Variant::get_validated_object_with_freed_flag(bool &r_previously_freed) const {
	r_previously_freed = false;
	if (type != OBJECT) {
		return nullptr;
	}
	const VariantObject &slot = VariantTraits<VariantObject>::get(*this);
	Object *live = slot.id.is_null() ? nullptr : ObjectValue::get_instance(slot.id);
	if (live == nullptr) {
		r_previously_freed = slot.id.is_valid();
	}
	return live;
}
