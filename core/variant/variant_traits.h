#pragma once

// The single place that knows, for every type a `Variant` can hold, where the
// value lives and how it is made, read, copied, assigned and released. Every
// per-type operation of `Variant` (constructors, copies, release, hashing,
// equality, conversions) is written once over these traits.
//
// Each `VariantTraits<T>` provides:
//   TYPE       the `Variant::Type` enumerator;
//   KIND       where the value lives (`VariantPayloadKind`);
//   get(v)     the held value (v must hold TYPE);
//   construct(v, value)   fill a cleared payload (type set by the caller);
//   copy(dst, src)        fill dst's cleared payload with a copy of src's;
//   assign(dst, src)      overwrite dst's payload of the same type in place;
//   destroy(v)            release the payload (type left to the caller).

#include "core/variant/variant.h"

#include <new>
#include <type_traits>

/// Where a type's value lives inside a `Variant`.
enum class VariantPayloadKind {
	NONE, ///< `NIL`: nothing.
	IN_PLACE, ///< Inside the 16-byte payload (plain values and handles).
	POOLED, ///< In a slot of one of the three pools; the payload holds the slot.
	PACKED, ///< In a counted `PackedArrayRef`; the payload holds the holder.
	OBJECT, ///< An object id and pointer; counted objects are kept alive.
};

/// Raw access to a `Variant`'s tag and payload, for the traits and the
/// type-driven code built on them.
struct VariantInternal {
	_FORCE_INLINE_ static Variant::Payload &payload(Variant &p_v) { return p_v._data; }
	_FORCE_INLINE_ static const Variant::Payload &payload(const Variant &p_v) { return p_v._data; }
	_FORCE_INLINE_ static void set_type(Variant &p_v, Variant::Type p_type) { p_v.type = p_type; }
	_FORCE_INLINE_ static bool needs_release(Variant::Type p_type) { return Variant::needs_release[p_type]; }
};

// ---------------------------------------------------------------------------
// Payload policies.
// ---------------------------------------------------------------------------

/// `NIL`: no payload.
struct VariantNilStorage {
	static constexpr VariantPayloadKind KIND = VariantPayloadKind::NONE;
	static VariantNil get(const Variant &) { return VariantNil(); }
	static void construct(Variant &, const VariantNil &) {}
	static void copy(Variant &, const Variant &) {}
	static void assign(Variant &, const Variant &) {}
	static void destroy(Variant &) {}
};

/// A value constructed inside the payload. Handles (`String`, `Array`, ...)
/// live here too; their own copy and destructor manage the shared counts.
template <class T>
struct VariantInPlaceStorage {
	static_assert(sizeof(T) <= 16 && alignof(T) <= 8, "Does not fit in the Variant payload.");
	static constexpr VariantPayloadKind KIND = VariantPayloadKind::IN_PLACE;
	_FORCE_INLINE_ static T &get(Variant &p_v) { return *std::launder(reinterpret_cast<T *>(VariantInternal::payload(p_v)._mem)); }
	_FORCE_INLINE_ static const T &get(const Variant &p_v) { return *std::launder(reinterpret_cast<const T *>(VariantInternal::payload(p_v)._mem)); }
	_FORCE_INLINE_ static void construct(Variant &p_v, const T &p_value) { new (VariantInternal::payload(p_v)._mem) T(p_value); }
	_FORCE_INLINE_ static void copy(Variant &p_dst, const Variant &p_src) { construct(p_dst, get(p_src)); }
	_FORCE_INLINE_ static void assign(Variant &p_dst, const Variant &p_src) { get(p_dst) = get(p_src); }
	_FORCE_INLINE_ static void destroy(Variant &p_v) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			get(p_v).~T();
		}
	}
};

template <class Bucket>
ThreadCachedSlotPool<Bucket> &variant_pool();
template <>
inline ThreadCachedSlotPool<Variant::Pools::BucketSmall> &variant_pool<Variant::Pools::BucketSmall>() { return Variant::Pools::_bucket_small; }
template <>
inline ThreadCachedSlotPool<Variant::Pools::BucketMedium> &variant_pool<Variant::Pools::BucketMedium>() { return Variant::Pools::_bucket_medium; }
template <>
inline ThreadCachedSlotPool<Variant::Pools::BucketLarge> &variant_pool<Variant::Pools::BucketLarge>() { return Variant::Pools::_bucket_large; }

