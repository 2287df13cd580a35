#pragma once

// The operator rules: one struct per operation, each a set of `compute`
// overloads chosen by the operand types (and, for the guarded divisions, a
// `check` that the generic form runs first). The operator table
// (core/variant/tables/operators.py) names a rule per slot; `OpSlot` turns
// the rule into the three evaluator forms.
//
// Operand types are what `OpArg` hands over: values by reference, `bool` by
// value, `VariantNil` for Nil, and `Object *` (the live object, or null) for
// Object.

#include "core/variant/variant_op_math.h"
#include "core/variant/variant_op_slot.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Services defined in variant_op_services.cpp.
// ---------------------------------------------------------------------------

namespace op_services {

/// `Array` strict order, with a depth limit: an array nested deeper than 100
/// levels reports "Max recursion reached" and is not before the other.
bool array_less(const Array &p_a, const Array &p_b, int p_depth);
/// True when the object knows the name (script, extension, registered
/// property, constant, method or signal, "free", "script", metadata or its
/// property list), found without reading the member: no getter runs.
bool object_has_member(Object *p_object, const StringName &p_name);
/// Substring test: the left text occurs in the right one (an empty left
/// text never does).
bool text_contains(const String &p_what, const String &p_in);

} // namespace op_services

namespace op_rules {

using op_math::ieee_equal;

/// The truth value of the five operand kinds of the logical operators.
_FORCE_INLINE_ bool truth(VariantNil) { return false; }
_FORCE_INLINE_ bool truth(bool p_v) { return p_v; }
_FORCE_INLINE_ bool truth(int64_t p_v) { return p_v != 0; }
_FORCE_INLINE_ bool truth(double p_v) { return !(p_v == 0.0); }
_FORCE_INLINE_ bool truth(Object *p_v) { return p_v != nullptr; }

/// The text of a String or StringName operand.
_FORCE_INLINE_ const String &text(const String &p_v) { return p_v; }
_FORCE_INLINE_ String text(const StringName &p_v) { return String(p_v); }

template <class T>
inline constexpr bool is_real_math = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
		std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect2> || std::is_same_v<T, Plane> ||
		std::is_same_v<T, Transform2D> || std::is_same_v<T, ::AABB> || std::is_same_v<T, Basis> || std::is_same_v<T, Transform3D> ||
		std::is_same_v<T, Projection>;
template <class T>
inline constexpr bool is_int_math = std::is_same_v<T, Vector2i> || std::is_same_v<T, Vector3i> || std::is_same_v<T, Vector4i> ||
		std::is_same_v<T, Rect2i>;
template <class T>
inline constexpr bool is_real_vector = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>;
template <class T>
inline constexpr bool is_int_vector = std::is_same_v<T, Vector2i> || std::is_same_v<T, Vector3i> || std::is_same_v<T, Vector4i>;
/// Types scaled component-wise by a number (scalar rule 2).
template <class T>
inline constexpr bool is_scalable = is_real_vector<T> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> ||
		std::is_same_v<T, Transform2D> || std::is_same_v<T, Basis> || std::is_same_v<T, Transform3D>;

/// The real vector of an integer vector's size.
template <class IV>
using RealOf = std::conditional_t<std::is_same_v<IV, Vector2i>, Vector2, std::conditional_t<std::is_same_v<IV, Vector3i>, Vector3, Vector4>>;

template <class T>
concept Number = std::is_same_v<T, int64_t> || std::is_same_v<T, double>;

/// A number as the single-precision scalar of scalar rule 2.
_FORCE_INLINE_ float as_single(int64_t p_v) { return float(p_v); }
_FORCE_INLINE_ float as_single(double p_v) { return float(p_v); }

// ---------------------------------------------------------------------------
// Equality.
// ---------------------------------------------------------------------------

template <class T>
_FORCE_INLINE_ bool packed_equal(const Vector<T> &p_a, const Vector<T> &p_b) {
	const int64_t n = p_a.size();
	if (n != p_b.size()) {
		return false;
	}
	const T *a = p_a.ptr();
	const T *b = p_b.ptr();
	if (a == b) {
		return true;
	}
	for (int64_t i = 0; i < n; i++) {
		if constexpr (is_real_math<T>) {
			if (!ieee_equal(a[i], b[i])) {
				return false;
			}
		} else if (!(a[i] == b[i])) {
			return false;
		}
	}
	return true;
}

/// "==" of two values of the same type.
template <class T>
_FORCE_INLINE_ bool same_equal(const T &p_a, const T &p_b) {
	if constexpr (is_real_math<T>) {
		return ieee_equal(p_a, p_b);
	} else if constexpr (is_int_math<T>) {
		return op_math::bits_equal(p_a, p_b);
	} else if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
		return p_a.recursive_equal(p_b, 0);
	} else if constexpr (std::is_same_v<T, ::RID>) {
		return p_a.get_id() == p_b.get_id();
	} else {
		return p_a == p_b;
	}
}
template <class T>
_FORCE_INLINE_ bool same_equal(const Vector<T> &p_a, const Vector<T> &p_b) {
	return packed_equal(p_a, p_b);
}

