#include "core/variant/callable.h"

#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"

Callable::Callable(ObjectID p_object, const StringName &p_method) :
		method(p_method) {
	object = static_cast<uint64_t>(p_object);
}

Callable::Callable(CallableCustom *p_custom) {
	if (p_custom != nullptr) {
		// A fresh custom callable has no references yet: its first holder
		// sets the count, later holders take conditional references.
		if (p_custom->ref_count.get() == 0) {
			p_custom->ref_count.init(1);
		} else if (!p_custom->ref_count.ref()) {
			return;
		}
		custom = p_custom;
	}
}

Callable::Callable(const Callable &p_other) {
	if (p_other.is_custom()) {
		if (!p_other.custom->ref_count.ref()) {
			return; // The custom callable is being destroyed: stay null.
		}
		custom = p_other.custom;
	} else {
		method = p_other.method;
		object = p_other.object;
	}
}

Callable &Callable::operator=(const Callable &p_other) {
	if (this == &p_other) {
		return *this;
	}
	CallableCustom *old_custom = is_custom() ? custom : nullptr;
	if (p_other.is_custom()) {
		if (old_custom == p_other.custom) {
			return *this;
		}
		if (!p_other.custom->ref_count.ref()) {
			return *this;
		}
		method = StringName();
		custom = p_other.custom;
	} else {
		method = p_other.method;
		object = p_other.object;
	}
	if (old_custom != nullptr && old_custom->ref_count.unref()) {
		memdelete(old_custom);
	}
	return *this;
}

Callable::~Callable() {
	if (is_custom() && custom->ref_count.unref()) {
		memdelete(custom);
	}
}

ObjectID Callable::get_object_id() const {
	if (is_custom()) {
		return custom->get_object();
	}
	return method.is_empty() ? ObjectID() : ObjectID(object);
}

uint32_t Callable::hash() const {
	if (is_custom()) {
		return custom->hash();
	}
	const uint32_t h = method.hash();
	return hash_fmix32(hash_murmur3_one_64(object, h));
}

bool Callable::operator==(const Callable &p_other) const {
	const bool custom_a = is_custom();
	const bool custom_b = p_other.is_custom();
	if (custom_a != custom_b) {
		return false;
	}
	if (custom_a) {
		return custom == p_other.custom;
	}
	return object == p_other.object && method == p_other.method;
}
