#pragma once

// The rules of the constructor table: how each constructor computes its
// value from arguments of the declared types. The common rules are the
// overloads of `ctor_build` (one per base type and argument list); the kinds
// whose generic form tests its arguments itself are the rule classes at the
// end. The slot template (variant_construct_slot.h) wraps every rule into
// the generic, validated and pointer forms.

#include "core/math/math_funcs.h"
#include "core/variant/variant_construct_math.h"
#include "core/variant/variant_construct_slot.h"

/// Selects the overload of `ctor_build` by the type built.
template <class T>
struct CtorTag {};

// Defaults and copies. -------------------------------------------------------

template <class T>
_FORCE_INLINE_ T ctor_build(CtorTag<T>) { return T(); }
template <class T>
_FORCE_INLINE_ T ctor_build(CtorTag<T>, const T &p_from) { return p_from; }

// Scalars. --------------------------------------------------------------------

_FORCE_INLINE_ bool ctor_build(CtorTag<bool>, int64_t p_from) { return p_from != 0; }
// A NaN is not equal to 0.0, so it reads as true.
_FORCE_INLINE_ bool ctor_build(CtorTag<bool>, double p_from) { return p_from != 0.0; }
// Truncation toward zero; NaN gives 0 and out-of-range values saturate.
_FORCE_INLINE_ int64_t ctor_build(CtorTag<int64_t>, double p_from) { return Math::to_int64(p_from); }
_FORCE_INLINE_ int64_t ctor_build(CtorTag<int64_t>, bool p_from) { return p_from ? 1 : 0; }
_FORCE_INLINE_ int64_t ctor_build(CtorTag<int64_t>, const String &p_from) { return p_from.to_int(); }
_FORCE_INLINE_ double ctor_build(CtorTag<double>, int64_t p_from) { return double(p_from); }
_FORCE_INLINE_ double ctor_build(CtorTag<double>, bool p_from) { return p_from ? 1.0 : 0.0; }
_FORCE_INLINE_ double ctor_build(CtorTag<double>, const String &p_from) { return p_from.to_float(); }

// Texts, names and paths. -------------------------------------------------------

inline String ctor_build(CtorTag<String>, const StringName &p_from) { return String(p_from); }
inline String ctor_build(CtorTag<String>, const NodePath &p_from) { return String(p_from); }
inline StringName ctor_build(CtorTag<StringName>, const String &p_from) { return StringName(p_from); }
inline NodePath ctor_build(CtorTag<NodePath>, const String &p_from) { return NodePath(p_from); }

// Vectors and rectangles: float arguments round to 32 bits; int arguments
// keep their low 32 bits; float components truncate toward zero into ints.

_FORCE_INLINE_ int32_t ctor_low32(int64_t p_value) { return static_cast<int32_t>(p_value); }

_FORCE_INLINE_ Vector2 ctor_build(CtorTag<Vector2>, const Vector2i &p_from) { return Vector2(p_from); }
_FORCE_INLINE_ Vector2i ctor_build(CtorTag<Vector2i>, const Vector2 &p_from) { return Vector2i(p_from); }
_FORCE_INLINE_ Vector2 ctor_build(CtorTag<Vector2>, double p_x, double p_y) { return Vector2(float(p_x), float(p_y)); }
_FORCE_INLINE_ Vector2i ctor_build(CtorTag<Vector2i>, int64_t p_x, int64_t p_y) { return Vector2i(ctor_low32(p_x), ctor_low32(p_y)); }

_FORCE_INLINE_ Vector3 ctor_build(CtorTag<Vector3>, const Vector3i &p_from) { return Vector3(p_from); }
_FORCE_INLINE_ Vector3i ctor_build(CtorTag<Vector3i>, const Vector3 &p_from) { return Vector3i(p_from); }
_FORCE_INLINE_ Vector3 ctor_build(CtorTag<Vector3>, double p_x, double p_y, double p_z) { return Vector3(float(p_x), float(p_y), float(p_z)); }
_FORCE_INLINE_ Vector3i ctor_build(CtorTag<Vector3i>, int64_t p_x, int64_t p_y, int64_t p_z) {
	return Vector3i(ctor_low32(p_x), ctor_low32(p_y), ctor_low32(p_z));
}

_FORCE_INLINE_ Vector4 ctor_build(CtorTag<Vector4>, const Vector4i &p_from) { return Vector4(p_from); }
_FORCE_INLINE_ Vector4i ctor_build(CtorTag<Vector4i>, const Vector4 &p_from) { return Vector4i(p_from); }
_FORCE_INLINE_ Vector4 ctor_build(CtorTag<Vector4>, double p_x, double p_y, double p_z, double p_w) {
	return Vector4(float(p_x), float(p_y), float(p_z), float(p_w));
}
_FORCE_INLINE_ Vector4i ctor_build(CtorTag<Vector4i>, int64_t p_x, int64_t p_y, int64_t p_z, int64_t p_w) {
	return Vector4i(ctor_low32(p_x), ctor_low32(p_y), ctor_low32(p_z), ctor_low32(p_w));
}

