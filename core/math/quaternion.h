#pragma once

#include "core/math/vector3.h"

class String;

/// Rotation as a quaternion (x, y, z vector part, w scalar part); identity (0, 0, 0, 1).
/// No operation checks for unit length.
struct [[nodiscard]] Quaternion {
	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t components[4];
	};

	constexpr Quaternion() :
			x(0), y(0), z(0), w(1) {}
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	/// Rotation of p_angle radians about p_axis; the axis length divides out, a zero axis gives (0, 0, 0, 0).
	Quaternion(const Vector3 &p_axis, real_t p_angle);

	_FORCE_INLINE_ real_t &operator[](int p_index) { return components[p_index]; }
	_FORCE_INLINE_ const real_t &operator[](int p_index) const { return components[p_index]; }

	/// Four-component dot product, summed x, y, z, w.
	real_t dot(const Quaternion &p_q) const { return x * p_q.x + y * p_q.y + z * p_q.z + w * p_q.w; }
	real_t length_squared() const { return dot(*this); }
	real_t length() const { return Math::sqrt(length_squared()); }
	/// Multiplies by one reciprocal of the length (the zero quaternion gives NaN).
	void normalize() { *this = *this * (1.0f / length()); }
	Quaternion normalized() const { return *this * (1.0f / length()); }
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	/// The conjugate (-x, -y, -z, w); it does not normalise.
	Quaternion inverse() const { return Quaternion(-x, -y, -z, w); }
	bool is_equal_approx(const Quaternion &p_q) const {
		return Math::is_equal_approx(x, p_q.x) && Math::is_equal_approx(y, p_q.y) && Math::is_equal_approx(z, p_q.z) &&
				Math::is_equal_approx(w, p_q.w);
	}
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w); }

	/// Rotation angle, 2·acos(w) with the clamped arc cosine.
	real_t get_angle() const;
	/// Rotation axis; the vector part itself when |w| > 0.99999.
	Vector3 get_axis() const;
	real_t angle_to(const Quaternion &p_to) const;
	Quaternion log() const;
	Quaternion exp() const;
	Vector3 get_euler(EulerOrder p_order = EulerOrder::YXZ) const;
	/// Rotation of Euler angles applied Y, then X, then Z (R = Y·X·Z).
	static Quaternion from_euler(const Vector3 &p_euler);

	/// Spherical interpolation along the shorter arc.
	Quaternion slerp(const Quaternion &p_to, real_t p_weight) const;
	/// Spherical interpolation without the sign correction of the target.
	Quaternion slerpni(const Quaternion &p_to, real_t p_weight) const;
	/// Spherical cubic interpolation through pre, this, to, post.
	Quaternion spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b,
			real_t p_weight) const;
	/// The same with explicit key times (p_b_t from this key, p_pre_a_t normally negative).
	Quaternion spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b,
			real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	/// Rotates a vector (meaningful for unit quaternions).
	Vector3 xform(const Vector3 &p_v) const {
		const Vector3 u(x, y, z);
		const Vector3 uv = u.cross(p_v);
		return p_v + ((uv * w) + u.cross(uv)) * 2.0f;
	}
	Vector3 xform_inv(const Vector3 &p_v) const { return inverse().xform(p_v); }

	/// Hamilton product (p_q applied first).
	Quaternion operator*(const Quaternion &p_q) const {
		return Quaternion(w * p_q.x + x * p_q.w + y * p_q.z - z * p_q.y,
				w * p_q.y + y * p_q.w + z * p_q.x - x * p_q.z,
				w * p_q.z + z * p_q.w + x * p_q.y - y * p_q.x,
				w * p_q.w - x * p_q.x - y * p_q.y - z * p_q.z);
	}
	Quaternion &operator*=(const Quaternion &p_q) { return *this = *this * p_q; }
	constexpr Quaternion operator+(const Quaternion &p_q) const { return Quaternion(x + p_q.x, y + p_q.y, z + p_q.z, w + p_q.w); }
	constexpr Quaternion operator-(const Quaternion &p_q) const { return Quaternion(x - p_q.x, y - p_q.y, z - p_q.z, w - p_q.w); }
	constexpr Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
	constexpr Quaternion operator*(real_t p_s) const { return Quaternion(x * p_s, y * p_s, z * p_s, w * p_s); }
	constexpr Quaternion operator/(real_t p_s) const { return *this * (1.0f / p_s); }
	constexpr bool operator==(const Quaternion &p_q) const { return x == p_q.x && y == p_q.y && z == p_q.z && w == p_q.w; }
	constexpr bool operator!=(const Quaternion &p_q) const { return !(*this == p_q); }

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y, z, w)", whole numbers without ".0" (body in math_text.cpp).
	operator String() const;
};

constexpr Quaternion operator*(real_t p_s, const Quaternion &p_q) { return p_q * p_s; }
