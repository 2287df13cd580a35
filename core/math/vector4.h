#pragma once

#include "core/math/math_funcs.h"

class String;

struct Vector4i;

/// 4D real vector: projection matrix columns and four-channel animation values.
struct [[nodiscard]] Vector4 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t coord[4];
	};

	constexpr Vector4() :
			x(0), y(0), z(0), w(0) {}
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	_FORCE_INLINE_ real_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const real_t &operator[](int p_axis) const { return coord[p_axis]; }

	// Measures (sums of squares in the order x, y, z, w) -------------------------

	real_t length_squared() const { return x * x + y * y + z * z + w * w; }
	real_t length() const { return Math::sqrt(length_squared()); }
	real_t distance_squared_to(const Vector4 &p_b) const { return (p_b - *this).length_squared(); }
	real_t distance_to(const Vector4 &p_b) const { return (p_b - *this).length(); }
	void normalize() {
		const real_t s = length_squared();
		if (s == 0) {
			x = y = z = w = 0;
		} else {
			const real_t r = Math::sqrt(s);
			x /= r;
			y /= r;
			z /= r;
			w /= r;
		}
	}
	/// Each component divided by the length; a zero (or underflowing) vector gives (0, 0, 0, 0).
	Vector4 normalized() const {
		Vector4 v = *this;
		v.normalize();
		return v;
	}
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	Vector4 direction_to(const Vector4 &p_to) const { return (p_to - *this).normalized(); }
	real_t dot(const Vector4 &p_b) const { return x * p_b.x + y * p_b.y + z * p_b.z + w * p_b.w; }

	// Component-wise ----------------------------------------------------------

	Vector4 abs() const { return Vector4(Math::abs(x), Math::abs(y), Math::abs(z), Math::abs(w)); }
	Vector4 sign() const { return Vector4(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w)); }
	Vector4 inverse() const { return Vector4(1.0f / x, 1.0f / y, 1.0f / z, 1.0f / w); }
	Vector4 floor() const { return Vector4(Math::floor(x), Math::floor(y), Math::floor(z), Math::floor(w)); }
	Vector4 ceil() const { return Vector4(Math::ceil(x), Math::ceil(y), Math::ceil(z), Math::ceil(w)); }
	Vector4 round() const { return Vector4(Math::round(x), Math::round(y), Math::round(z), Math::round(w)); }
	Vector4 lerp(const Vector4 &p_to, real_t p_weight) const {
		return Vector4(x + (p_to.x - x) * p_weight, y + (p_to.y - y) * p_weight, z + (p_to.z - z) * p_weight, w + (p_to.w - w) * p_weight);
	}
	Vector4 cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight) const {
		Vector4 r;
		for (int i = 0; i < 4; i++) {
			r[i] = Math::cubic_interpolate(coord[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight);
		}
		return r;
	}
	Vector4 cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight,
			real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
		Vector4 r;
		for (int i = 0; i < 4; i++) {
			r[i] = Math::cubic_interpolate_in_time(coord[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight, p_b_t, p_pre_a_t, p_post_b_t);
		}
		return r;
	}
	Vector4 clamp(const Vector4 &p_lo, const Vector4 &p_hi) const {
		Vector4 r;
		for (int i = 0; i < 4; i++) {
			r[i] = p_lo[i] > coord[i] ? p_lo[i] : (p_hi[i] < coord[i] ? p_hi[i] : coord[i]);
		}
		return r;
	}
	Vector4 clampf(real_t p_lo, real_t p_hi) const { return clamp(Vector4(p_lo, p_lo, p_lo, p_lo), Vector4(p_hi, p_hi, p_hi, p_hi)); }
	Vector4 snapped(const Vector4 &p_step) const {
		return Vector4(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y), Math::snapped(z, p_step.z), Math::snapped(w, p_step.w));
	}
	Vector4 snappedf(real_t p_step) const { return snapped(Vector4(p_step, p_step, p_step, p_step)); }
	Vector4 posmod(real_t p_mod) const { return posmodv(Vector4(p_mod, p_mod, p_mod, p_mod)); }
	Vector4 posmodv(const Vector4 &p_m) const {
		return Vector4(Math::fposmod(x, p_m.x), Math::fposmod(y, p_m.y), Math::fposmod(z, p_m.z), Math::fposmod(w, p_m.w));
	}
	Vector4 min(const Vector4 &p_b) const {
		return Vector4(x < p_b.x ? x : p_b.x, y < p_b.y ? y : p_b.y, z < p_b.z ? z : p_b.z, w < p_b.w ? w : p_b.w);
	}
	Vector4 max(const Vector4 &p_b) const {
		return Vector4(x > p_b.x ? x : p_b.x, y > p_b.y ? y : p_b.y, z > p_b.z ? z : p_b.z, w > p_b.w ? w : p_b.w);
	}
	/// Axis of the smallest component; ties go to the later axis.
	int min_axis_index() const {
		int axis = 0;
		real_t best = x;
		for (int i = 1; i < 4; i++) {
			if (coord[i] <= best) {
				best = coord[i];
				axis = i;
			}
		}
		return axis;
	}
	/// Axis of the largest component; ties go to the earlier axis.
	int max_axis_index() const {
		int axis = 0;
		real_t best = x;
		for (int i = 1; i < 4; i++) {
			if (coord[i] > best) {
				best = coord[i];
				axis = i;
			}
		}
		return axis;
	}

	// Tests ---------------------------------------------------------------------

	bool is_equal_approx(const Vector4 &p_b) const {
		return Math::is_equal_approx(x, p_b.x) && Math::is_equal_approx(y, p_b.y) && Math::is_equal_approx(z, p_b.z) &&
				Math::is_equal_approx(w, p_b.w);
	}
	bool is_zero_approx() const {
		return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z) && Math::is_zero_approx(w);
	}
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w); }
	/// Identity test for hashing: components match when equal or both NaN (so -0 matches +0).
	bool same_value(const Vector4 &p_b) const {
		for (int i = 0; i < 4; i++) {
			const real_t a = coord[i];
			const real_t b = p_b.coord[i];
			if (!(a == b || (a != a && b != b))) {
				return false;
			}
		}
		return true;
	}

	// Operators -----------------------------------------------------------------

	constexpr Vector4 operator+(const Vector4 &p_b) const { return Vector4(x + p_b.x, y + p_b.y, z + p_b.z, w + p_b.w); }
	constexpr Vector4 operator-(const Vector4 &p_b) const { return Vector4(x - p_b.x, y - p_b.y, z - p_b.z, w - p_b.w); }
	constexpr Vector4 operator*(const Vector4 &p_b) const { return Vector4(x * p_b.x, y * p_b.y, z * p_b.z, w * p_b.w); }
	constexpr Vector4 operator/(const Vector4 &p_b) const { return Vector4(x / p_b.x, y / p_b.y, z / p_b.z, w / p_b.w); }
	constexpr Vector4 operator*(real_t p_s) const { return Vector4(x * p_s, y * p_s, z * p_s, w * p_s); }
	constexpr Vector4 operator/(real_t p_s) const { return Vector4(x / p_s, y / p_s, z / p_s, w / p_s); }
	constexpr Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
	Vector4 &operator+=(const Vector4 &p_b) { return *this = *this + p_b; }
	Vector4 &operator-=(const Vector4 &p_b) { return *this = *this - p_b; }
	Vector4 &operator*=(const Vector4 &p_b) { return *this = *this * p_b; }
	Vector4 &operator/=(const Vector4 &p_b) { return *this = *this / p_b; }
	Vector4 &operator*=(real_t p_s) { return *this = *this * p_s; }
	Vector4 &operator/=(real_t p_s) { return *this = *this / p_s; }
	constexpr bool operator==(const Vector4 &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z && w == p_b.w; }
	constexpr bool operator!=(const Vector4 &p_b) const { return !(*this == p_b); }

	/// Each component truncated toward zero (NaN gives 0, out-of-range values saturate).
	operator Vector4i() const;

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y, z, w)", each component as float text (body in math_text.cpp).
	operator String() const;
};

constexpr Vector4 operator*(real_t p_s, const Vector4 &p_v) { return p_v * p_s; }
