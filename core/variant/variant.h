#pragma once

// The engine's dynamic value. Every value that crosses between engine code,
// scripts and extensions travels as a `Variant`: 24 bytes, a 32-bit type tag
// and a 16-byte payload. Small values live in the payload; the large matrices
// live in pooled slots; strings, names, paths, containers and packed arrays
// are shared through their reference counts.
//
// Which type lives where, and how it is created, copied, assigned and
// released, is decided in one place: `VariantTraits<T>` (variant_traits.h).
// Everything in this class is built from those rules.

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object_fwd.h"
#include "core/object/object_id.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/paged_allocator.h"
#include "core/templates/rid.h"
#include "core/templates/safe_refcount.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>
#include <cstring>

/// The rows of the type table: enumerator, C++ type held, display name. The
/// order is the type numbering (0..38) and must never change: tables indexed
/// by type, files and extensions use these numbers.
#define ORMEL_VARIANT_TYPES(X)                                        \
	X(NIL, VariantNil, "Nil")                                         \
	X(BOOL, bool, "bool")                                             \
	X(INT, int64_t, "int")                                            \
	X(FLOAT, double, "float")                                         \
	X(STRING, String, "String")                                       \
	X(VECTOR2, Vector2, "Vector2")                                    \
	X(VECTOR2I, Vector2i, "Vector2i")                                 \
	X(RECT2, Rect2, "Rect2")                                          \
	X(RECT2I, Rect2i, "Rect2i")                                       \
	X(VECTOR3, Vector3, "Vector3")                                    \
	X(VECTOR3I, Vector3i, "Vector3i")                                 \
	X(TRANSFORM2D, Transform2D, "Transform2D")                        \
	X(VECTOR4, Vector4, "Vector4")                                    \
	X(VECTOR4I, Vector4i, "Vector4i")                                 \
	X(PLANE, Plane, "Plane")                                          \
	X(QUATERNION, Quaternion, "Quaternion")                           \
	X(AABB, ::AABB, "AABB")                                           \
	X(BASIS, Basis, "Basis")                                          \
	X(TRANSFORM3D, Transform3D, "Transform3D")                        \
	X(PROJECTION, Projection, "Projection")                           \
	X(COLOR, Color, "Color")                                          \
	X(STRING_NAME, StringName, "StringName")                          \
	X(NODE_PATH, NodePath, "NodePath")                                \
	X(RID, ::RID, "RID")                                              \
	X(OBJECT, VariantObject, "Object")                                \
	X(CALLABLE, Callable, "Callable")                                 \
	X(SIGNAL, Signal, "Signal")                                       \
	X(DICTIONARY, Dictionary, "Dictionary")                           \
	X(ARRAY, Array, "Array")                                          \
	X(PACKED_BYTE_ARRAY, PackedByteArray, "PackedByteArray")          \
	X(PACKED_INT32_ARRAY, PackedInt32Array, "PackedInt32Array")       \
	X(PACKED_INT64_ARRAY, PackedInt64Array, "PackedInt64Array")       \
	X(PACKED_FLOAT32_ARRAY, PackedFloat32Array, "PackedFloat32Array") \
	X(PACKED_FLOAT64_ARRAY, PackedFloat64Array, "PackedFloat64Array") \
	X(PACKED_STRING_ARRAY, PackedStringArray, "PackedStringArray")    \
	X(PACKED_VECTOR2_ARRAY, PackedVector2Array, "PackedVector2Array") \
	X(PACKED_VECTOR3_ARRAY, PackedVector3Array, "PackedVector3Array") \
	X(PACKED_COLOR_ARRAY, PackedColorArray, "PackedColorArray")       \
	X(PACKED_VECTOR4_ARRAY, PackedVector4Array, "PackedVector4Array")

/// The C++ stand-in for the `NIL` type in type-driven code (no value).
struct VariantNil {};

/// The `OBJECT` payload: the object's id, then its raw pointer. (0, null) is
/// the null object. Bit 63 of the id marks a reference-counted object, whose
/// pointer the holder keeps alive; other objects may be freed under it.
struct VariantObject {
	ObjectID id;
	Object *obj = nullptr;
};

