// The cache of property default values: what a new object of a class holds
// in each stored property, found by instantiating the class once.

#include "core/object/class_db.h"

#include "core/config/engine.h"

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

namespace {

struct DefaultValueCache {
	BinaryMutex mutex;
	/// Class name → (property name → value of a fresh instance).
	HashMap<StringName, HashMap<StringName, Variant>> values;
	/// Classes whose values were computed (those that cannot be instantiated
	/// included, so that they are not tried again).
	HashSet<StringName> cached;
};

DefaultValueCache &cache() {
	static DefaultValueCache instance;
	return instance;
}

/// The value of every stored property of a fresh instance of `p_class`
/// (empty when the class cannot be instantiated).
HashMap<StringName, Variant> compute_defaults(const StringName &p_class) {
	HashMap<StringName, Variant> values;
	if (!ClassDB::class_exists(p_class) || !ClassDB::can_instantiate(p_class)) {
		return values;
	}
	// The class of a published singleton is not instantiated: a second
	// object would take the singleton's place (the wrappers set it in their
	// constructors).
	const Engine *engine = Engine::get_singleton();
	if (engine != nullptr && engine->has_singleton(p_class)) {
		return values;
	}
	Object *object = ClassDB::instantiate(p_class);
	if (object == nullptr) {
		return values;
	}
	// A counted object is held while it is read, and freed by the release.
	Ref<RefCounted> holder;
	if (object->is_ref_counted()) {
		holder = Ref<RefCounted>(static_cast<RefCounted *>(object));
	}
	List<PropertyInfo> properties;
	ClassDB::get_property_list(p_class, &properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || (property.usage & (PROPERTY_USAGE_GROUP | PROPERTY_USAGE_SUBGROUP | PROPERTY_USAGE_CATEGORY))) {
			continue;
		}
		Variant value;
		if (ClassDB::get_property(object, property.name, value)) {
			values.insert(property.name, value);
		}
	}
	if (holder.is_null()) {
		memdelete(object);
	}
	return values;
}

} // namespace

Variant ClassDB::class_get_property_default_value(const StringName &p_class, const StringName &p_property, bool *r_valid) {
	bool declared = false;
	const Variant declared_value = get_property_default(p_class, p_property, &declared);
	if (declared) {
		if (r_valid != nullptr) {
			*r_valid = true;
		}
		return declared_value;
	}

	DefaultValueCache &c = cache();
	bool computed;
	{
		MutexLock lock(c.mutex);
		computed = c.cached.has(p_class);
	}
	if (!computed) {
		// Instantiated without the lock: a constructor may ask for defaults
		// itself, or wait for a thread that does. The first result is kept.
		HashMap<StringName, Variant> values = compute_defaults(p_class);
		MutexLock lock(c.mutex);
		if (!c.cached.has(p_class)) {
			c.cached.insert(p_class);
			c.values.insert(p_class, values);
		}
	}

	MutexLock lock(c.mutex);
	if (const HashMap<StringName, Variant> *values = c.values.getptr(p_class)) {
		if (const Variant *value = values->getptr(p_property)) {
			if (r_valid != nullptr) {
				*r_valid = true;
			}
			return *value;
		}
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

void ClassDB::cleanup_defaults() {
	DefaultValueCache &c = cache();
	MutexLock lock(c.mutex);
	c.values.clear();
	c.cached.clear();
}
