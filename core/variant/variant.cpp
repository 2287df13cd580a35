#include "core/variant/variant.h"

#include "core/variant/variant_traits.h"

ThreadCachedSlotPool<Variant::Pools::BucketSmall> Variant::Pools::_bucket_small;
ThreadCachedSlotPool<Variant::Pools::BucketMedium> Variant::Pools::_bucket_medium;
ThreadCachedSlotPool<Variant::Pools::BucketLarge> Variant::Pools::_bucket_large;

String Variant::get_type_name(Type p_type) {
	static const char *const names[VARIANT_MAX] = {
#define ORMEL_VARIANT_NAME(m_enum, m_type, m_name) m_name,
		ORMEL_VARIANT_TYPES(ORMEL_VARIANT_NAME)
#undef ORMEL_VARIANT_NAME
	};
	if (p_type < 0 || p_type >= VARIANT_MAX) {
		return String();
	}
	return String(names[p_type]);
}

bool Variant::is_shared_by_reference(Type p_type) {
	return p_type == OBJECT || p_type == DICTIONARY || p_type == ARRAY;
}

void Variant::release_value() {
	// Pooled matrices first, without the general path's register spills.
	switch (type) {
		case TRANSFORM2D:
			VariantTransform2DStorage::destroy(*this);
			return;
		case AABB:
			VariantAABBStorage::destroy(*this);
			return;
		case BASIS:
			VariantBasisStorage::destroy(*this);
			return;
		case TRANSFORM3D:
			VariantTransform3DStorage::destroy(*this);
			return;
		case PROJECTION:
			VariantProjectionStorage::destroy(*this);
			return;
		default:
			break;
	}
	[this]() __attribute__((noinline)) {
		variant_visit_type(type, [this]<class T>() {
			if constexpr (!std::is_void_v<T>) {
				VariantTraits<T>::destroy(*this);
			}
		});
	}();
}

void Variant::reference(const Variant &p_other) {
	// A fresh value taking a pooled matrix (what copying one does) is the
	// hot case: handled here without the general path's register spills.
	if (type == NIL) {
		switch (p_other.type) {
			case TRANSFORM2D:
				VariantTransform2DStorage::copy(*this, p_other);
				type = TRANSFORM2D;
				return;
			case AABB:
				VariantAABBStorage::copy(*this, p_other);
				type = AABB;
				return;
			case BASIS:
				VariantBasisStorage::copy(*this, p_other);
				type = BASIS;
				return;
			case TRANSFORM3D:
				VariantTransform3DStorage::copy(*this, p_other);
				type = TRANSFORM3D;
				return;
			case PROJECTION:
				VariantProjectionStorage::copy(*this, p_other);
				type = PROJECTION;
				return;
			default:
				break;
		}
	}
	[this, &p_other]() __attribute__((noinline)) {
		if (type == OBJECT && p_other.type == OBJECT) {
			assign_object_slot(VariantObjectStorage::get(p_other));
			return;
		}
		if (needs_release[type]) {
			release_value();
		}
		type = NIL;
		if (!needs_release[p_other.type]) {
			_copy_plain(p_other);
			return;
		}
		_clear_payload();
		type = p_other.type;
		variant_visit_type(type, [this, &p_other]<class T>() {
			if constexpr (!std::is_void_v<T>) {
				VariantTraits<T>::copy(*this, p_other);
			}
		});
	}();
}

Variant &Variant::_assign_owning(const Variant &p_other) {
	if (unlikely(this == &p_other)) {
		return *this;
	}
	if (type != p_other.type) {
		reference(p_other);
	} else if (!needs_release[type]) {
		_copy_plain(p_other);
	} else {
		variant_visit_type(type, [this, &p_other]<class T>() {
			if constexpr (!std::is_void_v<T>) {
				VariantTraits<T>::assign(*this, p_other);
			}
		});
	}
	return *this;
}

Variant &Variant::operator=(Variant &&p_other) noexcept {
	if (unlikely(this == &p_other)) {
		return *this;
	}
	if (needs_release[type]) {
		release_value();
	}
	// Ownership passes with the words; the source's payload is never read
	// again, so no count changes.
	_copy_plain(p_other);
	p_other.type = NIL;
	return *this;
}

void Variant::assign_object_slot(const VariantObject &p_src) {
	VariantObjectStorage::assign_slot(VariantObjectStorage::get(*this), p_src);
}

void Variant::release_object_slot() {
	VariantObjectStorage::release_slot(VariantObjectStorage::get(*this));
}

void Variant::zero() {
	variant_visit_type(type, [this]<class T>() {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return;
		} else if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::IN_PLACE && std::is_trivially_copyable_v<T>) {
			// Plain values reset in place. `Quaternion()` and `Color()` are
			// (0, 0, 0, 1): the identity rotation and opaque black.
			VariantTraits<T>::get(*this) = T();
		} else {
			const Type kept = type;
			if (needs_release[type]) {
				release_value();
			}
			type = NIL;
			_clear_payload();
			VariantTraits<T>::construct(*this, T());
			type = kept;
		}
	});
}