struct Equal {
	static bool compute(VariantNil, VariantNil) { return true; }
	static bool compute(VariantNil, Object *p_b) { return p_b == nullptr; }
	static bool compute(Object *p_a, VariantNil) { return p_a == nullptr; }
	template <class T>
	static bool compute(VariantNil, const T &) { return false; }
	template <class T>
	static bool compute(const T &, VariantNil) { return false; }
	static bool compute(Object *p_a, Object *p_b) { return p_a == p_b; }
	static bool compute(bool p_a, bool p_b) { return p_a == p_b; }
	static bool compute(int64_t p_a, double p_b) { return double(p_a) == p_b; }
	static bool compute(double p_a, int64_t p_b) { return p_a == double(p_b); }
	static bool compute(const String &p_a, const StringName &p_b) { return p_a == String(p_b); }
	static bool compute(const StringName &p_a, const String &p_b) { return String(p_a) == p_b; }
	template <class T>
	static bool compute(const T &p_a, const T &p_b) { return same_equal(p_a, p_b); }
};

struct NotEqual {
	template <class A, class B>
	static bool compute(const A &p_a, const B &p_b) { return !Equal::compute(p_a, p_b); }
	static bool compute(Object *p_a, Object *p_b) { return !Equal::compute(p_a, p_b); }
	static bool compute(VariantNil p_a, Object *p_b) { return !Equal::compute(p_a, p_b); }
	static bool compute(Object *p_a, VariantNil p_b) { return !Equal::compute(p_a, p_b); }
	static bool compute(bool p_a, bool p_b) { return p_a != p_b; }
};

// ---------------------------------------------------------------------------
// Ordering.
// ---------------------------------------------------------------------------

enum class Order {
	LESS,
	LESS_EQUAL,
	GREATER,
	GREATER_EQUAL,
};

template <Order O, class T>
_FORCE_INLINE_ bool apply_order(T p_a, T p_b) {
	if constexpr (O == Order::LESS) {
		return p_a < p_b;
	} else if constexpr (O == Order::LESS_EQUAL) {
		return p_a <= p_b;
	} else if constexpr (O == Order::GREATER) {
		return p_a > p_b;
	} else {
		return p_a >= p_b;
	}
}

/// Derives the four operators from a strict "before" order.
template <Order O, class T, class Before>
_FORCE_INLINE_ bool from_before(const T &p_a, const T &p_b, Before p_before) {
	if constexpr (O == Order::LESS) {
		return p_before(p_a, p_b);
	} else if constexpr (O == Order::LESS_EQUAL) {
		return !p_before(p_b, p_a);
	} else if constexpr (O == Order::GREATER) {
		return p_before(p_b, p_a);
	} else {
		return !p_before(p_a, p_b);
	}
}

/// Component order: every component but the last decides with the strict
/// comparison unless exactly equal; the last decides with the operator.
template <Order O, class E, class T>
_FORCE_INLINE_ bool vector_order(const T &p_a, const T &p_b) {
	const op_math::Components<E, T> a(p_a);
	const op_math::Components<E, T> b(p_b);
	constexpr int n = op_math::components<T>;
	for (int i = 0; i < n - 1; i++) {
		if (a.c[i] == b.c[i]) {
			continue;
		}
		if constexpr (O == Order::LESS || O == Order::LESS_EQUAL) {
			return a.c[i] < b.c[i];
		} else {
			return a.c[i] > b.c[i];
		}
	}
	return apply_order<O>(a.c[n - 1], b.c[n - 1]);
}

/// Stable entry address of a name (null for the empty name).
_FORCE_INLINE_ uintptr_t name_key(const StringName &p_name) {
	uintptr_t key;
	static_assert(sizeof(StringName) == sizeof(uintptr_t));
	std::memcpy(&key, static_cast<const void *>(&p_name), sizeof(key));
	return key;
}

