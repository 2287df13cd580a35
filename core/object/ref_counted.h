#pragma once

// Reference-counted objects and their handles. A `RefCounted` lives as long
// as something holds it: `Ref<T>` handles, object `Variant`s, and the hooks
// of script languages and extensions that wrap it. Whoever's `unreference`
// answers true deletes it.

#include "core/object/object.h"

#include <atomic>

/// An object deleted when its last holder lets go. The counts are atomic:
/// any thread may take and drop references; a count that reached 0 is never
/// raised again (the object is being deleted).
class RefCounted : public Object {
	ORMCLASS(RefCounted, Object);

	std::atomic<uint32_t> refcount{ 1 };
	std::atomic<uint32_t> refcount_init{ 1 };

protected:
	static void _bind_methods();

public:
	RefCounted();
	~RefCounted() override;

	/// True while only the construction count is held.
	bool is_referenced() const { return refcount_init.load(std::memory_order_acquire) != 1; }
	/// Takes the first holder's reference: the construction count and this
	/// reference become one. False when the object is dying.
	bool init_ref();
	/// Takes one reference; false (count unchanged) when the count is 0 or
	/// at its maximum. Tells the script, extension and bindings when the
	/// object gains its second holder.
	bool reference();
	/// Drops one reference; true when the caller must delete the object (the
	/// count reached 0 and no script or binding vetoed). A count already at 0
	/// is refused: nothing changes and false is returned.
	bool unreference();
	/// The current reference count (a snapshot).
	int get_reference_count() const { return int(refcount.load(std::memory_order_acquire)); }
	/// The construction count (1 until the first `init_ref`).
	uint32_t _get_initial_reference_count() const { return refcount_init.load(std::memory_order_acquire); }
};

/// The object held by a `Variant` when its id still resolves, else null.
/// (Out of line so that this header needs no `Variant`.)
Object *_variant_live_object(const Variant &p_variant);

/// A handle that keeps a `T` (a `RefCounted`) alive. Not synchronised: one
/// handle must not be written by two threads at once; copies on different
/// threads are safe.
template <class T>
class Ref {
	T *reference = nullptr;

	/// Points at `p_new` (taking a reference first: `init_ref` for a raw
	/// pointer, whose construction count becomes this holder's), then
	/// releases the old one. A dying `p_new` leaves the handle empty.
	void _assign(T *p_new, bool p_from_raw = false) {
		if (p_new == reference) {
			return;
		}
		T *old = reference;
		reference = p_new;
		if (reference != nullptr && !(p_from_raw ? reference->init_ref() : reference->reference())) {
			reference = nullptr;
		}
		if (old != nullptr && old->unreference()) {
			memdelete(old);
		}
	}

	void _assign_cast(Object *p_object, bool p_from_raw = false) {
		T *target = Object::cast_to<T>(p_object);
		if (target == nullptr) {
			unref();
			return;
		}
		_assign(target, p_from_raw);
	}

public:
	Ref() = default;
	/// Copy: holds the other's object unless it is dying.
	Ref(const Ref &p_other) {
		if (p_other.reference != nullptr && p_other.reference->reference()) {
			reference = p_other.reference;
		}
	}
	Ref(Ref &&p_other) noexcept :
			reference(p_other.reference) { p_other.reference = nullptr; }
	/// Holds `p_object` (taking its first reference when it is fresh).
	Ref(T *p_object) {
		if (p_object != nullptr && p_object->init_ref()) {
			reference = p_object;
		}
	}
	/// Holds `p_other`'s object when it is a `T`.
	template <class U>
	Ref(const Ref<U> &p_other) { _assign_cast(p_other.ptr()); }
	/// Holds the object of a `Variant` when it is a live `T`.
	explicit Ref(const Variant &p_variant) { _assign_cast(_variant_live_object(p_variant)); }
	~Ref() { unref(); }

	/// Copy assignment: the new reference is taken before the old is released.
	Ref &operator=(const Ref &p_other) {
		_assign(p_other.reference);
		return *this;
	}
	Ref &operator=(Ref &&p_other) noexcept {
		if (this != &p_other) {
			// Each handle holds its own reference, so dropping the old one
			// never frees an object the moved-in handle still holds.
			T *old = reference;
			reference = p_other.reference;
			p_other.reference = nullptr;
			if (old != nullptr && old->unreference()) {
				memdelete(old);
			}
		}
		return *this;
	}
	template <class U>
	Ref &operator=(const Ref<U> &p_other) {
		_assign_cast(p_other.ptr());
		return *this;
	}
	/// Holds the `Variant`'s object when it is a live `T`; otherwise empties.
	Ref &operator=(const Variant &p_variant) {
		Object *object = _variant_live_object(p_variant);
		if (object != static_cast<Object *>(reference)) {
			_assign_cast(object);
		}
		return *this;
	}
	/// Assignment from a `Ref` or pointer of another class: empty unless it is a `T`.
	template <class U>
	void assign_cast(const Ref<U> &p_other) { _assign_cast(p_other.ptr()); }
	void assign_cast(Object *p_object) { _assign_cast(p_object, true); }

	/// Drops the held object (deleting it when this was the last holder).
	void unref() {
		if (reference != nullptr) {
			T *old = reference;
			reference = nullptr;
			if (old->unreference()) {
				memdelete(old);
			}
		}
	}
	/// Makes a new `T`, post-initialised, and holds it (count 1).
	void instantiate() {
		Ref fresh(memnew(T));
		*this = fresh;
	}

	_FORCE_INLINE_ T *ptr() const { return reference; }
	_FORCE_INLINE_ T *operator->() const { return reference; }
	_FORCE_INLINE_ T &operator*() const { return *reference; }
	_FORCE_INLINE_ bool is_valid() const { return reference != nullptr; }
	_FORCE_INLINE_ bool is_null() const { return reference == nullptr; }
	_FORCE_INLINE_ bool operator==(const T *p_ptr) const { return reference == p_ptr; }
	_FORCE_INLINE_ bool operator==(const Ref &p_other) const { return reference == p_other.reference; }
	_FORCE_INLINE_ bool operator<(const Ref &p_other) const { return reference < p_other.reference; }
};

/// Holds an `ObjectID` and hands the object back only while it lives.
class WeakRef : public RefCounted {
	ORMCLASS(WeakRef, RefCounted);

	ObjectID ref;

protected:
	static void _bind_methods();

public:
	/// The object as a `Variant` (nil when unset or freed).
	Variant get_ref() const;
	void set_obj(Object *p_object) { ref = p_object != nullptr ? p_object->get_instance_id() : ObjectID(); }
	void set_ref(const Ref<RefCounted> &p_ref) { ref = p_ref.is_valid() ? p_ref->get_instance_id() : ObjectID(); }
};
