#pragma once

#include "core/math/vector2i.h"
#include "core/math/vector3.h"

class String;

/// 3D integer vector: voxel and grid cells.
struct [[nodiscard]] Vector3i {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
		};
		int32_t coord[3];
	};

	constexpr Vector3i() :
			x(0), y(0), z(0) {}
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	_FORCE_INLINE_ int32_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_axis) const { return coord[p_axis]; }

	/// Axis of the smallest component; ties go to the later axis.
	int min_axis_index() const { return x < y ? (x < z ? 0 : 2) : (y < z ? 1 : 2); }
	/// Axis of the largest component; ties go to the earlier axis.
	int max_axis_index() const { return x < y ? (y < z ? 2 : 1) : (x < z ? 2 : 0); }

	int64_t length_squared() const { return (int64_t)x * x + (int64_t)y * y + (int64_t)z * z; }
	double length() const { return ::sqrt((double)length_squared()); }

	Vector3i clamp(const Vector3i &p_lo, const Vector3i &p_hi) const {
		return Vector3i(x < p_lo.x ? p_lo.x : (p_hi.x < x ? p_hi.x : x),
				y < p_lo.y ? p_lo.y : (p_hi.y < y ? p_hi.y : y),
				z < p_lo.z ? p_lo.z : (p_hi.z < z ? p_hi.z : z));
	}
	Vector3i clampi(int32_t p_lo, int32_t p_hi) const { return clamp(Vector3i(p_lo, p_lo, p_lo), Vector3i(p_hi, p_hi, p_hi)); }
	Vector3i snapped(const Vector3i &p_step) const {
		return Vector3i(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y), Math::snapped(z, p_step.z));
	}
	Vector3i snappedi(int32_t p_step) const { return snapped(Vector3i(p_step, p_step, p_step)); }
	Vector3i abs() const { return Vector3i(x < 0 ? -x : x, y < 0 ? -y : y, z < 0 ? -z : z); }
	Vector3i sign() const { return Vector3i(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3i min(const Vector3i &p_b) const { return Vector3i(x < p_b.x ? x : p_b.x, y < p_b.y ? y : p_b.y, z < p_b.z ? z : p_b.z); }
	Vector3i max(const Vector3i &p_b) const { return Vector3i(x > p_b.x ? x : p_b.x, y > p_b.y ? y : p_b.y, z > p_b.z ? z : p_b.z); }

	// Operators: wrapping arithmetic, division and remainder by zero give 0 (see Vector2i).
	constexpr Vector3i operator+(const Vector3i &p_b) const {
		return Vector3i(Vector2i::wrap_add(x, p_b.x), Vector2i::wrap_add(y, p_b.y), Vector2i::wrap_add(z, p_b.z));
	}
	constexpr Vector3i operator-(const Vector3i &p_b) const {
		return Vector3i(Vector2i::wrap_sub(x, p_b.x), Vector2i::wrap_sub(y, p_b.y), Vector2i::wrap_sub(z, p_b.z));
	}
	constexpr Vector3i operator*(const Vector3i &p_b) const {
		return Vector3i(Vector2i::wrap_mul(x, p_b.x), Vector2i::wrap_mul(y, p_b.y), Vector2i::wrap_mul(z, p_b.z));
	}
	constexpr Vector3i operator/(const Vector3i &p_b) const {
		return Vector3i(Vector2i::safe_div(x, p_b.x), Vector2i::safe_div(y, p_b.y), Vector2i::safe_div(z, p_b.z));
	}
	constexpr Vector3i operator%(const Vector3i &p_b) const {
		return Vector3i(Vector2i::safe_mod(x, p_b.x), Vector2i::safe_mod(y, p_b.y), Vector2i::safe_mod(z, p_b.z));
	}
	constexpr Vector3i operator*(int32_t p_s) const { return *this * Vector3i(p_s, p_s, p_s); }
	constexpr Vector3i operator/(int32_t p_s) const { return *this / Vector3i(p_s, p_s, p_s); }
	constexpr Vector3i operator%(int32_t p_s) const { return *this % Vector3i(p_s, p_s, p_s); }
	constexpr Vector3i operator-() const { return Vector3i() - *this; }
	Vector3i &operator+=(const Vector3i &p_b) { return *this = *this + p_b; }
	Vector3i &operator-=(const Vector3i &p_b) { return *this = *this - p_b; }
	Vector3i &operator*=(int32_t p_s) { return *this = *this * p_s; }
	Vector3i &operator/=(int32_t p_s) { return *this = *this / p_s; }
	constexpr bool operator==(const Vector3i &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z; }
	constexpr bool operator!=(const Vector3i &p_b) const { return !(*this == p_b); }
	constexpr bool operator<(const Vector3i &p_b) const {
		return x == p_b.x ? (y == p_b.y ? z < p_b.z : y < p_b.y) : x < p_b.x;
	}

	operator Vector3() const { return Vector3((real_t)x, (real_t)y, (real_t)z); }

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y, z)" in decimal (body in math_text.cpp).
	operator String() const;
};