template <Order O>
struct Ordering {
	static bool compute(bool p_a, bool p_b) { return apply_order<O>(int(p_a), int(p_b)); }
	static bool compute(int64_t p_a, int64_t p_b) { return apply_order<O>(p_a, p_b); }
	static bool compute(int64_t p_a, double p_b) { return apply_order<O>(double(p_a), p_b); }
	static bool compute(double p_a, int64_t p_b) { return apply_order<O>(p_a, double(p_b)); }
	static bool compute(double p_a, double p_b) { return apply_order<O>(p_a, p_b); }
	static bool compute(const String &p_a, const String &p_b) {
		return from_before<O>(p_a, p_b, [](const String &x, const String &y) { return x < y; });
	}
	static bool compute(const StringName &p_a, const StringName &p_b) { return apply_order<O>(name_key(p_a), name_key(p_b)); }
	static bool compute(const ::RID &p_a, const ::RID &p_b) { return apply_order<O>(p_a.get_id(), p_b.get_id()); }
	static bool compute(const Array &p_a, const Array &p_b) {
		return from_before<O>(p_a, p_b, [](const Array &x, const Array &y) { return op_services::array_less(x, y, 0); });
	}
	template <class T>
		requires is_real_vector<T>
	static bool compute(const T &p_a, const T &p_b) { return vector_order<O, float>(p_a, p_b); }
	template <class T>
		requires is_int_vector<T>
	static bool compute(const T &p_a, const T &p_b) { return vector_order<O, int32_t>(p_a, p_b); }
};
using Less = Ordering<Order::LESS>;
using LessEqual = Ordering<Order::LESS_EQUAL>;
using Greater = Ordering<Order::GREATER>;
using GreaterEqual = Ordering<Order::GREATER_EQUAL>;

// ---------------------------------------------------------------------------
// Addition and subtraction (numbers, vectors, colours, quaternions), joins.
// ---------------------------------------------------------------------------

template <class T>
_FORCE_INLINE_ Vector<T> packed_join(const Vector<T> &p_a, const Vector<T> &p_b) {
	Vector<T> out = p_a;
	out.append_array(p_b);
	return out;
}

/// The Array join: a new array with both operands' elements, typed only when
/// the left one is typed and both share the typing.
Array array_join(const Array &p_a, const Array &p_b);

template <class Op>
struct Additive {
	static int64_t compute(int64_t p_a, int64_t p_b) { return Op::apply_int(p_a, p_b); }
	static double compute(int64_t p_a, double p_b) { return Op::apply(double(p_a), p_b); }
	static double compute(double p_a, int64_t p_b) { return Op::apply(p_a, double(p_b)); }
	static double compute(double p_a, double p_b) { return Op::apply(p_a, p_b); }
	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>)
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2f(p_a, p_b, [](float x, float y) { return Op::apply(x, y); });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2i(p_a, p_b, [](int32_t x, int32_t y) { return Op::apply_int(x, y); });
	}
};

struct AddOp {
	template <class F>
	static F apply(F p_a, F p_b) { return p_a + p_b; }
	template <class I>
	static I apply_int(I p_a, I p_b) { return op_math::wrap_add(p_a, p_b); }
};
struct SubOp {
	template <class F>
	static F apply(F p_a, F p_b) { return p_a - p_b; }
	template <class I>
	static I apply_int(I p_a, I p_b) { return op_math::wrap_sub(p_a, p_b); }
};

struct Add : Additive<AddOp> {
	using Additive<AddOp>::compute;
	static String compute(const String &p_a, const String &p_b) { return p_a + p_b; }
	static String compute(const String &p_a, const StringName &p_b) { return p_a + String(p_b); }
	static String compute(const StringName &p_a, const String &p_b) { return String(p_a) + p_b; }
	static String compute(const StringName &p_a, const StringName &p_b) { return String(p_a) + String(p_b); }
	static Array compute(const Array &p_a, const Array &p_b) { return array_join(p_a, p_b); }
	template <class T>
	static Vector<T> compute(const Vector<T> &p_a, const Vector<T> &p_b) { return packed_join(p_a, p_b); }
};
struct Subtract : Additive<SubOp> {};

// ---------------------------------------------------------------------------
// Products that transform or compose (single precision, fixed order).
// ---------------------------------------------------------------------------