template <class T>
struct VariantTraits;
struct VariantInternal;

/// The dynamic value. Not synchronised: one `Variant` must not be written by
/// two threads, or read while written, without outside serialisation. Copies
/// made on different threads are safe (all shared counts are atomic).
class Variant {
public:
	/// The 39 value types, numbered as stored.
	enum Type : int32_t {
#define ORMEL_VARIANT_ENUM(m_enum, m_type, m_name) m_enum,
		ORMEL_VARIANT_TYPES(ORMEL_VARIANT_ENUM)
#undef ORMEL_VARIANT_ENUM
				VARIANT_MAX
	};

	/// The 25 operators of the operator table, numbered as stored.
	enum Operator : int32_t {
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		OP_ADD,
		OP_SUBTRACT,
		OP_MULTIPLY,
		OP_DIVIDE,
		OP_NEGATE,
		OP_POSITIVE,
		OP_MODULE,
		OP_POWER,
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_NEGATE,
		OP_AND,
		OP_OR,
		OP_XOR,
		OP_NOT,
		OP_IN,
		OP_MAX
	};

	/// The three shared pools of slots for the matrices that do not fit in
	/// the payload. Each has its own spin lock.
	struct Pools {
		/// 24-byte slots: `Transform2D`, `AABB`.
		struct BucketSmall {
			alignas(8) uint8_t bytes[24];
		};
		/// 48-byte slots: `Basis` (36 bytes used), `Transform3D`.
		struct BucketMedium {
			alignas(8) uint8_t bytes[48];
		};
		/// 64-byte slots: `Projection`.
		struct BucketLarge {
			alignas(8) uint8_t bytes[64];
		};
		static PagedAllocator<BucketSmall, true> _bucket_small;
		static PagedAllocator<BucketMedium, true> _bucket_medium;
		static PagedAllocator<BucketLarge, true> _bucket_large;
	};

	/// The polymorphic base of packed-array holders; its virtual destructor
	/// pair (destroy only, destroy and free) is its whole interface.
	class PackedArrayRefBase {
	public:
		SafeRefCount refcount;
		virtual ~PackedArrayRefBase() = default;
	};

	/// The counted heap holder of a packed array. Copies of a `Variant`
	/// share one holder; the vector inside is copy-on-write, so a packed
	/// array taken out is an independent value.
	template <class T>
	class PackedArrayRef : public PackedArrayRefBase {
	public:
		Vector<T> array;

		explicit PackedArrayRef(const Vector<T> &p_from) :
				array(p_from) { refcount.init(1); }

		/// A new holder (count 1) sharing `p_from`'s buffer.
		static PackedArrayRef *create(const Vector<T> &p_from = Vector<T>()) {
			void *mem = Memory::alloc_static(sizeof(PackedArrayRef));
			return new (mem) PackedArrayRef(p_from);
		}
		/// Drops one reference; destroys and frees the holder at zero.
		static void unref(PackedArrayRefBase *p_ref) {
			if (p_ref->refcount.unref()) {
				p_ref->~PackedArrayRefBase();
				Memory::free_static(p_ref);
			}
		}
	};

private:
	template <class T>
	friend struct VariantTraits;
	friend struct VariantInternal;

	Type type = NIL;
	union Payload {
		bool _bool;
		int64_t _int;
		double _float;
		void *_ptr;
		PackedArrayRefBase *packed_array;
		uint64_t _words[2];
		alignas(8) uint8_t _mem[16];
	} _data;

	/// True for the types whose payload owns something (the release set).
	static constexpr bool needs_release[VARIANT_MAX] = {
		false, false, false, false, true, false, false, false, false, false, false, true, false,
		false, false, false, true, true, true, true, false, true, true, false, true, true, true,
		true, true, true, true, true, true, true, true, true, true, true, true
	};

