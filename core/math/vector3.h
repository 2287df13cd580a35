#pragma once

#include "core/error/error_macros.h"
#include "core/math/vector2.h"

class String;

struct Basis;
struct Vector3i;

/// 3D real vector: positions, normals, directions and scales.
/// A plain value; every method is pure and single precision unless it says "in place".
struct [[nodiscard]] Vector3 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
		};
		real_t coord[3];
	};

	constexpr Vector3() :
			x(0), y(0), z(0) {}
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	_FORCE_INLINE_ real_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const real_t &operator[](int p_axis) const { return coord[p_axis]; }

	// Measures ----------------------------------------------------------------

	real_t length_squared() const { return x * x + y * y + z * z; }
	real_t length() const { return Math::sqrt(length_squared()); }
	real_t distance_to(const Vector3 &p_b) const { return (p_b - *this).length(); }
	real_t distance_squared_to(const Vector3 &p_b) const { return (p_b - *this).length_squared(); }

	/// Divides by the length in place; a zero (or underflowing) squared length gives (0, 0, 0).
	void normalize() {
		const real_t l = length_squared();
		if (l == 0) {
			x = y = z = 0;
		} else {
			const real_t r = Math::sqrt(l);
			x /= r;
			y /= r;
			z /= r;
		}
	}
	Vector3 normalized() const {
		Vector3 v = *this;
		v.normalize();
		return v;
	}
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	Vector3 limit_length(real_t p_limit = 1.0f) const {
		const real_t l = length();
		Vector3 v = *this;
		if (l > 0 && p_limit < l) {
			v = (v / l) * p_limit;
		}
		return v;
	}
	Vector3 move_toward(const Vector3 &p_to, real_t p_delta) const {
		const Vector3 d = p_to - *this;
		const real_t l = d.length();
		return (l <= p_delta || l < CMP_TOLERANCE) ? p_to : *this + (d / l) * p_delta;
	}

	// Products and directions -------------------------------------------------

	real_t dot(const Vector3 &p_b) const { return x * p_b.x + y * p_b.y + z * p_b.z; }
	Vector3 cross(const Vector3 &p_b) const {
		return Vector3((y * p_b.z) - (z * p_b.y), (z * p_b.x) - (x * p_b.z), (x * p_b.y) - (y * p_b.x));
	}
	/// The matrix whose row i, column j is this[i] × p_b[j].
	Basis outer(const Vector3 &p_b) const;
	Vector3 direction_to(const Vector3 &p_to) const { return (p_to - *this).normalized(); }
	real_t angle_to(const Vector3 &p_to) const { return Math::atan2(cross(p_to).length(), dot(p_to)); }
	Vector3 project(const Vector3 &p_b) const { return p_b * (dot(p_b) / p_b.length_squared()); }
	Vector3 slide(const Vector3 &p_normal) const { return *this - p_normal * dot(p_normal); }
	Vector3 reflect(const Vector3 &p_normal) const { return (p_normal + p_normal) * dot(p_normal) - *this; }
	Vector3 bounce(const Vector3 &p_normal) const { return -reflect(p_normal); }
	/// Turns the vector in place about p_axis by p_angle radians (the axis is used as passed).
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Vector3 rotated(const Vector3 &p_axis, real_t p_angle) const {
		Vector3 v = *this;
		v.rotate(p_axis, p_angle);
		return v;
	}
	/// A unit vector perpendicular to this one; the zero vector is refused with an error.
	Vector3 get_any_perpendicular() const {
		ERR_FAIL_COND_V_MSG(is_zero_approx(), Vector3(0, 0, 0), "The Vector3 must not be zero.");
		const real_t ax = Math::abs(x);
		const Vector3 helper = (ax <= Math::abs(y) && ax <= Math::abs(z)) ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
		return cross(helper).normalized();
	}

	// Octahedral packing of unit directions -------------------------------------

	/// Maps a direction to the unit square (the zero vector gives NaN).
	Vector2 octahedron_encode() const;
	/// The direction stored by `octahedron_encode`; the zero vector comes back as (0, 0, 0).
	static Vector3 octahedron_decode(const Vector2 &p_oct);
	/// Octahedral encoding whose y also carries a sign: the lower half of the y
	/// range for p_sign < 0, the upper half otherwise, never exactly 0.5.
	Vector2 octahedron_encode_with_sign(real_t p_sign) const;
	/// Octahedral tangent encoding: as `octahedron_encode`, then y moved into (0.5, 1]
	/// (or, for a negative or NaN sign, mirrored into [0, 0.5)); y never equals 0.5.
	Vector2 octahedron_encode_tangent(real_t p_sign) const;
	/// Same as `octahedron_encode_tangent`.
	Vector2 encode_tangent_with_sign(real_t p_sign) const { return octahedron_encode_tangent(p_sign); }

	// Component-wise ----------------------------------------------------------

	int min_axis_index() const { return x < y ? (x < z ? 0 : 2) : (y < z ? 1 : 2); }
	int max_axis_index() const { return x < y ? (y < z ? 2 : 1) : (x < z ? 2 : 0); }
	Vector3 abs() const { return Vector3(Math::abs(x), Math::abs(y), Math::abs(z)); }
	Vector3 sign() const { return Vector3(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3 floor() const { return Vector3(Math::floor(x), Math::floor(y), Math::floor(z)); }
	Vector3 ceil() const { return Vector3(Math::ceil(x), Math::ceil(y), Math::ceil(z)); }
	Vector3 round() const { return Vector3(Math::round(x), Math::round(y), Math::round(z)); }
	Vector3 inverse() const { return Vector3(1.0f / x, 1.0f / y, 1.0f / z); }
	Vector3 min(const Vector3 &p_b) const { return Vector3(x < p_b.x ? x : p_b.x, y < p_b.y ? y : p_b.y, z < p_b.z ? z : p_b.z); }
	Vector3 max(const Vector3 &p_b) const { return Vector3(x > p_b.x ? x : p_b.x, y > p_b.y ? y : p_b.y, z > p_b.z ? z : p_b.z); }
	Vector3 clamp(const Vector3 &p_lo, const Vector3 &p_hi) const {
		return Vector3(p_lo.x > x ? p_lo.x : (p_hi.x < x ? p_hi.x : x),
				p_lo.y > y ? p_lo.y : (p_hi.y < y ? p_hi.y : y),
				p_lo.z > z ? p_lo.z : (p_hi.z < z ? p_hi.z : z));
	}
	Vector3 clampf(real_t p_lo, real_t p_hi) const { return clamp(Vector3(p_lo, p_lo, p_lo), Vector3(p_hi, p_hi, p_hi)); }
	Vector3 snapped(const Vector3 &p_step) const {
		return Vector3(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y), Math::snapped(z, p_step.z));
	}
	Vector3 snappedf(real_t p_step) const { return snapped(Vector3(p_step, p_step, p_step)); }
	Vector3 posmod(real_t p_mod) const { return Vector3(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod)); }
	Vector3 posmodv(const Vector3 &p_m) const { return Vector3(Math::fposmod(x, p_m.x), Math::fposmod(y, p_m.y), Math::fposmod(z, p_m.z)); }
	Vector3 lerp(const Vector3 &p_to, real_t p_weight) const {
		return Vector3(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight), Math::lerp(z, p_to.z, p_weight));
	}
	Vector3 cubic_interpolate(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b, real_t p_weight) const {
		return Vector3(Math::cubic_interpolate(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight),
				Math::cubic_interpolate(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight),
				Math::cubic_interpolate(z, p_b.z, p_pre_a.z, p_post_b.z, p_weight));
	}

	// Tests ---------------------------------------------------------------------

	bool is_equal_approx(const Vector3 &p_b) const {
		return Math::is_equal_approx(x, p_b.x) && Math::is_equal_approx(y, p_b.y) && Math::is_equal_approx(z, p_b.z);
	}
	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z); }

	// Operators -----------------------------------------------------------------

	constexpr Vector3 operator+(const Vector3 &p_b) const { return Vector3(x + p_b.x, y + p_b.y, z + p_b.z); }
	constexpr Vector3 operator-(const Vector3 &p_b) const { return Vector3(x - p_b.x, y - p_b.y, z - p_b.z); }
	constexpr Vector3 operator*(const Vector3 &p_b) const { return Vector3(x * p_b.x, y * p_b.y, z * p_b.z); }
	constexpr Vector3 operator/(const Vector3 &p_b) const { return Vector3(x / p_b.x, y / p_b.y, z / p_b.z); }
	constexpr Vector3 operator*(real_t p_s) const { return Vector3(x * p_s, y * p_s, z * p_s); }
	constexpr Vector3 operator/(real_t p_s) const { return Vector3(x / p_s, y / p_s, z / p_s); }
	constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
	Vector3 &operator+=(const Vector3 &p_b) { return *this = *this + p_b; }
	Vector3 &operator-=(const Vector3 &p_b) { return *this = *this - p_b; }
	Vector3 &operator*=(const Vector3 &p_b) { return *this = *this * p_b; }
	Vector3 &operator/=(const Vector3 &p_b) { return *this = *this / p_b; }
	Vector3 &operator*=(real_t p_s) { return *this = *this * p_s; }
	Vector3 &operator/=(real_t p_s) { return *this = *this / p_s; }
	constexpr bool operator==(const Vector3 &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z; }
	constexpr bool operator!=(const Vector3 &p_b) const { return !(*this == p_b); }
	constexpr bool operator<(const Vector3 &p_b) const {
		return x == p_b.x ? (y == p_b.y ? z < p_b.z : y < p_b.y) : x < p_b.x;
	}
	constexpr bool operator>(const Vector3 &p_b) const {
		return x == p_b.x ? (y == p_b.y ? z > p_b.z : y > p_b.y) : x > p_b.x;
	}
	constexpr bool operator<=(const Vector3 &p_b) const {
		return x == p_b.x ? (y == p_b.y ? z <= p_b.z : y < p_b.y) : x < p_b.x;
	}
	constexpr bool operator>=(const Vector3 &p_b) const {
		return x == p_b.x ? (y == p_b.y ? z >= p_b.z : y > p_b.y) : x > p_b.x;
	}

	/// Each component truncated toward zero (NaN gives 0, out-of-range values saturate).
	operator Vector3i() const;

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y, z)", each component as float text (body in math_text.cpp).
	operator String() const;
};

constexpr Vector3 operator*(real_t p_s, const Vector3 &p_v) { return p_v * p_s; }