namespace xf {

_FORCE_INLINE_ Vector2 point2(const Transform2D &p_t, const Vector2 &p_v) {
	const Vector2 &X = p_t.columns[0];
	const Vector2 &Y = p_t.columns[1];
	const Vector2 &O = p_t.columns[2];
	return Vector2((X.x * p_v.x + Y.x * p_v.y) + O.x, (X.y * p_v.x + Y.y * p_v.y) + O.y);
}
_FORCE_INLINE_ Vector2 point2_transposed(const Vector2 &p_v, const Transform2D &p_t) {
	const Vector2 &X = p_t.columns[0];
	const Vector2 &Y = p_t.columns[1];
	const Vector2 d(p_v.x - p_t.columns[2].x, p_v.y - p_t.columns[2].y);
	return Vector2(X.x * d.x + X.y * d.y, Y.x * d.x + Y.y * d.y);
}
_FORCE_INLINE_ Vector3 point3(const Transform3D &p_t, const Vector3 &p_v) {
	const Basis &B = p_t.basis;
	Vector3 r;
	for (int i = 0; i < 3; i++) {
		r[i] = ((B.rows[i][0] * p_v.x + B.rows[i][1] * p_v.y) + B.rows[i][2] * p_v.z) + p_t.origin[i];
	}
	return r;
}
_FORCE_INLINE_ Vector3 point3_transposed(const Vector3 &p_v, const Transform3D &p_t) {
	const Basis &B = p_t.basis;
	const Vector3 d(p_v.x - p_t.origin.x, p_v.y - p_t.origin.y, p_v.z - p_t.origin.z);
	Vector3 r;
	for (int i = 0; i < 3; i++) {
		r[i] = (B.rows[0][i] * d.x + B.rows[1][i] * d.y) + B.rows[2][i] * d.z;
	}
	return r;
}
_FORCE_INLINE_ Vector3 basis_vector(const Basis &p_b, const Vector3 &p_v) {
	Vector3 r;
	for (int i = 0; i < 3; i++) {
		r[i] = (p_b.rows[i][0] * p_v.x + p_b.rows[i][1] * p_v.y) + p_b.rows[i][2] * p_v.z;
	}
	return r;
}
_FORCE_INLINE_ Vector3 vector_basis(const Vector3 &p_v, const Basis &p_b) {
	Vector3 r;
	for (int i = 0; i < 3; i++) {
		r[i] = (p_b.rows[0][i] * p_v.x + p_b.rows[1][i] * p_v.y) + p_b.rows[2][i] * p_v.z;
	}
	return r;
}
_FORCE_INLINE_ Basis basis_product(const Basis &p_a, const Basis &p_b) {
	Basis r;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			r.rows[i][j] = (p_a.rows[i][0] * p_b.rows[0][j] + p_a.rows[i][1] * p_b.rows[1][j]) + p_a.rows[i][2] * p_b.rows[2][j];
		}
	}
	return r;
}
_FORCE_INLINE_ Vector3 cross(const Vector3 &p_u, const Vector3 &p_v) {
	return Vector3(p_u.y * p_v.z - p_u.z * p_v.y, p_u.z * p_v.x - p_u.x * p_v.z, p_u.x * p_v.y - p_u.y * p_v.x);
}
_FORCE_INLINE_ Vector3 rotate(float p_x, float p_y, float p_z, float p_w, const Vector3 &p_v) {
	const Vector3 u(p_x, p_y, p_z);
	const Vector3 c = cross(u, p_v);
	const Vector3 e = cross(u, c);
	const Vector3 t(c.x * p_w + e.x, c.y * p_w + e.y, c.z * p_w + e.z);
	return Vector3((t.x + t.x) + p_v.x, (t.y + t.y) + p_v.y, (t.z + t.z) + p_v.z);
}

Transform2D compose2(const Transform2D &p_a, const Transform2D &p_b);
Transform3D compose3(const Transform3D &p_a, const Transform3D &p_b);
Rect2 rect_forward(const Transform2D &p_t, const Rect2 &p_r);
Rect2 rect_transposed(const Rect2 &p_r, const Transform2D &p_t);
::AABB box_by_extents(const Transform3D &p_t, const ::AABB &p_box);
::AABB box_by_corners(const ::AABB &p_box, const Transform3D &p_t);
Plane plane_forward(const Transform3D &p_t, const Plane &p_p);
Plane plane_inverse(const Plane &p_p, const Transform3D &p_t);
Vector4 projection_vector(const Projection &p_p, const Vector4 &p_v);
Vector4 vector_projection(const Vector4 &p_v, const Projection &p_p);
Projection projection_product(const Projection &p_a, const Projection &p_b);

/// A packed array of points, each carried by `p_fn`: one buffer of n
/// elements, one pass over the operand.
template <class T, class F>
Vector<T> map_points(const Vector<T> &p_in, F p_fn) {
	Vector<T> out;
	const int64_t n = p_in.size();
	if (n == 0 || out.resize(n) != OK) {
		return out;
	}
	const T *src = p_in.ptr();
	T *dst = out.ptrw();
	for (int64_t i = 0; i < n; i++) {
		dst[i] = p_fn(src[i]);
	}
	return out;
}

} // namespace xf