	/// Assignment when either side owns its payload.
	Variant &_assign_owning(const Variant &p_other);
	/// Releases the payload by type; leaves `type` to the caller.
	void release_value();
	/// Makes this a copy of `p_other` (no self-reference guard).
	void reference(const Variant &p_other);
	/// Plain 24-byte copy for the types that own nothing.
	_FORCE_INLINE_ void _copy_plain(const Variant &p_other) {
		// One 24-byte block copy (type word included): piecewise stores of
		// different widths stall the next whole-record load.
		std::memcpy(static_cast<void *>(this), static_cast<const void *>(&p_other), sizeof(Variant));
	}
	_FORCE_INLINE_ void _clear_payload() {
		_data._words[0] = 0;
		_data._words[1] = 0;
	}

	/// Replaces an `OBJECT` payload, taking the new reference before dropping
	/// the old one.
	void assign_object_slot(const VariantObject &p_src);
	/// Drops an `OBJECT` payload (unreferencing a counted object) and zeroes it.
	void release_object_slot();

	template <class T>
	void _construct(const T &p_value);

public:
	/// The display name of a type ("" outside 0..38).
	static String get_type_name(Type p_type);
	/// True for `OBJECT`, `DICTIONARY` and `ARRAY`: copies alias one object.
	static bool is_shared_by_reference(Type p_type);
	/// True when values of this type own a payload that must be released.
	static bool type_needs_release(Type p_type) { return p_type >= 0 && p_type < VARIANT_MAX && needs_release[p_type]; }

	/// The value's type.
	_FORCE_INLINE_ Type get_type() const { return type; }
	/// True for `NIL`.
	_FORCE_INLINE_ bool is_null() const { return type == NIL; }
	/// Resets the value to its type's zero value, keeping the type.
	void zero();
	/// Releases the payload and becomes `NIL`.
	void clear() {
		if (needs_release[type]) {
			release_value();
		}
		type = NIL;
	}

	// Construction: one constructor per held type.

	/// `NIL`.
	_FORCE_INLINE_ Variant() { _clear_payload(); }
	_FORCE_INLINE_ Variant(const Variant &p_other) {
		if (!needs_release[p_other.type]) {
			_copy_plain(p_other);
		} else {
			_clear_payload();
			reference(p_other);
		}
	}
	_FORCE_INLINE_ Variant(Variant &&p_other) noexcept {
		_copy_plain(p_other);
		p_other.type = NIL;
	}
	_FORCE_INLINE_ ~Variant() {
		if (needs_release[type]) {
			release_value();
		}
	}
	_FORCE_INLINE_ Variant &operator=(const Variant &p_other) {
		// Values that own nothing are overwritten with a plain store (this
		// is also right for self-assignment).
		if (!needs_release[type] && !needs_release[p_other.type]) {
			_copy_plain(p_other);
			return *this;
		}
		return _assign_owning(p_other);
	}
	Variant &operator=(Variant &&p_other) noexcept;

	Variant(bool p_bool);
	Variant(signed char p_int);
	Variant(unsigned char p_int);
	Variant(short p_int);
	Variant(unsigned short p_int);
	Variant(int p_int);
	Variant(unsigned int p_int);
	Variant(long p_int);
	Variant(unsigned long p_int);
	Variant(long long p_int);
	Variant(unsigned long long p_int);
	Variant(float p_float);
	Variant(double p_float);
	/// Latin-1 text, one code point per byte, up to the NUL.
	Variant(const char *p_cstr);
	/// UTF-32 text up to the NUL.
	Variant(const char32_t *p_str);
	Variant(const String &p_string);
	Variant(const StringName &p_name);
	Variant(const NodePath &p_path);
	Variant(const Vector2 &p_value);
	Variant(const Vector2i &p_value);
	Variant(const Rect2 &p_value);
	Variant(const Rect2i &p_value);
	Variant(const Vector3 &p_value);
	Variant(const Vector3i &p_value);
	Variant(const Transform2D &p_value);
	Variant(const Vector4 &p_value);
	Variant(const Vector4i &p_value);
	Variant(const Plane &p_value);
	Variant(const Quaternion &p_value);
	Variant(const ::AABB &p_value);
	Variant(const Basis &p_value);
	Variant(const Transform3D &p_value);
	Variant(const Projection &p_value);
	Variant(const Color &p_value);
	Variant(const ::RID &p_rid);
	/// An object value: the object's id and pointer; a reference-counted
	/// object gets its first reference (`init_ref`), and a refusal leaves the
	/// null object.
	Variant(const Object *p_object);
	Variant(const Callable &p_callable);
	Variant(const Signal &p_signal);
	Variant(const Dictionary &p_dictionary);
	Variant(const Array &p_array);
	Variant(const PackedByteArray &p_array);
	Variant(const PackedInt32Array &p_array);
	Variant(const PackedInt64Array &p_array);
	Variant(const PackedFloat32Array &p_array);
	Variant(const PackedFloat64Array &p_array);
	Variant(const PackedStringArray &p_array);
	Variant(const PackedVector2Array &p_array);
	Variant(const PackedVector3Array &p_array);
	Variant(const PackedColorArray &p_array);
	Variant(const PackedVector4Array &p_array);
	/// A `PACKED_STRING_ARRAY` of the names' texts.
	Variant(const Vector<StringName> &p_names);