/// A matrix in a pool slot of `Bucket`; each `Variant` owns its slot (slots
/// are never shared), and a same-type assignment reuses it.
template <class T, class Bucket>
struct VariantPooledStorage {
	static_assert(sizeof(T) <= sizeof(Bucket) && std::is_trivially_copyable_v<T>, "Pooled types are plain matrices.");
	static constexpr VariantPayloadKind KIND = VariantPayloadKind::POOLED;
	_FORCE_INLINE_ static T &get(Variant &p_v) { return *std::launder(reinterpret_cast<T *>(static_cast<Bucket *>(VariantInternal::payload(p_v)._ptr)->bytes)); }
	_FORCE_INLINE_ static const T &get(const Variant &p_v) { return *std::launder(reinterpret_cast<const T *>(static_cast<const Bucket *>(VariantInternal::payload(p_v)._ptr)->bytes)); }
	_FORCE_INLINE_ static void construct(Variant &p_v, const T &p_value) {
		Bucket *slot = variant_pool<Bucket>().alloc();
		new (slot->bytes) T(p_value);
		VariantInternal::payload(p_v)._ptr = slot;
	}
	_FORCE_INLINE_ static void copy(Variant &p_dst, const Variant &p_src) { construct(p_dst, get(p_src)); }
	_FORCE_INLINE_ static void assign(Variant &p_dst, const Variant &p_src) { get(p_dst) = get(p_src); }
	_FORCE_INLINE_ static void destroy(Variant &p_v) {
		void *&slot = VariantInternal::payload(p_v)._ptr;
		if (slot != nullptr) {
			variant_pool<Bucket>().free(static_cast<Bucket *>(slot));
			slot = nullptr;
		}
	}
};

/// A packed array in a counted holder shared by all copies of the value.
template <class E>
struct VariantPackedStorage {
	using Ref = Variant::PackedArrayRef<E>;
	static constexpr VariantPayloadKind KIND = VariantPayloadKind::PACKED;
	_FORCE_INLINE_ static Ref *holder(const Variant &p_v) { return static_cast<Ref *>(VariantInternal::payload(p_v).packed_array); }
	_FORCE_INLINE_ static Vector<E> &get(Variant &p_v) { return holder(p_v)->array; }
	_FORCE_INLINE_ static const Vector<E> &get(const Variant &p_v) { return holder(p_v)->array; }
	static void construct(Variant &p_v, const Vector<E> &p_value) { VariantInternal::payload(p_v).packed_array = Ref::create(p_value); }
	static void copy(Variant &p_dst, const Variant &p_src) {
		Ref *src = holder(p_src);
		// A holder whose count already reached zero is being destroyed by
		// another thread: never revive it, start an empty one instead.
		VariantInternal::payload(p_dst).packed_array = src->refcount.ref() ? src : Ref::create();
	}
	static void assign(Variant &p_dst, const Variant &p_src) {
		Ref *src = holder(p_src);
		Ref *old = holder(p_dst);
		if (src == old || !src->refcount.ref()) {
			return;
		}
		Ref::unref(old);
		VariantInternal::payload(p_dst).packed_array = src;
	}
	static void destroy(Variant &p_v) { Ref::unref(VariantInternal::payload(p_v).packed_array); }
};