// ---------------------------------------------------------------------------
// Multiplication.
// ---------------------------------------------------------------------------

struct Multiply {
	static int64_t compute(int64_t p_a, int64_t p_b) { return op_math::wrap_mul(p_a, p_b); }
	static double compute(int64_t p_a, double p_b) { return double(p_a) * p_b; }
	static double compute(double p_a, int64_t p_b) { return p_a * double(p_b); }
	static double compute(double p_a, double p_b) { return p_a * p_b; }

	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Color>)
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2f(p_a, p_b, [](float x, float y) { return x * y; });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2i(p_a, p_b, [](int32_t x, int32_t y) { return op_math::wrap_mul(x, y); });
	}
	static Quaternion compute(const Quaternion &p_a, const Quaternion &p_b) {
		const float x1 = p_a.x, y1 = p_a.y, z1 = p_a.z, w1 = p_a.w;
		const float x2 = p_b.x, y2 = p_b.y, z2 = p_b.z, w2 = p_b.w;
		return Quaternion(((w1 * x2 + x1 * w2) + y1 * z2) - z1 * y2, ((w1 * y2 + y1 * w2) + z1 * x2) - x1 * z2,
				((w1 * z2 + z1 * w2) + x1 * y2) - y1 * x2, ((w1 * w2 - x1 * x2) - y1 * y2) - z1 * z2);
	}

	// Scalar rule 2 (either side for vectors, quaternions and colours; the
	// right side only for matrices).
	template <class T, class N>
		requires(is_scalable<T> && Number<N>)
	static T compute(const T &p_a, N p_b) {
		const float s = as_single(p_b);
		return op_math::map1f(p_a, [s](float x) { return x * s; });
	}
	template <class N, class T>
		requires(Number<N> && (is_real_vector<T> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>))
	static T compute(N p_a, const T &p_b) {
		const float s = as_single(p_a);
		return op_math::map1f(p_b, [s](float x) { return s * x; });
	}
	// Scalar rule 3: integer vector by int.
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, int64_t p_b) {
		const int32_t s = op_math::low32(p_b);
		return op_math::map1i(p_a, [s](int32_t x) { return op_math::wrap_mul(x, s); });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(int64_t p_a, const T &p_b) {
		const int32_t s = op_math::low32(p_a);
		return op_math::map1i(p_b, [s](int32_t x) { return op_math::wrap_mul(s, x); });
	}
	// Scalar rule 4: integer vector by float gives the real vector.
	template <class T>
		requires is_int_vector<T>
	static RealOf<T> compute(const T &p_a, double p_b) {
		const float s = float(p_b);
		return op_math::map1f(op_math::to_real<RealOf<T>>(p_a), [s](float x) { return x * s; });
	}
	template <class T>
		requires is_int_vector<T>
	static RealOf<T> compute(double p_a, const T &p_b) {
		const float s = float(p_a);
		return op_math::map1f(op_math::to_real<RealOf<T>>(p_b), [s](float x) { return s * x; });
	}

	// Transform products.
	static Vector2 compute(const Transform2D &p_t, const Vector2 &p_v) { return xf::point2(p_t, p_v); }
	static Vector2 compute(const Vector2 &p_v, const Transform2D &p_t) { return xf::point2_transposed(p_v, p_t); }
	static Transform2D compute(const Transform2D &p_a, const Transform2D &p_b) { return xf::compose2(p_a, p_b); }
	static Rect2 compute(const Transform2D &p_t, const Rect2 &p_r) { return xf::rect_forward(p_t, p_r); }
	static Rect2 compute(const Rect2 &p_r, const Transform2D &p_t) { return xf::rect_transposed(p_r, p_t); }
	static PackedVector2Array compute(const Transform2D &p_t, const PackedVector2Array &p_a) {
		return xf::map_points(p_a, [&p_t](const Vector2 &v) { return xf::point2(p_t, v); });
	}
	static PackedVector2Array compute(const PackedVector2Array &p_a, const Transform2D &p_t) {
		return xf::map_points(p_a, [&p_t](const Vector2 &v) { return xf::point2_transposed(v, p_t); });
	}
	static Vector3 compute(const Transform3D &p_t, const Vector3 &p_v) { return xf::point3(p_t, p_v); }
	static Vector3 compute(const Vector3 &p_v, const Transform3D &p_t) { return xf::point3_transposed(p_v, p_t); }
	static Transform3D compute(const Transform3D &p_a, const Transform3D &p_b) { return xf::compose3(p_a, p_b); }
	static ::AABB compute(const Transform3D &p_t, const ::AABB &p_b) { return xf::box_by_extents(p_t, p_b); }
	static ::AABB compute(const ::AABB &p_b, const Transform3D &p_t) { return xf::box_by_corners(p_b, p_t); }
	static Plane compute(const Transform3D &p_t, const Plane &p_p) { return xf::plane_forward(p_t, p_p); }
	static Plane compute(const Plane &p_p, const Transform3D &p_t) { return xf::plane_inverse(p_p, p_t); }
	static PackedVector3Array compute(const Transform3D &p_t, const PackedVector3Array &p_a) {
		return xf::map_points(p_a, [&p_t](const Vector3 &v) { return xf::point3(p_t, v); });
	}
	static PackedVector3Array compute(const PackedVector3Array &p_a, const Transform3D &p_t) {
		return xf::map_points(p_a, [&p_t](const Vector3 &v) { return xf::point3_transposed(v, p_t); });
	}
	static Vector3 compute(const Basis &p_b, const Vector3 &p_v) { return xf::basis_vector(p_b, p_v); }
	static Vector3 compute(const Vector3 &p_v, const Basis &p_b) { return xf::vector_basis(p_v, p_b); }
	static Basis compute(const Basis &p_a, const Basis &p_b) { return xf::basis_product(p_a, p_b); }
	static Vector3 compute(const Quaternion &p_q, const Vector3 &p_v) { return xf::rotate(p_q.x, p_q.y, p_q.z, p_q.w, p_v); }
	static Vector3 compute(const Vector3 &p_v, const Quaternion &p_q) { return xf::rotate(-p_q.x, -p_q.y, -p_q.z, p_q.w, p_v); }
	static Vector4 compute(const Projection &p_p, const Vector4 &p_v) { return xf::projection_vector(p_p, p_v); }
	static Vector4 compute(const Vector4 &p_v, const Projection &p_p) { return xf::vector_projection(p_v, p_p); }
	static Projection compute(const Projection &p_a, const Projection &p_b) { return xf::projection_product(p_a, p_b); }
};

