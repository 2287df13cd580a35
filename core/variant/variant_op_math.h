#pragma once

// Component-wise arithmetic for the operator rules. The math value types are
// plain runs of 32-bit floats or 32-bit integers, so one loop over the
// components serves every vector, colour, quaternion and matrix; each
// operation is rounded to single precision on its own (the build has
// -ffp-contract=off), and integer components wrap in two's complement.

#include "core/typedefs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace op_math {

/// Number of 32-bit components of a plain math type.
template <class T>
inline constexpr int components = int(sizeof(T) / 4);

/// The components of `p_value` as an array of `E` (float or int32_t).
template <class E, class T>
struct Components {
	E c[components<T>];
	_FORCE_INLINE_ explicit Components(const T &p_value) { std::memcpy(c, &p_value, sizeof(T)); }
	_FORCE_INLINE_ Components() = default;
	_FORCE_INLINE_ T get() const {
		T out;
		std::memcpy(static_cast<void *>(&out), c, sizeof(T));
		return out;
	}
};

/// `p_fn` applied to each pair of float components.
template <class T, class F>
_FORCE_INLINE_ T map2f(const T &p_a, const T &p_b, F p_fn) {
	Components<float, T> a(p_a);
	const Components<float, T> b(p_b);
	for (int i = 0; i < components<T>; i++) {
		a.c[i] = p_fn(a.c[i], b.c[i]);
	}
	return a.get();
}

/// `p_fn` applied to each float component with a scalar.
template <class T, class F>
_FORCE_INLINE_ T map1f(const T &p_a, F p_fn) {
	Components<float, T> a(p_a);
	for (int i = 0; i < components<T>; i++) {
		a.c[i] = p_fn(a.c[i]);
	}
	return a.get();
}

/// `p_fn` applied to each pair of 32-bit integer components.
template <class T, class F>
_FORCE_INLINE_ T map2i(const T &p_a, const T &p_b, F p_fn) {
	Components<int32_t, T> a(p_a);
	const Components<int32_t, T> b(p_b);
	for (int i = 0; i < components<T>; i++) {
		a.c[i] = p_fn(a.c[i], b.c[i]);
	}
	return a.get();
}

/// `p_fn` applied to each 32-bit integer component.
template <class T, class F>
_FORCE_INLINE_ T map1i(const T &p_a, F p_fn) {
	Components<int32_t, T> a(p_a);
	for (int i = 0; i < components<T>; i++) {
		a.c[i] = p_fn(a.c[i]);
	}
	return a.get();
}

/// Integer vector to the real vector of the same size, component by component.
template <class RV, class IV>
_FORCE_INLINE_ RV to_real(const IV &p_v) {
	static_assert(sizeof(RV) == sizeof(IV));
	const Components<int32_t, IV> in(p_v);
	Components<float, RV> out;
	for (int i = 0; i < components<IV>; i++) {
		out.c[i] = float(in.c[i]);
	}
	return out.get();
}

/// True when every float component is equal under IEEE rules (NaN never
/// equal, -0 equal to +0).
template <class T>
_FORCE_INLINE_ bool ieee_equal(const T &p_a, const T &p_b) {
	const Components<float, T> a(p_a);
	const Components<float, T> b(p_b);
	for (int i = 0; i < components<T>; i++) {
		if (!(a.c[i] == b.c[i])) {
			return false;
		}
	}
	return true;
}

/// True when the two values hold the same bytes (integer types).
template <class T>
_FORCE_INLINE_ bool bits_equal(const T &p_a, const T &p_b) {
	return std::memcmp(&p_a, &p_b, sizeof(T)) == 0;
}

// Wrapping and non-trapping integer arithmetic. The divisions answer 0 for a
// zero divisor and wrap the one quotient that does not fit (MIN / -1 gives
// MIN, MIN % -1 gives 0): the validated and pointer forms have no failure
// channel, and the hardware would trap on both.

template <class I>
_FORCE_INLINE_ I wrap_add(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return I(U(p_a) + U(p_b));
}
template <class I>
_FORCE_INLINE_ I wrap_sub(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return I(U(p_a) - U(p_b));
}
template <class I>
_FORCE_INLINE_ I wrap_mul(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return I(U(p_a) * U(p_b));
}
template <class I>
_FORCE_INLINE_ I wrap_neg(I p_a) {
	using U = std::make_unsigned_t<I>;
	return I(U(0) - U(p_a));
}
template <class I>
_FORCE_INLINE_ I safe_div(I p_a, I p_b) {
	if (p_b == 0) {
		return 0;
	}
	if (p_b == -1) {
		return wrap_neg(p_a);
	}
	return p_a / p_b;
}
template <class I>
_FORCE_INLINE_ I safe_mod(I p_a, I p_b) {
	if (p_b == 0 || p_b == -1) {
		return 0;
	}
	return p_a % p_b;
}

/// The low 32 bits of an int, as the signed component type.
_FORCE_INLINE_ int32_t low32(int64_t p_v) {
	return int32_t(uint32_t(uint64_t(p_v)));
}

/// The double result of `pow` as an int: truncated toward zero; NaN and
/// anything outside the 64-bit range (infinities included) give the most
/// negative int, a fixed answer where the plain conversion is undefined.
_FORCE_INLINE_ int64_t pow_result_to_int(double p_r) {
	if (p_r >= -9223372036854775808.0 && p_r < 9223372036854775808.0) {
		return int64_t(p_r);
	}
	return INT64_MIN;
}

/// True when the int and the real number are the same number (no rounding
/// of either side): the comparison in the wider of the two types.
_FORCE_INLINE_ bool int_equals_real(int64_t p_i, double p_r) {
	if (!(p_r >= -9223372036854775808.0 && p_r < 9223372036854775808.0)) {
		return false; // NaN, infinities and numbers beyond the int range.
	}
	if (std::trunc(p_r) != p_r) {
		return false;
	}
	return int64_t(p_r) == p_i;
}

} // namespace op_math
