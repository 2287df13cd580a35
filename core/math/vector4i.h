#pragma once

#include "core/math/vector2i.h"
#include "core/math/vector4.h"

class String;

/// 4D integer vector.
struct [[nodiscard]] Vector4i {
	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
			int32_t w;
		};
		int32_t coord[4];
	};

	constexpr Vector4i() :
			x(0), y(0), z(0), w(0) {}
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	_FORCE_INLINE_ int32_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_axis) const { return coord[p_axis]; }

	/// Axis of the smallest component; ties go to the later axis.
	int min_axis_index() const {
		int axis = 0;
		for (int i = 1; i < 4; i++) {
			if (coord[i] <= coord[axis]) {
				axis = i;
			}
		}
		return axis;
	}
	/// Axis of the largest component; ties go to the earlier axis.
	int max_axis_index() const {
		int axis = 0;
		for (int i = 1; i < 4; i++) {
			if (coord[i] > coord[axis]) {
				axis = i;
			}
		}
		return axis;
	}
	int64_t length_squared() const { return (int64_t)x * x + (int64_t)y * y + (int64_t)z * z + (int64_t)w * w; }
	double length() const { return ::sqrt((double)length_squared()); }
	Vector4i clamp(const Vector4i &p_lo, const Vector4i &p_hi) const {
		Vector4i r;
		for (int i = 0; i < 4; i++) {
			r[i] = coord[i] < p_lo[i] ? p_lo[i] : (coord[i] < p_hi[i] ? coord[i] : p_hi[i]);
		}
		return r;
	}
	Vector4i clampi(int32_t p_lo, int32_t p_hi) const { return clamp(Vector4i(p_lo, p_lo, p_lo, p_lo), Vector4i(p_hi, p_hi, p_hi, p_hi)); }
	Vector4i snapped(const Vector4i &p_step) const {
		return Vector4i(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y), Math::snapped(z, p_step.z), Math::snapped(w, p_step.w));
	}
	Vector4i snappedi(int32_t p_step) const { return snapped(Vector4i(p_step, p_step, p_step, p_step)); }
	Vector4i abs() const { return Vector4i(x < 0 ? -x : x, y < 0 ? -y : y, z < 0 ? -z : z, w < 0 ? -w : w); }
	Vector4i sign() const { return Vector4i(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w)); }

	// Operators: wrapping arithmetic, division and remainder by zero give 0 (see Vector2i).
	constexpr Vector4i operator+(const Vector4i &p_b) const {
		return Vector4i(Vector2i::wrap_add(x, p_b.x), Vector2i::wrap_add(y, p_b.y), Vector2i::wrap_add(z, p_b.z), Vector2i::wrap_add(w, p_b.w));
	}
	constexpr Vector4i operator-(const Vector4i &p_b) const {
		return Vector4i(Vector2i::wrap_sub(x, p_b.x), Vector2i::wrap_sub(y, p_b.y), Vector2i::wrap_sub(z, p_b.z), Vector2i::wrap_sub(w, p_b.w));
	}
	constexpr Vector4i operator*(const Vector4i &p_b) const {
		return Vector4i(Vector2i::wrap_mul(x, p_b.x), Vector2i::wrap_mul(y, p_b.y), Vector2i::wrap_mul(z, p_b.z), Vector2i::wrap_mul(w, p_b.w));
	}
	constexpr Vector4i operator/(const Vector4i &p_b) const {
		return Vector4i(Vector2i::safe_div(x, p_b.x), Vector2i::safe_div(y, p_b.y), Vector2i::safe_div(z, p_b.z), Vector2i::safe_div(w, p_b.w));
	}
	constexpr Vector4i operator*(int32_t p_s) const { return *this * Vector4i(p_s, p_s, p_s, p_s); }
	constexpr Vector4i operator/(int32_t p_s) const { return *this / Vector4i(p_s, p_s, p_s, p_s); }
	constexpr Vector4i operator-() const { return Vector4i() - *this; }
	constexpr bool operator==(const Vector4i &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z && w == p_b.w; }
	constexpr bool operator!=(const Vector4i &p_b) const { return !(*this == p_b); }

	operator Vector4() const { return Vector4((real_t)x, (real_t)y, (real_t)z, (real_t)w); }

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y, z, w)" in decimal (body in math_text.cpp).
	operator String() const;
};
