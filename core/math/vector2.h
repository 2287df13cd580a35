#pragma once

#include "core/math/math_funcs.h"

class String;

struct Vector2i;

/// 2D real vector: positions, directions, sizes and velocities.
/// A plain value; every method is pure and single precision.
struct [[nodiscard]] Vector2 {
	/// Axis indices for `operator[]`.
	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			real_t x;
			real_t y;
		};
		struct {
			real_t width;
			real_t height;
		};
		real_t coord[2];
	};

	constexpr Vector2() :
			x(0), y(0) {}
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}

	_FORCE_INLINE_ real_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const real_t &operator[](int p_axis) const { return coord[p_axis]; }

	// Measures ----------------------------------------------------------------

	/// Square root of x·x + y·y.
	real_t length() const { return Math::sqrt(x * x + y * y); }
	/// x·x + y·y.
	real_t length_squared() const { return x * x + y * y; }
	real_t distance_to(const Vector2 &p_b) const { return Math::sqrt((x - p_b.x) * (x - p_b.x) + (y - p_b.y) * (y - p_b.y)); }
	real_t distance_squared_to(const Vector2 &p_b) const { return (x - p_b.x) * (x - p_b.x) + (y - p_b.y) * (y - p_b.y); }

	/// Divides by the length in place; a zero squared length leaves the vector unchanged.
	void normalize() {
		const real_t l = x * x + y * y;
		if (l != 0) {
			const real_t r = Math::sqrt(l);
			x /= r;
			y /= r;
		}
	}
	/// Each component divided by the length; (0, 0) and underflowing vectors come back unchanged.
	Vector2 normalized() const {
		Vector2 v = *this;
		v.normalize();
		return v;
	}
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }

	/// The vector shortened to p_limit when longer (division before the multiplication).
	Vector2 limit_length(real_t p_limit = 1.0f) const {
		const real_t l = length();
		Vector2 v = *this;
		if (l > 0 && p_limit < l) {
			v = (v / l) * p_limit;
		}
		return v;
	}
	/// Steps toward p_to by p_delta; the target itself when within delta or CMP_TOLERANCE.
	Vector2 move_toward(const Vector2 &p_to, real_t p_delta) const {
		const Vector2 d = p_to - *this;
		const real_t l = d.length();
		return (l <= p_delta || l < CMP_TOLERANCE) ? p_to : *this + (d / l) * p_delta;
	}

	// Directions ----------------------------------------------------------------

	real_t dot(const Vector2 &p_b) const { return x * p_b.x + y * p_b.y; }
	real_t cross(const Vector2 &p_b) const { return x * p_b.y - y * p_b.x; }
	/// Angle of the vector from the +x axis, in radians.
	real_t angle() const { return Math::atan2(y, x); }
	/// Signed angle from this vector to p_b.
	real_t angle_to(const Vector2 &p_b) const { return Math::atan2(x * p_b.y - p_b.x * y, y * p_b.y + x * p_b.x); }
	/// Angle of the direction from this point to the point p_b.
	real_t angle_to_point(const Vector2 &p_b) const { return Math::atan2(p_b.y - y, p_b.x - x); }
	static Vector2 from_angle(real_t p_angle) { return Vector2(Math::cos(p_angle), Math::sin(p_angle)); }
	Vector2 direction_to(const Vector2 &p_to) const { return (p_to - *this).normalized(); }
	Vector2 rotated(real_t p_by) const {
		const real_t s = Math::sin(p_by);
		const real_t c = Math::cos(p_by);
		return Vector2(x * c - y * s, x * s + y * c);
	}
	Vector2 orthogonal() const { return Vector2(y, -x); }
	Vector2 project(const Vector2 &p_b) const { return p_b * (dot(p_b) / (p_b.x * p_b.x + p_b.y * p_b.y)); }
	/// Removes the component along p_normal (which is not checked for unit length).
	Vector2 slide(const Vector2 &p_normal) const { return *this - p_normal * dot(p_normal); }
	Vector2 reflect(const Vector2 &p_normal) const { return (p_normal + p_normal) * dot(p_normal) - *this; }
	Vector2 bounce(const Vector2 &p_normal) const { return -reflect(p_normal); }
	real_t aspect() const { return width / height; }

	// Component-wise ----------------------------------------------------------

	Vector2 abs() const { return Vector2(Math::abs(x), Math::abs(y)); }
	Vector2 sign() const { return Vector2(Math::sign(x), Math::sign(y)); }
	Vector2 floor() const { return Vector2(Math::floor(x), Math::floor(y)); }
	Vector2 ceil() const { return Vector2(Math::ceil(x), Math::ceil(y)); }
	/// Rounds half away from zero.
	Vector2 round() const { return Vector2(Math::round(x), Math::round(y)); }
	Vector2 min(const Vector2 &p_b) const { return Vector2(x < p_b.x ? x : p_b.x, y < p_b.y ? y : p_b.y); }
	Vector2 max(const Vector2 &p_b) const { return Vector2(x > p_b.x ? x : p_b.x, y > p_b.y ? y : p_b.y); }
	Vector2 clamp(const Vector2 &p_lo, const Vector2 &p_hi) const {
		return Vector2(p_lo.x > x ? p_lo.x : (p_hi.x < x ? p_hi.x : x), p_lo.y > y ? p_lo.y : (p_hi.y < y ? p_hi.y : y));
	}
	Vector2 clampf(real_t p_lo, real_t p_hi) const { return clamp(Vector2(p_lo, p_lo), Vector2(p_hi, p_hi)); }
	Vector2 snapped(const Vector2 &p_step) const { return Vector2(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y)); }
	Vector2 snappedf(real_t p_step) const { return snapped(Vector2(p_step, p_step)); }
	Vector2 posmod(real_t p_mod) const { return Vector2(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod)); }
	Vector2 posmodv(const Vector2 &p_modv) const { return Vector2(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y)); }
	/// Per component: own value when below `p_s`, else `p_s`.
	Vector2 minf(real_t p_s) const { return Vector2(x < p_s ? x : p_s, y < p_s ? y : p_s); }
	/// Per component: own value when above `p_s`, else `p_s`.
	Vector2 maxf(real_t p_s) const { return Vector2(x > p_s ? x : p_s, y > p_s ? y : p_s); }
	/// 1 when y > x, else 0 (a tie or NaN gives x).
	int max_axis_index() const { return y > x ? 1 : 0; }
	/// 0 when y > x, else 1 (a tie or NaN gives y).
	int min_axis_index() const { return y > x ? 0 : 1; }
	/// Rotates toward `p_to` by the fraction `p_weight` of the angle between them while
	/// the length moves linearly; a zero vector at either end falls back to `lerp`.
	Vector2 slerp(const Vector2 &p_to, real_t p_weight) const {
		const real_t start_length_squared = x * x + y * y;
		const real_t end_length_squared = p_to.x * p_to.x + p_to.y * p_to.y;
		if (start_length_squared == 0.0f || end_length_squared == 0.0f) {
			return lerp(p_to, p_weight);
		}
		const real_t start_length = Math::sqrt(start_length_squared);
		const real_t result_length = Math::lerp(start_length, Math::sqrt(end_length_squared), p_weight);
		const real_t angle = angle_to(p_to) * p_weight;
		const real_t sine = Math::sin(angle);
		const real_t cosine = Math::cos(angle);
		return Vector2(x * cosine - y * sine, x * sine + y * cosine) * (result_length / start_length);
	}
	/// Point at `p_t` of the cubic Bezier curve from this point through the two
	/// control points to `p_end`.
	Vector2 bezier_interpolate(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end, real_t p_t) const {
		const real_t u = 1.0f - p_t;
		const real_t u2 = u * u;
		const real_t u3 = u2 * u;
		const real_t t2 = p_t * p_t;
		const real_t t3 = t2 * p_t;
		return *this * u3 + p_control_1 * u2 * p_t * 3.0f + p_control_2 * u * t2 * 3.0f + p_end * t3;
	}
	/// Derivative of the same curve at `p_t`.
	Vector2 bezier_derivative(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end, real_t p_t) const {
		const real_t u = 1.0f - p_t;
		const real_t u2 = u * u;
		const real_t t2 = p_t * p_t;
		return (p_control_1 - *this) * 3.0f * u2 + (p_control_2 - p_control_1) * 6.0f * u * p_t + (p_end - p_control_2) * 3.0f * t2;
	}
	Vector2 lerp(const Vector2 &p_to, real_t p_weight) const { return Vector2(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight)); }
	Vector2 cubic_interpolate(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b, real_t p_weight) const {
		return Vector2(Math::cubic_interpolate(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight),
				Math::cubic_interpolate(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight));
	}
	Vector2 cubic_interpolate_in_time(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b, real_t p_weight,
			real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
		return Vector2(Math::cubic_interpolate_in_time(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight, p_b_t, p_pre_a_t, p_post_b_t),
				Math::cubic_interpolate_in_time(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight, p_b_t, p_pre_a_t, p_post_b_t));
	}

	// Tests ---------------------------------------------------------------------

	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y); }
	bool is_equal_approx(const Vector2 &p_b) const { return Math::is_equal_approx(x, p_b.x) && Math::is_equal_approx(y, p_b.y); }

	// Operators -----------------------------------------------------------------

	constexpr Vector2 operator+(const Vector2 &p_b) const { return Vector2(x + p_b.x, y + p_b.y); }
	constexpr Vector2 operator-(const Vector2 &p_b) const { return Vector2(x - p_b.x, y - p_b.y); }
	constexpr Vector2 operator*(const Vector2 &p_b) const { return Vector2(x * p_b.x, y * p_b.y); }
	constexpr Vector2 operator/(const Vector2 &p_b) const { return Vector2(x / p_b.x, y / p_b.y); }
	constexpr Vector2 operator*(real_t p_s) const { return Vector2(x * p_s, y * p_s); }
	constexpr Vector2 operator/(real_t p_s) const { return Vector2(x / p_s, y / p_s); }
	constexpr Vector2 operator-() const { return Vector2(-x, -y); }
	Vector2 &operator+=(const Vector2 &p_b) { return *this = *this + p_b; }
	Vector2 &operator-=(const Vector2 &p_b) { return *this = *this - p_b; }
	Vector2 &operator*=(const Vector2 &p_b) { return *this = *this * p_b; }
	Vector2 &operator/=(const Vector2 &p_b) { return *this = *this / p_b; }
	Vector2 &operator*=(real_t p_s) { return *this = *this * p_s; }
	Vector2 &operator/=(real_t p_s) { return *this = *this / p_s; }
	constexpr bool operator==(const Vector2 &p_b) const { return x == p_b.x && y == p_b.y; }
	constexpr bool operator!=(const Vector2 &p_b) const { return x != p_b.x || y != p_b.y; }
	/// Lexicographic order (x first), for sorting.
	constexpr bool operator<(const Vector2 &p_b) const { return x == p_b.x ? (y < p_b.y) : (x < p_b.x); }
	constexpr bool operator>(const Vector2 &p_b) const { return x == p_b.x ? (y > p_b.y) : (x > p_b.x); }
	constexpr bool operator<=(const Vector2 &p_b) const { return x == p_b.x ? (y <= p_b.y) : (x < p_b.x); }
	constexpr bool operator>=(const Vector2 &p_b) const { return x == p_b.x ? (y >= p_b.y) : (x > p_b.x); }

	/// Each component truncated toward zero (NaN gives 0, out-of-range values saturate).
	operator Vector2i() const;

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y)", each component as float text ("1.0" for whole numbers) (body in math_text.cpp).
	operator String() const;
};

constexpr Vector2 operator*(real_t p_s, const Vector2 &p_v) { return p_v * p_s; }

typedef Vector2 Size2;
typedef Vector2 Point2;