	// Conversions out. They never fail and never report: a source a
	// conversion does not accept gives the target type's default. Floats
	// read as integers truncate toward zero; NaN gives 0 and values out of
	// the target's range saturate (before any narrowing to the low bits).

	/// The truth of the value: the negation of `is_zero`.
	bool booleanize() const { return !is_zero(); }
	operator bool() const { return !is_zero(); }
	operator signed char() const;
	operator unsigned char() const;
	operator short() const;
	operator unsigned short() const;
	operator int() const;
	operator unsigned int() const;
	operator long() const;
	operator unsigned long() const;
	operator long long() const;
	operator unsigned long long() const;
	operator float() const;
	operator double() const;
	operator ObjectID() const;
	operator StringName() const;
	operator NodePath() const;
	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Transform2D() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator Quaternion() const;
	operator ::AABB() const;
	operator Basis() const;
	operator Transform3D() const;
	operator Projection() const;
	/// `COLOR` as is; `INT` as 0xRRGGBBAA; `STRING` as an HTML colour code
	/// (else reported as an invalid name); anything else opaque black.
	operator Color() const;
	operator ::RID() const;
	/// The stored object pointer (not validated; see `get_validated_object`).
	operator Object *() const;
	operator Dictionary() const;
	/// An `ARRAY` shares its array; a packed array gives a new untyped array
	/// of its elements in order; anything else a new empty array.
	operator Array() const;
	/// A `CALLABLE` gives a copy; anything else the null callable.
	operator Callable() const;
	/// A `SIGNAL` gives a copy; anything else the null signal.
	operator Signal() const;

	// Packed-array conversions: the same packed type shares its buffer, an
	// `ARRAY` is converted element by element (each element as the element
	// type's conversion reads it), anything else gives an empty array.
	// `PackedStringArray` also takes any other packed array, element texts.

	operator PackedByteArray() const;
	operator PackedInt32Array() const;
	operator PackedInt64Array() const;
	operator PackedFloat32Array() const;
	operator PackedFloat64Array() const;
	operator PackedStringArray() const;
	operator PackedVector2Array() const;
	operator PackedVector3Array() const;
	operator PackedColorArray() const;
	operator PackedVector4Array() const;

	/// An `ARRAY` value of a new untyped array holding one `PLANE` per plane.
	Variant(const Vector<Plane> &p_planes);
	/// An `ARRAY` value of a new untyped array of copies of the elements.
	Variant(const Vector<Variant> &p_values);

	// Text form (variant_stringify.cpp).

	/// The display text of the value, for people, not for reading back.
	/// `p_recursion_count` counts the containers above this value; arrays
	/// and dictionaries deeper than 100 levels report and print as "[...]"
	/// and "{ ... }", so a container that holds itself prints in finite time.
	String stringify(int p_recursion_count = 0) const;
	/// `stringify(0)`.
	operator String() const;
	/// The text of `p_value` as an element of a container: a `STRING` in
	/// double quotes with C escapes, a `STRING_NAME` the same after "&", a
	/// `NODE_PATH` after "^", anything else as `stringify`.
	static String stringify_quoted(const Variant &p_value, int p_recursion_count);