// ---------------------------------------------------------------------------
// Division and modulo.
// ---------------------------------------------------------------------------

inline constexpr const char *DIVISION_BY_ZERO = "Division by zero error";
inline constexpr const char *MODULO_BY_ZERO = "Modulo by zero error";

template <class T>
_FORCE_INLINE_ bool any_zero_component(const T &p_v) {
	const op_math::Components<int32_t, T> c(p_v);
	for (int i = 0; i < op_math::components<T>; i++) {
		if (c.c[i] == 0) {
			return true;
		}
	}
	return false;
}

struct Divide {
	// Guards of the generic form (the other forms compute without them).
	// Only exact operand types have a guard: no float is taken for an int.
	template <class A, class B>
	static const char *check(const A &, const B &) = delete;
	static const char *check(int64_t, int64_t p_b) { return p_b == 0 ? DIVISION_BY_ZERO : nullptr; }
	template <class T>
		requires is_int_vector<T>
	static const char *check(const T &, int64_t p_b) { return op_math::low32(p_b) == 0 ? DIVISION_BY_ZERO : nullptr; }
	template <class T>
		requires is_int_vector<T>
	static const char *check(const T &, const T &p_b) { return any_zero_component(p_b) ? DIVISION_BY_ZERO : nullptr; }
	template <class T>
		requires is_int_vector<T>
	static const char *check(const T &, double p_b) { return p_b == 0.0 ? DIVISION_BY_ZERO : nullptr; }