_FORCE_INLINE_ Rect2 ctor_build(CtorTag<Rect2>, const Rect2i &p_from) { return Rect2(p_from); }
_FORCE_INLINE_ Rect2i ctor_build(CtorTag<Rect2i>, const Rect2 &p_from) { return Rect2i(Vector2i(p_from.position), Vector2i(p_from.size)); }
_FORCE_INLINE_ Rect2 ctor_build(CtorTag<Rect2>, const Vector2 &p_position, const Vector2 &p_size) { return Rect2(p_position, p_size); }
_FORCE_INLINE_ Rect2i ctor_build(CtorTag<Rect2i>, const Vector2i &p_position, const Vector2i &p_size) { return Rect2i(p_position, p_size); }
_FORCE_INLINE_ Rect2 ctor_build(CtorTag<Rect2>, double p_x, double p_y, double p_width, double p_height) {
	return Rect2(float(p_x), float(p_y), float(p_width), float(p_height));
}
_FORCE_INLINE_ Rect2i ctor_build(CtorTag<Rect2i>, int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height) {
	return Rect2i(ctor_low32(p_x), ctor_low32(p_y), ctor_low32(p_width), ctor_low32(p_height));
}

// Transforms, planes, rotations, boxes. -----------------------------------------

inline Transform2D ctor_build(CtorTag<Transform2D>, double p_rotation, const Vector2 &p_position) {
	return Transform2D(float(p_rotation), p_position);
}
inline Transform2D ctor_build(CtorTag<Transform2D>, double p_rotation, const Vector2 &p_scale, double p_skew, const Vector2 &p_position) {
	return ctor_transform2d_rotation_scale_skew(float(p_rotation), p_scale, float(p_skew), p_position);
}
_FORCE_INLINE_ Transform2D ctor_build(CtorTag<Transform2D>, const Vector2 &p_x_axis, const Vector2 &p_y_axis, const Vector2 &p_origin) {
	return Transform2D(p_x_axis, p_y_axis, p_origin);
}

_FORCE_INLINE_ Plane ctor_build(CtorTag<Plane>, const Vector3 &p_normal) { return Plane(p_normal, 0.0f); }
_FORCE_INLINE_ Plane ctor_build(CtorTag<Plane>, const Vector3 &p_normal, double p_d) { return Plane(p_normal, float(p_d)); }
_FORCE_INLINE_ Plane ctor_build(CtorTag<Plane>, const Vector3 &p_normal, const Vector3 &p_point) { return Plane(p_normal, p_normal.dot(p_point)); }
inline Plane ctor_build(CtorTag<Plane>, const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3) {
	return ctor_plane_from_points(p_point1, p_point2, p_point3);
}
_FORCE_INLINE_ Plane ctor_build(CtorTag<Plane>, double p_a, double p_b, double p_c, double p_d) {
	return Plane(float(p_a), float(p_b), float(p_c), float(p_d));
}

inline Quaternion ctor_build(CtorTag<Quaternion>, const Basis &p_from) { return p_from.get_quaternion(); }
inline Quaternion ctor_build(CtorTag<Quaternion>, const Vector3 &p_axis, double p_angle) { return Quaternion(p_axis, float(p_angle)); }
inline Quaternion ctor_build(CtorTag<Quaternion>, const Vector3 &p_arc_from, const Vector3 &p_arc_to) {
	return ctor_quaternion_shortest_arc(p_arc_from, p_arc_to);
}
_FORCE_INLINE_ Quaternion ctor_build(CtorTag<Quaternion>, double p_x, double p_y, double p_z, double p_w) {
	return Quaternion(float(p_x), float(p_y), float(p_z), float(p_w));
}

_FORCE_INLINE_ AABB ctor_build(CtorTag<AABB>, const Vector3 &p_position, const Vector3 &p_size) { return AABB(p_position, p_size); }

inline Basis ctor_build(CtorTag<Basis>, const Quaternion &p_from) { return Basis(p_from); }
inline Basis ctor_build(CtorTag<Basis>, const Vector3 &p_axis, double p_angle) { return Basis(p_axis, float(p_angle)); }
_FORCE_INLINE_ Basis ctor_build(CtorTag<Basis>, const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
	return ctor_basis_from_columns(p_x_axis, p_y_axis, p_z_axis);
}

_FORCE_INLINE_ Transform3D ctor_build(CtorTag<Transform3D>, const Basis &p_basis, const Vector3 &p_origin) { return Transform3D(p_basis, p_origin); }
_FORCE_INLINE_ Transform3D ctor_build(CtorTag<Transform3D>, const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis, const Vector3 &p_origin) {
	return Transform3D(ctor_basis_from_columns(p_x_axis, p_y_axis, p_z_axis), p_origin);
}
inline Transform3D ctor_build(CtorTag<Transform3D>, const Projection &p_from) { return ctor_transform3d_from_projection(p_from); }