template <class T>
void Variant::_construct(const T &p_value) {
	_clear_payload();
	VariantTraits<T>::construct(*this, p_value);
	type = VariantTraits<T>::TYPE;
}

Variant::Variant(bool p_bool) { _construct<bool>(p_bool); }
Variant::Variant(signed char p_int) { _construct<int64_t>(p_int); }
Variant::Variant(unsigned char p_int) { _construct<int64_t>(p_int); }
Variant::Variant(short p_int) { _construct<int64_t>(p_int); }
Variant::Variant(unsigned short p_int) { _construct<int64_t>(p_int); }
Variant::Variant(int p_int) { _construct<int64_t>(p_int); }
Variant::Variant(unsigned int p_int) { _construct<int64_t>(p_int); }
Variant::Variant(long p_int) { _construct<int64_t>(p_int); }
Variant::Variant(unsigned long p_int) { _construct<int64_t>(static_cast<int64_t>(p_int)); }
Variant::Variant(long long p_int) { _construct<int64_t>(p_int); }
Variant::Variant(unsigned long long p_int) { _construct<int64_t>(static_cast<int64_t>(p_int)); }
Variant::Variant(float p_float) { _construct<double>(p_float); }
Variant::Variant(double p_float) { _construct<double>(p_float); }
Variant::Variant(const char *p_cstr) { _construct<String>(String(p_cstr)); }
Variant::Variant(const char32_t *p_str) { _construct<String>(String(p_str)); }
Variant::Variant(const String &p_string) { _construct<String>(p_string); }
Variant::Variant(const StringName &p_name) { _construct<StringName>(p_name); }
Variant::Variant(const NodePath &p_path) { _construct<NodePath>(p_path); }
Variant::Variant(const Vector2 &p_value) { _construct<Vector2>(p_value); }
Variant::Variant(const Vector2i &p_value) { _construct<Vector2i>(p_value); }
Variant::Variant(const Rect2 &p_value) { _construct<Rect2>(p_value); }
Variant::Variant(const Rect2i &p_value) { _construct<Rect2i>(p_value); }
Variant::Variant(const Vector3 &p_value) { _construct<Vector3>(p_value); }
Variant::Variant(const Vector3i &p_value) { _construct<Vector3i>(p_value); }
Variant::Variant(const Transform2D &p_value) { _construct<Transform2D>(p_value); }
Variant::Variant(const Vector4 &p_value) { _construct<Vector4>(p_value); }
Variant::Variant(const Vector4i &p_value) { _construct<Vector4i>(p_value); }
Variant::Variant(const Plane &p_value) { _construct<Plane>(p_value); }
Variant::Variant(const Quaternion &p_value) { _construct<Quaternion>(p_value); }
Variant::Variant(const ::AABB &p_value) { _construct<::AABB>(p_value); }
Variant::Variant(const Basis &p_value) { _construct<Basis>(p_value); }
Variant::Variant(const Transform3D &p_value) { _construct<Transform3D>(p_value); }
Variant::Variant(const Projection &p_value) { _construct<Projection>(p_value); }
Variant::Variant(const Color &p_value) { _construct<Color>(p_value); }
Variant::Variant(const ::RID &p_rid) { _construct<::RID>(p_rid); }
Variant::Variant(const Object *p_object) {
	VariantObject slot;
	if (p_object != nullptr) {
		slot.id = ObjectValue::get_instance_id(p_object);
		slot.obj = const_cast<Object *>(p_object);
	}
	_construct<VariantObject>(slot);
}
Variant::Variant(const Callable &p_callable) { _construct<Callable>(p_callable); }
Variant::Variant(const Signal &p_signal) { _construct<Signal>(p_signal); }
Variant::Variant(const Dictionary &p_dictionary) { _construct<Dictionary>(p_dictionary); }
Variant::Variant(const Array &p_array) { _construct<Array>(p_array); }
Variant::Variant(const PackedByteArray &p_array) { _construct<PackedByteArray>(p_array); }
Variant::Variant(const PackedInt32Array &p_array) { _construct<PackedInt32Array>(p_array); }
Variant::Variant(const PackedInt64Array &p_array) { _construct<PackedInt64Array>(p_array); }
Variant::Variant(const PackedFloat32Array &p_array) { _construct<PackedFloat32Array>(p_array); }
Variant::Variant(const PackedFloat64Array &p_array) { _construct<PackedFloat64Array>(p_array); }
Variant::Variant(const PackedStringArray &p_array) { _construct<PackedStringArray>(p_array); }
Variant::Variant(const PackedVector2Array &p_array) { _construct<PackedVector2Array>(p_array); }
Variant::Variant(const PackedVector3Array &p_array) { _construct<PackedVector3Array>(p_array); }
Variant::Variant(const PackedColorArray &p_array) { _construct<PackedColorArray>(p_array); }
Variant::Variant(const PackedVector4Array &p_array) { _construct<PackedVector4Array>(p_array); }
Variant::Variant(const Vector<StringName> &p_names) {
	PackedStringArray texts;
	texts.resize(p_names.size());
	String *w = texts.ptrw();
	for (int64_t i = 0; i < p_names.size(); i++) {
		w[i] = String(p_names[i]);
	}
	_construct<PackedStringArray>(texts);
}