/// An object id and pointer. Reference-counted objects (id bit 63) are kept
/// alive; the new reference is always taken before the old one is dropped.
struct VariantObjectStorage {
	static constexpr VariantPayloadKind KIND = VariantPayloadKind::OBJECT;
	_FORCE_INLINE_ static VariantObject &get(Variant &p_v) { return *std::launder(reinterpret_cast<VariantObject *>(VariantInternal::payload(p_v)._mem)); }
	_FORCE_INLINE_ static const VariantObject &get(const Variant &p_v) { return *std::launder(reinterpret_cast<const VariantObject *>(VariantInternal::payload(p_v)._mem)); }
	/// Takes the first reference of a fresh counted object.
	static void construct(Variant &p_v, const VariantObject &p_value) {
		VariantObject &slot = *new (VariantInternal::payload(p_v)._mem) VariantObject(p_value);
		if (slot.id.is_ref_counted() && !ObjectValue::init_ref(slot.obj)) {
			slot = VariantObject();
		}
	}
	static void assign_slot(VariantObject &p_slot, const VariantObject &p_src) {
		if (p_slot.id == p_src.id) {
			return;
		}
		const VariantObject old = p_slot;
		p_slot = p_src;
		if (p_slot.id.is_ref_counted() && !ObjectValue::reference(p_slot.obj)) {
			p_slot = VariantObject();
		}
		if (old.id.is_ref_counted() && ObjectValue::unreference(old.obj)) {
			ObjectValue::destroy(old.obj);
		}
	}
	static void release_slot(VariantObject &p_slot) {
		if (p_slot.id.is_ref_counted() && ObjectValue::unreference(p_slot.obj)) {
			ObjectValue::destroy(p_slot.obj);
		}
		p_slot = VariantObject();
	}
	static void copy(Variant &p_dst, const Variant &p_src) {
		new (VariantInternal::payload(p_dst)._mem) VariantObject();
		assign_slot(get(p_dst), get(p_src));
	}
	static void assign(Variant &p_dst, const Variant &p_src) { assign_slot(get(p_dst), get(p_src)); }
	static void destroy(Variant &p_v) { release_slot(get(p_v)); }
};

// ---------------------------------------------------------------------------
// The per-type rows: type number and payload policy.
// ---------------------------------------------------------------------------

/// Maps a `Variant::Type` back to the C++ type held.
template <Variant::Type E>
struct VariantTypeOf;

#define ORMEL_VARIANT_TYPE_OF(m_enum, m_type, m_name) \
	template <>                                       \
	struct VariantTypeOf<Variant::m_enum> {           \
		using type = m_type;                          \
	};
ORMEL_VARIANT_TYPES(ORMEL_VARIANT_TYPE_OF)
#undef ORMEL_VARIANT_TYPE_OF

using VariantTransform2DStorage = VariantPooledStorage<Transform2D, Variant::Pools::BucketSmall>;
using VariantAABBStorage = VariantPooledStorage<::AABB, Variant::Pools::BucketSmall>;
using VariantBasisStorage = VariantPooledStorage<Basis, Variant::Pools::BucketMedium>;
using VariantTransform3DStorage = VariantPooledStorage<Transform3D, Variant::Pools::BucketMedium>;
using VariantProjectionStorage = VariantPooledStorage<Projection, Variant::Pools::BucketLarge>;

#define ORMEL_VARIANT_TRAITS(m_type, m_enum, m_storage)              \
	template <>                                                      \
	struct VariantTraits<m_type> : m_storage {                       \
		using Type = m_type;                                         \
		static constexpr Variant::Type TYPE = Variant::m_enum;       \
	};