inline Projection ctor_build(CtorTag<Projection>, const Transform3D &p_from) { return Projection(p_from); }
_FORCE_INLINE_ Projection ctor_build(CtorTag<Projection>, const Vector4 &p_x_axis, const Vector4 &p_y_axis, const Vector4 &p_z_axis, const Vector4 &p_w_axis) {
	return Projection(p_x_axis, p_y_axis, p_z_axis, p_w_axis);
}

// Colours. ------------------------------------------------------------------------

_FORCE_INLINE_ Color ctor_build(CtorTag<Color>, const Color &p_from, double p_alpha) { return Color(p_from, float(p_alpha)); }
_FORCE_INLINE_ Color ctor_build(CtorTag<Color>, double p_r, double p_g, double p_b) { return Color(float(p_r), float(p_g), float(p_b)); }
_FORCE_INLINE_ Color ctor_build(CtorTag<Color>, double p_r, double p_g, double p_b, double p_a) {
	return Color(float(p_r), float(p_g), float(p_b), float(p_a));
}
// A colour code, else a colour name (an unknown name reports and gives opaque black).
inline Color ctor_build(CtorTag<Color>, const String &p_code) { return Color(p_code); }
inline Color ctor_build(CtorTag<Color>, const String &p_code, double p_alpha) { return Color(p_code, float(p_alpha)); }

// Containers. ---------------------------------------------------------------------

/// A new untyped array with one value per element, in order.
template <class E>
Array ctor_array_from_packed(const Vector<E> &p_from) {
	Array array;
	const int64_t size = p_from.size();
	array.resize(size);
	const E *r = p_from.ptr();
	for (int64_t i = 0; i < size; i++) {
		array[i] = Variant(r[i]);
	}
	return array;
}
template <class E>
Array ctor_build(CtorTag<Array>, const Vector<E> &p_from) { return ctor_array_from_packed(p_from); }

/// A new packed array of the array's elements, each through the element
/// type's `Variant` conversion.
template <class E>
Vector<E> ctor_build(CtorTag<Vector<E>>, const Array &p_from) { return Variant(p_from).operator Vector<E>(); }

// Rule classes. ---------------------------------------------------------------------

/// The common rule: `ctor_build` of the declared argument types.
template <class T>
struct CtorBuild {
	template <class... A>
	static T build(const A &...p_args) { return ctor_build(CtorTag<T>(), p_args...); }
};

/// Container conversions (an Array from a packed array, a packed array from
/// an Array): the generic form accepts only the exact declared type and
/// leaves the call error untouched on success.
template <class T, Variant::Type FROM>
struct CtorCheckedBuild : CtorBuild<T> {
	static bool check(const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != FROM) {
			variant_construct::refuse_argument(r_error, 0, FROM);
			return false;
		}
		return true;
	}
};

/// A number from text: the generic form takes the text of a `String` or a
/// `StringName` and refuses anything else (expected `String`).
template <class T>
struct CtorTextToNumber : CtorBuild<T> {
	static bool check(const Variant **p_args, Callable::CallError &r_error) {
		const Variant::Type type = p_args[0]->get_type();
		if (type != Variant::STRING && type != Variant::STRING_NAME) {
			variant_construct::refuse_argument(r_error, 0, Variant::STRING);
			return false;
		}
		return true;
	}
};

// The rules whose forms differ in more than the argument test
// (variant_construct_special.cpp).

/// Nil: the pointer form has nothing to build into and refuses.
struct CtorNilDefault {
	static VariantNil build() { return VariantNil(); }
	static void ptr(void *r_base, const void **p_args);
};

/// Nil from any value: only a Nil argument is accepted.
struct CtorNilFrom {
	static VariantNil build(const Variant &) { return VariantNil(); }
	static void generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
};

/// Object from an object (or from Nil: the null object).
struct CtorObjectFromObject {
	static void generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
	static void validated(Variant *r_base, const Variant **p_args);
	static void ptr(void *r_base, const void **p_args);
};

/// Object from any value: the null object; a non-Nil argument is reported.
struct CtorObjectFromNil {
	static VariantObject build(const Variant &) { return VariantObject(); }
	static void generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
};

/// Callable of an object's method.
struct CtorCallableObjectMethod {
	static void generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
	static void validated(Variant *r_base, const Variant **p_args);
	static void ptr(void *r_base, const void **p_args);
};

/// Signal of an object.
struct CtorSignalObjectName {
	static void generic(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
	static void validated(Variant *r_base, const Variant **p_args);
	static void ptr(void *r_base, const void **p_args);
};

/// Typed Array from a base array and an element typing.
struct CtorTypedArray {
	static Array build(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script);
	/// Base an Array, type an int, class name a String or a StringName.
	static bool check(const Variant **p_args, Callable::CallError &r_error);
};

/// Typed Dictionary from a base dictionary and key and value typings.
struct CtorTypedDictionary {
	static Dictionary build(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			int64_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	/// Base a Dictionary, the types ints, the class names StringNames (a
	/// String is refused here); tested in the order 0, 1, 2, 4, 5.
	static bool check(const Variant **p_args, Callable::CallError &r_error);
};
