#include "core/object/ref_counted.h"

#include "core/object/object_extension.h"
#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/object_fwd.h"
#include "core/templates/rid.h"
#include "core/object/script_instance.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

RefCounted::RefCounted() :
		Object(true) {}

RefCounted::~RefCounted() {}

bool RefCounted::init_ref() {
	if (!reference()) {
		return false;
	}
	if (refcount_init.load(std::memory_order_acquire) == 1) {
		// The construction count and the first holder's reference become one.
		if (refcount_init.fetch_sub(1, std::memory_order_acq_rel) == 1) {
			unreference();
		}
	}
	return true;
}

bool RefCounted::reference() {
	uint32_t current = refcount.load(std::memory_order_acquire);
	do {
		// A dying object is never revived, and a full count never wraps to 0.
		if (current == 0 || current == UINT32_MAX) {
			return false;
		}
	} while (!refcount.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel, std::memory_order_acquire));

	if (current + 1 <= 2) {
		// From one holder to two: wrappers that keep a strong link while the
		// object is shared switch over now.
		if (ScriptInstance *instance = get_script_instance()) {
			instance->refcount_incremented();
		}
		if (_extension != nullptr && _extension->reference != nullptr) {
			_extension->reference(_extension_instance);
		}
		if (_instance_binding_count > 0) {
			MutexLock lock(_instance_binding_mutex);
			for (uint32_t i = 0; i < _instance_binding_count; i++) {
				if (_instance_bindings[i].reference_callback != nullptr) {
					_instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding, true);
				}
			}
		}
	}
	return true;
}

bool RefCounted::unreference() {
	uint32_t current = refcount.load(std::memory_order_acquire);
	do {
		// Refused at 0: a stray extra release must never wrap the count and
		// hand a second caller the right to delete.
		if (current == 0) {
			return false;
		}
	} while (!refcount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel, std::memory_order_acquire));

	const uint32_t remaining = current - 1;
	if (remaining > 1) {
		return false;
	}
	bool die = remaining == 0;
	if (ScriptInstance *instance = get_script_instance()) {
		die = instance->refcount_decremented() && die;
	}
	if (_extension != nullptr && _extension->unreference != nullptr) {
		_extension->unreference(_extension_instance);
	}
	if (_instance_binding_count > 0) {
		MutexLock lock(_instance_binding_mutex);
		for (uint32_t i = 0; i < _instance_binding_count; i++) {
			if (_instance_bindings[i].reference_callback != nullptr) {
				if (!_instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding, false)) {
					die = false;
				}
			}
		}
	}
	return die;
}

void RefCounted::_bind_methods() {
	ClassDB::bind_method("init_ref", &RefCounted::init_ref);
	ClassDB::bind_method("reference", &RefCounted::reference);
	ClassDB::bind_method("unreference", &RefCounted::unreference);
	ClassDB::bind_method("get_reference_count", &RefCounted::get_reference_count);
}

Variant WeakRef::get_ref() const {
	if (ref.is_null()) {
		return Variant();
	}
	Object *object = ObjectDB::get_instance(ref);
	if (object == nullptr) {
		return Variant();
	}
	RefCounted *counted = Object::cast_to<RefCounted>(object);
	if (counted == nullptr) {
		return Variant(object);
	}
	// Hold the object while the value is built, then let go of that hold.
	Ref<RefCounted> hold(counted);
	if (hold.is_null()) {
		return Variant(static_cast<Object *>(nullptr));
	}
	return Variant(object);
}

void WeakRef::_bind_methods() {
	ClassDB::bind_method("get_ref", &WeakRef::get_ref);
}

Object *_variant_live_object(const Variant &p_variant) {
	if (p_variant.get_type() != Variant::OBJECT) {
		return nullptr;
	}
	const VariantObject &slot = VariantTraits<VariantObject>::get(p_variant);
	if (slot.obj == nullptr) {
		return nullptr;
	}
	if (slot.id.is_ref_counted()) {
		// The value itself keeps a counted object alive.
		return slot.obj;
	}
	return ObjectDB::get_instance(slot.id);
}

namespace ObjectValue {

ObjectID get_instance_id(const Object *p_object) {
	return p_object != nullptr ? p_object->get_instance_id() : ObjectID();
}

bool init_ref(Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	return counted != nullptr && counted->init_ref();
}

bool reference(Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	return counted != nullptr && counted->reference();
}

bool unreference(Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	return counted != nullptr && counted->unreference();
}

void destroy(Object *p_object) {
	memdelete(p_object);
}

Object *get_instance(ObjectID p_id) {
	return ObjectDB::get_instance(p_id);
}

RID get_rid(Object *p_object) {
	if (p_object == nullptr) {
		return RID();
	}
	CallError ce;
	const Variant result = p_object->callp(SNAME("get_rid"), nullptr, 0, ce);
	if (ce.error != CallError::CALL_OK || result.get_type() != Variant::RID) {
		return RID();
	}
	return static_cast<RID>(result);
}

String to_string(Object *p_object) {
	return p_object != nullptr ? p_object->to_string() : String("<null>");
}

} // namespace ObjectValue