	static int64_t compute(int64_t p_a, int64_t p_b) { return op_math::safe_div(p_a, p_b); }
	static double compute(int64_t p_a, double p_b) { return double(p_a) / p_b; }
	static double compute(double p_a, int64_t p_b) { return p_a / double(p_b); }
	static double compute(double p_a, double p_b) { return p_a / p_b; }

	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Color>)
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2f(p_a, p_b, [](float x, float y) { return x / y; });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2i(p_a, p_b, [](int32_t x, int32_t y) { return op_math::safe_div(x, y); });
	}
	/// Direct division by a number (Vector2, Vector3, Color, the matrices);
	/// Vector4 and Quaternion multiply by the single-precision reciprocal.
	template <class T, class N>
		requires((is_scalable<T>) && Number<N>)
	static T compute(const T &p_a, N p_b) {
		const float s = as_single(p_b);
		if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
			const float inv = 1.0f / s;
			return op_math::map1f(p_a, [inv](float x) { return x * inv; });
		} else {
			return op_math::map1f(p_a, [s](float x) { return x / s; });
		}
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, int64_t p_b) {
		const int32_t s = op_math::low32(p_b);
		return op_math::map1i(p_a, [s](int32_t x) { return op_math::safe_div(x, s); });
	}
	template <class T>
		requires is_int_vector<T>
	static RealOf<T> compute(const T &p_a, double p_b) {
		const float s = float(p_b);
		const RealOf<T> v = op_math::to_real<RealOf<T>>(p_a);
		if constexpr (std::is_same_v<T, Vector4i>) {
			const float inv = 1.0f / s;
			return op_math::map1f(v, [inv](float x) { return x * inv; });
		} else {
			return op_math::map1f(v, [s](float x) { return x / s; });
		}
	}
};

struct Modulo {
	template <class A, class B>
	static const char *check(const A &, const B &) = delete;
	static const char *check(int64_t, int64_t p_b) { return p_b == 0 ? MODULO_BY_ZERO : nullptr; }
	template <class T>
		requires is_int_vector<T>
	static const char *check(const T &, int64_t p_b) { return op_math::low32(p_b) == 0 ? MODULO_BY_ZERO : nullptr; }
	template <class T>
		requires is_int_vector<T>
	static const char *check(const T &, const T &p_b) { return any_zero_component(p_b) ? MODULO_BY_ZERO : nullptr; }

	static int64_t compute(int64_t p_a, int64_t p_b) { return op_math::safe_mod(p_a, p_b); }
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, int64_t p_b) {
		const int32_t s = op_math::low32(p_b);
		return op_math::map1i(p_a, [s](int32_t x) { return op_math::safe_mod(x, s); });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, const T &p_b) {
		return op_math::map2i(p_a, p_b, [](int32_t x, int32_t y) { return op_math::safe_mod(x, y); });
	}
};

struct Power {
	static int64_t compute(int64_t p_a, int64_t p_b) { return op_math::pow_result_to_int(std::pow(double(p_a), double(p_b))); }
	template <class A, class B>
		requires(Number<A> && Number<B> && !(std::is_same_v<A, int64_t> && std::is_same_v<B, int64_t>))
	static double compute(A p_a, B p_b) { return std::pow(double(p_a), double(p_b)); }
};

// ---------------------------------------------------------------------------
// Unary arithmetic.
// ---------------------------------------------------------------------------

struct Negate {
	static int64_t compute(int64_t p_a, VariantNil) { return op_math::wrap_neg(p_a); }
	static double compute(double p_a, VariantNil) { return -p_a; }
	static Color compute(const Color &p_a, VariantNil) { return Color(1.0f - p_a.r, 1.0f - p_a.g, 1.0f - p_a.b, 1.0f - p_a.a); }
	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Plane>)
	static T compute(const T &p_a, VariantNil) {
		return op_math::map1f(p_a, [](float x) { return -x; });
	}
	template <class T>
		requires is_int_vector<T>
	static T compute(const T &p_a, VariantNil) {
		return op_math::map1i(p_a, [](int32_t x) { return op_math::wrap_neg(x); });
	}
};

struct Positive {
	template <class T>
	static T compute(const T &p_a, VariantNil) { return p_a; }
};

// ---------------------------------------------------------------------------
// Logical and bitwise operators.
// ---------------------------------------------------------------------------

struct And {
	template <class A, class B>
	static bool compute(const A &p_a, const B &p_b) { return truth(p_a) && truth(p_b); }
};
struct Or {
	template <class A, class B>
	static bool compute(const A &p_a, const B &p_b) { return truth(p_a) || truth(p_b); }
};
struct Xor {
	template <class A, class B>
	static bool compute(const A &p_a, const B &p_b) { return truth(p_a) != truth(p_b); }
};