ORMEL_VARIANT_TRAITS(VariantNil, NIL, VariantNilStorage)
ORMEL_VARIANT_TRAITS(bool, BOOL, VariantInPlaceStorage<bool>)
ORMEL_VARIANT_TRAITS(int64_t, INT, VariantInPlaceStorage<int64_t>)
ORMEL_VARIANT_TRAITS(double, FLOAT, VariantInPlaceStorage<double>)
ORMEL_VARIANT_TRAITS(String, STRING, VariantInPlaceStorage<String>)
ORMEL_VARIANT_TRAITS(Vector2, VECTOR2, VariantInPlaceStorage<Vector2>)
ORMEL_VARIANT_TRAITS(Vector2i, VECTOR2I, VariantInPlaceStorage<Vector2i>)
ORMEL_VARIANT_TRAITS(Rect2, RECT2, VariantInPlaceStorage<Rect2>)
ORMEL_VARIANT_TRAITS(Rect2i, RECT2I, VariantInPlaceStorage<Rect2i>)
ORMEL_VARIANT_TRAITS(Vector3, VECTOR3, VariantInPlaceStorage<Vector3>)
ORMEL_VARIANT_TRAITS(Vector3i, VECTOR3I, VariantInPlaceStorage<Vector3i>)
ORMEL_VARIANT_TRAITS(Transform2D, TRANSFORM2D, VariantTransform2DStorage)
ORMEL_VARIANT_TRAITS(Vector4, VECTOR4, VariantInPlaceStorage<Vector4>)
ORMEL_VARIANT_TRAITS(Vector4i, VECTOR4I, VariantInPlaceStorage<Vector4i>)
ORMEL_VARIANT_TRAITS(Plane, PLANE, VariantInPlaceStorage<Plane>)
ORMEL_VARIANT_TRAITS(Quaternion, QUATERNION, VariantInPlaceStorage<Quaternion>)
ORMEL_VARIANT_TRAITS(::AABB, AABB, VariantAABBStorage)
ORMEL_VARIANT_TRAITS(Basis, BASIS, VariantBasisStorage)
ORMEL_VARIANT_TRAITS(Transform3D, TRANSFORM3D, VariantTransform3DStorage)
ORMEL_VARIANT_TRAITS(Projection, PROJECTION, VariantProjectionStorage)
ORMEL_VARIANT_TRAITS(Color, COLOR, VariantInPlaceStorage<Color>)
ORMEL_VARIANT_TRAITS(StringName, STRING_NAME, VariantInPlaceStorage<StringName>)
ORMEL_VARIANT_TRAITS(NodePath, NODE_PATH, VariantInPlaceStorage<NodePath>)
ORMEL_VARIANT_TRAITS(::RID, RID, VariantInPlaceStorage<::RID>)
ORMEL_VARIANT_TRAITS(VariantObject, OBJECT, VariantObjectStorage)
ORMEL_VARIANT_TRAITS(Callable, CALLABLE, VariantInPlaceStorage<Callable>)
ORMEL_VARIANT_TRAITS(Signal, SIGNAL, VariantInPlaceStorage<Signal>)
ORMEL_VARIANT_TRAITS(Dictionary, DICTIONARY, VariantInPlaceStorage<Dictionary>)
ORMEL_VARIANT_TRAITS(Array, ARRAY, VariantInPlaceStorage<Array>)
ORMEL_VARIANT_TRAITS(PackedByteArray, PACKED_BYTE_ARRAY, VariantPackedStorage<uint8_t>)
ORMEL_VARIANT_TRAITS(PackedInt32Array, PACKED_INT32_ARRAY, VariantPackedStorage<int32_t>)
ORMEL_VARIANT_TRAITS(PackedInt64Array, PACKED_INT64_ARRAY, VariantPackedStorage<int64_t>)
ORMEL_VARIANT_TRAITS(PackedFloat32Array, PACKED_FLOAT32_ARRAY, VariantPackedStorage<float>)
ORMEL_VARIANT_TRAITS(PackedFloat64Array, PACKED_FLOAT64_ARRAY, VariantPackedStorage<double>)
ORMEL_VARIANT_TRAITS(PackedStringArray, PACKED_STRING_ARRAY, VariantPackedStorage<String>)
ORMEL_VARIANT_TRAITS(PackedVector2Array, PACKED_VECTOR2_ARRAY, VariantPackedStorage<Vector2>)
ORMEL_VARIANT_TRAITS(PackedVector3Array, PACKED_VECTOR3_ARRAY, VariantPackedStorage<Vector3>)
ORMEL_VARIANT_TRAITS(PackedColorArray, PACKED_COLOR_ARRAY, VariantPackedStorage<Color>)
ORMEL_VARIANT_TRAITS(PackedVector4Array, PACKED_VECTOR4_ARRAY, VariantPackedStorage<Vector4>)
#undef ORMEL_VARIANT_TRAITS

/// Calls `p_fn.template operator()<T>()` with T the C++ type of `p_type`; a
/// type outside 0..38 calls it with `void`. The one switch over all types:
/// per-type operations are lambdas over `VariantTraits<T>`.
template <class F>
_FORCE_INLINE_ decltype(auto) variant_visit_type(Variant::Type p_type, F &&p_fn) {
	switch (p_type) {
#define ORMEL_VARIANT_VISIT(m_enum, m_type, m_name) \
	case Variant::m_enum:                           \
		return p_fn.template operator()<m_type>();
		ORMEL_VARIANT_TYPES(ORMEL_VARIANT_VISIT)
#undef ORMEL_VARIANT_VISIT
		default:
			return p_fn.template operator()<void>();
	}
}

/// The held value of `p_v` as `T` (the caller checked the type).
template <class T>
_FORCE_INLINE_ const auto &variant_get(const Variant &p_v) {
	return VariantTraits<T>::get(p_v);
}
