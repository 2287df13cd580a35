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
#include "core/templates/thread_cached_slot_pool.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>
#include <cstring>

struct IPAddress; // For the network address conversion (core/io/ip_address.h).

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
struct MethodInfo;
template <typename T>
class List;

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
	/// the payload. Each keeps a small per-thread cache of free slots in
	/// front of a shared list with its own spin lock.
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
		static ThreadCachedSlotPool<BucketSmall> _bucket_small;
		static ThreadCachedSlotPool<BucketMedium> _bucket_medium;
		static ThreadCachedSlotPool<BucketLarge> _bucket_large;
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

	// Network address (core/io/ip_address_variant.cpp): a byte, int32,
	// int64, float32 or float64 packed array of exactly four elements is the
	// IPv4 address of their low 8 bits; anything else is parsed from its text.
	operator IPAddress() const;

	/// An `ARRAY` value of a new untyped array holding one `PLANE` per plane.
	Variant(const Vector<Plane> &p_planes);
	/// An `ARRAY` value of a new untyped array of copies of the elements.
	Variant(const Vector<Variant> &p_values);

	// Vectors of handles, planes and values, read through `operator Array`
	// (so an `ARRAY` or any packed array; anything else gives an empty
	// vector). Elements that do not fit give a fixed fallback, never a report.

	/// An `ARRAY` value of a new untyped array holding one `RID` per handle.
	Variant(const Vector<::RID> &p_rids);
	/// An `RID` element as is; a live object element through its "get_rid"
	/// method when that call succeeds with an `RID`; anything else the empty RID.
	operator Vector<::RID>() const;
	/// A `PLANE` element as is; anything else the zero plane.
	operator Vector<Plane>() const;
	/// Copies of the elements (counted payloads are shared).
	operator Vector<Variant>() const;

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

	// Constructor registry (variant_construct.cpp). Every type has an ordered
	// list of constructors, filled once at start-up by
	// `register_constructors` and read-only afterwards, so any thread may read
	// it without a lock. A constructor is named by its type and its index in
	// that list; callers that cache one keep that pair.

	/// Builds a value from `Variant` arguments and reports through the call
	/// error. `Variant::construct` only calls it after matching the count and
	/// the argument types.
	typedef void (*GenericConstructor)(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
	/// Builds a value from arguments that hold exactly the declared types;
	/// no tests, no reports.
	typedef void (*ValidatedConstructor)(Variant *r_base, const Variant **p_args);
	/// Builds a bare value in uninitialised storage from bare arguments (a
	/// `Variant` for an argument declared as any value).
	typedef void (*PtrConstructor)(void *r_base, const void **p_args);

	/// Builds a value of `p_type` through the first constructor whose count
	/// matches and whose declared types accept the arguments. The caller sets
	/// `r_error` to `CALL_OK` first: some constructors leave it untouched on
	/// success. No match gives `CALL_ERROR_INVALID_METHOD` and leaves
	/// `r_base` as it was.
	static void construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	/// Number of constructors of `p_type` (0 for a bad type, with a report).
	static int get_constructor_count(Type p_type);
	/// The validated form of one constructor, or null (with a report).
	static ValidatedConstructor get_validated_constructor(Type p_type, int p_constructor);
	/// The pointer form of one constructor, or null (with a report).
	static PtrConstructor get_ptr_constructor(Type p_type, int p_constructor);
	/// The argument count of one constructor, or -1 (with a report).
	static int get_constructor_argument_count(Type p_type, int p_constructor);
	/// The declared type of one argument (`NIL` for any value), or
	/// `VARIANT_MAX` for a bad type or constructor (with a report). The
	/// argument index is not checked against the count.
	static Type get_constructor_argument_type(Type p_type, int p_constructor, int p_argument);
	/// The name of one argument, or the empty string (with a report).
	static String get_constructor_argument_name(Type p_type, int p_constructor, int p_argument);
	/// Appends one description per constructor of `p_type`, in index order.
	static void get_constructor_list(Type p_type, List<MethodInfo> *r_list);
	/// Fills the registry (once; later calls do nothing). Main thread, at
	/// start-up.
	static void register_constructors();
	/// Empties the registry (shut-down, and tests).
	static void unregister_constructors();

	// -----------------------------------------------------------------------
	// Global utility functions (`sin`, `lerp`, `randi_range`, `print`, ...):
	// one process-wide table by name, filled once at start-up by
	// `register_utility_functions` and read-only afterwards, so any thread
	// may read it without a lock. Each function has three call forms: the
	// generic one (arguments converted to the declared types, errors through
	// the call error), the validated one (arguments already of the declared
	// types) and the pointer one on plain values. Table and services:
	// variant_utility.cpp; bodies: variant_utility_<kind>.cpp.
	// -----------------------------------------------------------------------

	/// The group a utility function belongs to.
	enum UtilityFunctionType {
		UTILITY_FUNC_TYPE_MATH, ///< Pure math: may be folded at compile time.
		UTILITY_FUNC_TYPE_RANDOM, ///< Draws from the global random generator.
		UTILITY_FUNC_TYPE_GENERAL, ///< Everything else (printing, conversion, objects).
	};
	/// Generic form: converts the arguments, writes the result, reports
	/// through `r_error`. Callers have checked the argument count.
	typedef void (*UtilityFunction)(Variant *r_ret, const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	/// Validated form: every argument holds exactly its declared type (any
	/// value for `NIL`); the result is overwritten.
	typedef void (*ValidatedUtilityFunction)(Variant *r_ret, const Variant **p_args, int p_argcount);
	/// Pointer form on plain values: ints are `int64_t`, floats `double`,
	/// bools one byte, any value a `Variant`; the result is assigned to the
	/// initialised value at `r_ret` (nothing for a function without one).
	typedef void (*PTRUtilityFunction)(void *r_ret, const void **p_args, int p_argcount);

	/// Calls a utility function by name. Unknown name: `CALL_ERROR_NO_METHOD`;
	/// a fixed-argument function given another count: too few / too many with
	/// the expected count. Either way `r_ret` is left untouched.
	static void call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	/// True when a utility function of that name exists.
	static bool has_utility_function(const StringName &p_name);
	/// The validated form, or null for an unknown name.
	static ValidatedUtilityFunction get_validated_utility_function(const StringName &p_name);
	/// The pointer form, or null for an unknown name.
	static PTRUtilityFunction get_ptr_utility_function(const StringName &p_name);
	/// The group of the function; `UTILITY_FUNC_TYPE_MATH` for an unknown name.
	static UtilityFunctionType get_utility_function_type(const StringName &p_name);
	/// A description: name, return value, `METHOD_FLAG_VARARG` or the
	/// arguments with their registered names. Empty for an unknown name.
	static MethodInfo get_utility_function_info(const StringName &p_name);
	/// The number of fixed arguments (0 for vararg and unknown functions).
	static int get_utility_function_argument_count(const StringName &p_name);
	/// The declared type of one argument; `NIL` (any value) outside the
	/// arguments and for unknown functions.
	static Type get_utility_function_argument_type(const StringName &p_name, int p_arg);
	/// The registered name of one argument; empty outside the arguments.
	static String get_utility_function_argument_name(const StringName &p_name, int p_arg);
	/// True when the function returns a value.
	static bool has_utility_function_return_value(const StringName &p_name);
	/// The return type (`NIL` for any value and for no value).
	static Type get_utility_function_return_type(const StringName &p_name);
	/// True when the function takes any number of arguments.
	static bool is_utility_function_vararg(const StringName &p_name);
	/// The 32-bit signature hash extensions look functions up by (vararg
	/// flag, return flag and type, argument count and types); 0 with a report
	/// for an unknown name.
	static uint32_t get_utility_function_hash(const StringName &p_name);
	/// Appends every name in registration order.
	static void get_utility_function_list(List<StringName> *r_functions);
	/// The number of registered utility functions.
	static int get_utility_function_count();
	/// Fills the table (once; later calls do nothing). Main thread, start-up.
	static void register_utility_functions();
	/// Empties the table (shut-down, and tests).
	static void unregister_utility_functions();

	// -----------------------------------------------------------------------
	// Member access: named members ("x", "position", "r8"), indexed elements,
	// keyed entries, and the pointer destructors. The tables behind them are
	// filled once at start-up (`register_variant_tables`) and read-only after;
	// any thread may read them without a lock. Bodies: variant_setget*.cpp,
	// variant_destruct.cpp.
	// -----------------------------------------------------------------------

	/// Generic member write: checks and converts the value; `r_valid` tells.
	typedef void (*MemberSetter)(Variant *p_base, const Variant *p_value, bool &r_valid);
	/// Generic member read: makes `r_result` the member type and fills it.
	typedef void (*MemberGetter)(const Variant *p_base, Variant *r_result);
	/// Member write; the base holds the owner type and the value exactly the member type.
	typedef void (*ValidatedSetter)(Variant *p_base, const Variant *p_value);
	/// Member read into a result that already holds the member type.
	typedef void (*ValidatedGetter)(const Variant *p_base, Variant *r_result);
	/// Member write on raw values (no checks).
	typedef void (*PtrSetter)(void *p_base, const void *p_value);
	/// Member read on raw values (no checks).
	typedef void (*PtrGetter)(const void *p_base, void *r_result);

	typedef void (*IndexedSetter)(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob);
	typedef void (*IndexedGetter)(const Variant *p_base, int64_t p_index, Variant *r_result, bool *r_oob);
	typedef void (*ValidatedIndexedSetter)(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob);
	typedef IndexedGetter ValidatedIndexedGetter;
	typedef void (*PtrIndexedSetter)(void *p_base, int64_t p_index, const void *p_value);
	typedef void (*PtrIndexedGetter)(const void *p_base, int64_t p_index, void *r_result);
	typedef uint64_t (*IndexedSizeGetter)(const Variant *p_base);

	typedef void (*ValidatedKeyedSetter)(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid);
	typedef void (*ValidatedKeyedGetter)(const Variant *p_base, const Variant *p_key, Variant *r_result, bool *r_valid);
	typedef bool (*ValidatedKeyedChecker)(const Variant *p_base, const Variant *p_key, bool *r_valid);
	typedef void (*PtrKeyedSetter)(void *p_base, const void *p_key, const void *p_value);
	typedef void (*PtrKeyedGetter)(const void *p_base, const void *p_key, void *r_result);
	typedef uint32_t (*PtrKeyedChecker)(const void *p_base, const void *p_key);

	/// Releases what a raw value of one type refers to (not its own storage).
	typedef void (*PtrDestructor)(void *p_base);

	struct MemberEntry;
	struct IndexedAccessInfo;
	struct KeyedAccessInfo;

	// Named members.

	/// True when `p_type` has a member of that (interned) name.
	static bool has_member(Type p_type, const StringName &p_member);
	/// The member's type; NIL for an unknown member, VARIANT_MAX for a bad type.
	static Type get_member_type(Type p_type, const StringName &p_member);
	/// The member names of a type, in table order (empty for a bad type).
	static Vector<StringName> get_member_list(Type p_type);
	/// Number of members of a type (0 for a bad type).
	static int get_member_count(Type p_type);
	static ValidatedSetter get_member_validated_setter(Type p_type, const StringName &p_member);
	static ValidatedGetter get_member_validated_getter(Type p_type, const StringName &p_member);
	static PtrSetter get_member_ptr_setter(Type p_type, const StringName &p_member);
	static PtrGetter get_member_ptr_getter(Type p_type, const StringName &p_member);
	/// Writes a built-in member, an object property or a dictionary entry by name.
	void set_named(const StringName &p_member, const Variant &p_value, bool &r_valid);
	/// Reads a built-in member, an object property, a dictionary entry or a
	/// built-in method (as a bound callable) by name.
	Variant get_named(const StringName &p_member, bool &r_valid) const;

	// Indexed elements.

	static bool has_indexing(Type p_type);
	/// Type of the value an index yields (NIL: any).
	static Type get_indexed_element_type(Type p_type);
	/// Property usage flags of an element.
	static uint32_t get_indexed_element_usage(Type p_type);
	static ValidatedIndexedSetter get_member_validated_indexed_setter(Type p_type);
	static ValidatedIndexedGetter get_member_validated_indexed_getter(Type p_type);
	static PtrIndexedSetter get_member_ptr_indexed_setter(Type p_type);
	static PtrIndexedGetter get_member_ptr_indexed_getter(Type p_type);
	void set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob);
	Variant get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const;
	/// Number of indexable elements (0 for a type without indexing).
	uint64_t get_indexed_size() const;

	// Keyed entries (Dictionary, Object).

	static bool is_keyed(Type p_type);
	static ValidatedKeyedSetter get_member_validated_keyed_setter(Type p_type);
	static ValidatedKeyedGetter get_member_validated_keyed_getter(Type p_type);
	static ValidatedKeyedChecker get_member_validated_keyed_checker(Type p_type);
	static PtrKeyedSetter get_member_ptr_keyed_setter(Type p_type);
	static PtrKeyedGetter get_member_ptr_keyed_getter(Type p_type);
	static PtrKeyedChecker get_member_ptr_keyed_checker(Type p_type);
	void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	Variant get_keyed(const Variant &p_key, bool &r_valid) const;
	bool has_key(const Variant &p_key, bool &r_valid) const;

	/// Writes a member through a `Variant` index: keyed for Dictionary and
	/// Object, named for a String/StringName index, indexed for a number.
	void set(const Variant &p_index, const Variant &p_value, bool *r_valid = nullptr);
	/// Reads a member through a `Variant` index (same dispatch as `set`).
	Variant get(const Variant &p_index, bool *r_valid = nullptr) const;

	/// The pointer destructor of a type; null when raw values own nothing.
	static PtrDestructor get_ptr_destructor(Type p_type);

	// Operator table (variant_op.cpp, variant_op_*.gen.cpp). `evaluate` is
	// declared with the other operator services above.

	/// Generic evaluator: reads both values, writes the result (which may be
	/// one of the operands) and the validity flag.
	using OperatorEvaluator = void (*)(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid);
	/// Validated evaluator: operands of exactly the slot's types; the result
	/// already holds the slot's result type and is written in place.
	using ValidatedOperatorEvaluator = void (*)(const Variant *p_left, const Variant *p_right, Variant *r_result);
	/// Pointer evaluator on raw values (the extension interface's layout).
	using PtrOperatorEvaluator = void (*)(const void *p_left, const void *p_right, void *r_result);

	/// The slot's result type; `NIL` for an undefined combination.
	static Type get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b);
	/// The slot's validated evaluator, null for an undefined combination.
	static ValidatedOperatorEvaluator get_validated_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	/// The slot's pointer evaluator, null for an undefined combination.
	static PtrOperatorEvaluator get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	/// The operator's display name ("==", "unary-", "in", ...).
	static String get_operator_name(Operator p_op);
	/// Clears and fills the operator table. Start-up only, main thread.
	static void register_operators();
	/// Empties the operator table (every slot undefined again).
	static void unregister_operators();

	// -----------------------------------------------------------------------
	// Built-in methods of the value types (`Vector2.angle`, `Color.to_html`):
	// a per-type registry filled once at start-up (`register_builtin_methods`)
	// and read-only afterwards, so any thread may read it without a lock.
	// Every method has three call forms: the generic one on `Variant`
	// arguments (defaults and conversions applied), the validated one on
	// arguments of exactly the declared types, and the pointer one on plain
	// values. Bodies: variant_call*.cpp, variant_call_table_*.gen.cpp.
	// -----------------------------------------------------------------------

	/// Validated form: the base and the arguments hold exactly the declared
	/// types; the result already holds the return type (any value for a
	/// method that returns any value) and is written in place.
	typedef void (*ValidatedBuiltInMethod)(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret);
	/// Pointer form on plain values (the extension interface's layout): the
	/// base, each argument and the result are addresses of plain values.
	typedef void (*PtrBuiltInMethod)(void *p_base, const void **p_args, void *r_ret, int p_argcount);

	/// Calls the method `p_method` on this value: an object's own method for
	/// an `OBJECT`, else the built-in method of the value's type. Missing
	/// trailing arguments come from the method's defaults; too few for them
	/// give `CALL_ERROR_TOO_FEW_ARGS`, an unknown name `CALL_ERROR_NO_METHOD`
	/// (the result is then left as it was).
	void callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
	/// As `callp` on a value that must not change: a built-in method that is
	/// not const gives `CALL_ERROR_NOT_CONST`, an object's `call_const` runs.
	void call_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
	/// Calls a static built-in method of `p_type` (no value needed); a method
	/// that is not static gives `CALL_ERROR_NULL_INSTANCE`. The caller
	/// passes a type in 0..38.
	static void call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);
	/// True when `p_type` has a built-in method of that name.
	static bool has_builtin_method(Type p_type, const StringName &p_method);
	/// The validated form of a method, or null.
	static ValidatedBuiltInMethod get_validated_builtin_method(Type p_type, const StringName &p_method);
	/// The pointer form of a method, or null.
	static PtrBuiltInMethod get_ptr_builtin_method(Type p_type, const StringName &p_method);
	/// The number of declared (fixed) arguments; 0 with a report when unknown.
	static int get_builtin_method_argument_count(Type p_type, const StringName &p_method);
	/// The declared type of one argument (`NIL`: any value); `NIL` with a
	/// report for an unknown method or an index outside the arguments.
	static Type get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument);
	/// Introspection name of one argument: "arg" and the 1-based position.
	static String get_builtin_method_argument_name(Type p_type, const StringName &p_method, int p_argument);
	/// The default values of the last arguments, in argument order.
	static Vector<Variant> get_builtin_method_default_arguments(Type p_type, const StringName &p_method);
	/// True when the method returns a value.
	static bool has_builtin_method_return_value(Type p_type, const StringName &p_method);
	/// The return type (`NIL` for any value or none).
	static Type get_builtin_method_return_type(Type p_type, const StringName &p_method);
	/// True when the method leaves its receiver unchanged.
	static bool is_builtin_method_const(Type p_type, const StringName &p_method);
	/// True when the method takes no receiver.
	static bool is_builtin_method_static(Type p_type, const StringName &p_method);
	/// True when the method takes any number of arguments after its fixed ones.
	static bool is_builtin_method_vararg(Type p_type, const StringName &p_method);
	/// The 32-bit signature hash extensions look methods up by (flags,
	/// return type, argument types; not the name); 0 when unknown.
	static uint32_t get_builtin_method_hash(Type p_type, const StringName &p_method);
	/// Appends the method names of `p_type` in registration order.
	static void get_builtin_method_list(Type p_type, List<StringName> *p_list);
	/// The number of built-in methods of `p_type`.
	static int get_builtin_method_count(Type p_type);
	/// Fills the registry (once; later calls do nothing). Main thread, at start-up.
	static void register_builtin_methods();
	/// Empties the registry (shut-down, and tests).
	static void unregister_builtin_methods();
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

/// Lexicographic order of two arrays, the body of `Array::operator<` and of
/// the operator table's Array "<": elements of different types by type
/// number, else by the table's `OP_LESS` each way; a common prefix orders the
/// shorter array first. Nested arrays more than 100 levels deep (a cycle)
/// report "Max recursion reached" and the answer is "not less".
bool array_less(const Array &p_a, const Array &p_b);

static_assert(sizeof(Variant) == 24, "Variant must stay 24 bytes: the type, then a 16-byte payload.");