/// "not": true exactly for the type's zero value.
struct Not {
	static bool compute(VariantNil, VariantNil) { return true; }
	static bool compute(bool p_a, VariantNil) { return !p_a; }
	static bool compute(int64_t p_a, VariantNil) { return p_a == 0; }
	static bool compute(double p_a, VariantNil) { return p_a == 0.0; }
	static bool compute(Object *p_a, VariantNil) { return p_a == nullptr; }
	static bool compute(const Quaternion &p_a, VariantNil) { return ieee_equal(p_a, Quaternion()); }
	static bool compute(const Color &p_a, VariantNil) { return ieee_equal(p_a, Color(0, 0, 0, 1)); }
	static bool compute(const Transform2D &p_a, VariantNil) { return ieee_equal(p_a, Transform2D()); }
	static bool compute(const Basis &p_a, VariantNil) { return ieee_equal(p_a, Basis()); }
	static bool compute(const Transform3D &p_a, VariantNil) { return ieee_equal(p_a, Transform3D()); }
	static bool compute(const Projection &p_a, VariantNil) { return ieee_equal(p_a, Projection()); }
	static bool compute(const ::RID &p_a, VariantNil) { return p_a.get_id() == 0; }
	static bool compute(const Callable &p_a, VariantNil) { return p_a.is_null(); }
	static bool compute(const Signal &p_a, VariantNil) { return p_a.is_null(); }
	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Rect2> || std::is_same_v<T, Plane> || std::is_same_v<T, ::AABB>)
	static bool compute(const T &p_a, VariantNil) { return ieee_equal(p_a, T()); }
	template <class T>
		requires is_int_math<T>
	static bool compute(const T &p_a, VariantNil) { return op_math::bits_equal(p_a, T()); }
	template <class T>
		requires(std::is_same_v<T, String> || std::is_same_v<T, StringName> || std::is_same_v<T, NodePath> ||
				std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>)
	static bool compute(const T &p_a, VariantNil) { return p_a.is_empty(); }
	template <class T>
	static bool compute(const Vector<T> &p_a, VariantNil) { return p_a.size() == 0; }
};

struct ShiftLeft {
	static int64_t compute(int64_t p_a, int64_t p_b) { return int64_t(uint64_t(p_a) << (uint64_t(p_b) & 63u)); }
};
struct ShiftRight {
	// Arithmetic shift of the two's complement pattern (well defined in C++20).
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a >> (uint64_t(p_b) & 63u); }
};
struct BitAnd {
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a & p_b; }
};
struct BitOr {
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a | p_b; }
};
struct BitXor {
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a ^ p_b; }
};
struct BitNegate {
	static int64_t compute(int64_t p_a, VariantNil) { return ~p_a; }
};

// ---------------------------------------------------------------------------
// Containment in packed arrays and text.
// ---------------------------------------------------------------------------

/// One element of a number array against an int or float value, compared in
/// the wider of the two types: no operand is narrowed, so 256 is not in a
/// byte array holding 0 and 0.1 (a double) is not the float nearest to it.
template <class E>
_FORCE_INLINE_ bool number_matches(E p_element, int64_t p_value) {
	if constexpr (std::is_integral_v<E>) {
		return int64_t(p_element) == p_value;
	} else {
		return op_math::int_equals_real(p_value, double(p_element));
	}
}
template <class E>
_FORCE_INLINE_ bool number_matches(E p_element, double p_value) {
	if constexpr (std::is_integral_v<E>) {
		return op_math::int_equals_real(int64_t(p_element), p_value);
	} else {
		return double(p_element) == p_value;
	}
}

struct In {
	template <class E, class N>
		requires(Number<N> && std::is_arithmetic_v<E>)
	static bool compute(N p_value, const Vector<E> &p_array) {
		const E *elements = p_array.ptr();
		const int64_t n = p_array.size();
		for (int64_t i = 0; i < n; i++) {
			if (number_matches(elements[i], p_value)) {
				return true;
			}
		}
		return false;
	}
	template <class T>
		requires(is_real_vector<T> || std::is_same_v<T, Color>)
	static bool compute(const T &p_value, const Vector<T> &p_array) {
		const T *elements = p_array.ptr();
		const int64_t n = p_array.size();
		for (int64_t i = 0; i < n; i++) {
			if (ieee_equal(elements[i], p_value)) {
				return true;
			}
		}
		return false;
	}
	static bool compute(const String &p_value, const PackedStringArray &p_array) {
		const String *elements = p_array.ptr();
		const int64_t n = p_array.size();
		for (int64_t i = 0; i < n; i++) {
			if (elements[i] == p_value) {
				return true;
			}
		}
		return false;
	}
	static bool compute(const StringName &p_value, const PackedStringArray &p_array) { return compute(String(p_value), p_array); }
	template <class A, class B>
		requires((std::is_same_v<A, String> || std::is_same_v<A, StringName>) && (std::is_same_v<B, String> || std::is_same_v<B, StringName>))
	static bool compute(const A &p_what, const B &p_in) {
		return op_services::text_contains(text(p_what), text(p_in));
	}
};

} // namespace op_rules