	// Operators, ordering and inequality.

	/// Applies `p_op` to the two values. The result and validity come from
	/// the operator table; a pair the table has no entry for sets `r_valid`
	/// false and `r_ret` to `NIL`.
	static void evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid);
	/// Different types are always unequal; same types compare with "!=";
	/// a pair without an evaluator is not unequal.
	bool operator!=(const Variant &p_other) const;
	/// The general element order: lower type number first, then "<" of the
	/// same type; a pair "<" does not apply to is not less.
	static bool less_general(const Variant &p_a, const Variant &p_b);

	// Type lookup and the object check (variant_type_lookup.cpp).

	/// The type whose display name is exactly `p_name`; `VARIANT_MAX` when
	/// none is. Thread-safe; the map is built once on first use.
	static Type find_type_by_name(const String &p_name);
	/// The live object of an `OBJECT` value, or null. `r_previously_freed`
	/// tells a freed object (non-zero id not found) from a null one.
	Object *get_validated_object_with_freed_flag(bool &r_previously_freed) const;

	/// The object of an `OBJECT` value if it is still alive, else null.
	Object *get_validated_object() const;
	/// True when the value equals its type's default value.
	bool is_zero() const;
	/// True when a value of type `p_from` may be given where `p_to` is wanted
	/// (permissive: strings convert to numbers).
	static bool can_convert(Type p_from, Type p_to);
	/// As `can_convert`, without the conversions that parse text.
	static bool can_convert_strict(Type p_from, Type p_to);

	// Hashing and the equality that goes with it: values `equals_for_hash`
	// calls equal hash alike, and a `String` hashes like a `StringName` of
	// the same text. Floats hash with -0.0 as 0.0 and every NaN alike.

	/// The 32-bit hash; `p_depth` counts the container levels above this
	/// value (containers past 100 levels report and hash as 0).
	uint32_t recursive_hash(int p_depth) const;
	/// `recursive_hash(0)`.
	uint32_t hash() const { return recursive_hash(0); }
	/// Same type and same value, where NaN components of vectors and matrices
	/// always match and NaN floats match only with `p_semantic`.
	bool equals_for_hash(const Variant &p_other, int p_recursion_count, bool p_semantic) const;
	/// `equals_for_hash` under its older name.
	bool hash_compare(const Variant &p_other, int p_recursion_count = 0, bool p_semantic = true) const {
		return equals_for_hash(p_other, p_recursion_count, p_semantic);
	}
};

/// Hash-map hasher for `Variant` keys.
struct VariantHasher {
	static _FORCE_INLINE_ uint32_t hash(const Variant &p_variant) { return p_variant.recursive_hash(0); }
};

/// Hash-map key equality: `equals_for_hash` with NaN matching NaN.
struct VariantHashEqual {
	static _FORCE_INLINE_ bool compare(const Variant &p_a, const Variant &p_b) { return p_a.equals_for_hash(p_b, 0, true); }
};
/// The default comparator for `Variant` keys.
using VariantComparator = VariantHashEqual;

/// As `VariantHashEqual`, and a `STRING` equals a `STRING_NAME` of the same
/// text (the empty name equals exactly the empty string). Dictionary keys.
struct VariantStringLikeEqual {
	static bool compare(const Variant &p_a, const Variant &p_b);
};

/// The order of dictionary keys for writers that sort them: texts (`String`
/// and `StringName` alike) by code point, texts against other types by type
/// number, everything else by `Variant::less_general`.
struct VariantKeyOrder {
	static bool compare(const Variant &p_a, const Variant &p_b);
	bool operator()(const Variant &p_a, const Variant &p_b) const { return compare(p_a, p_b); }
};

/// Lexicographic order of two arrays by `Variant::less_general`; a common
/// prefix orders the shorter array first. (The body of `Array::operator<`.)
bool array_less(const Array &p_a, const Array &p_b);

static_assert(sizeof(Variant) == 24, "Variant must stay 24 bytes: the type, then a 16-byte payload.");
