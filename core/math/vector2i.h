#pragma once

#include "core/math/vector2.h"

class String;

/// 2D integer vector: grid cells, pixel positions and sizes.
struct [[nodiscard]] Vector2i {
	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
		};
		struct {
			int32_t width;
			int32_t height;
		};
		int32_t coord[2];
	};

	constexpr Vector2i() :
			x(0), y(0) {}
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}

	_FORCE_INLINE_ int32_t &operator[](int p_axis) { return coord[p_axis]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_axis) const { return coord[p_axis]; }

	/// x·x + y·y with every product in 64 bits, so no component can overflow it.
	int64_t length_squared() const { return (int64_t)x * (int64_t)x + (int64_t)y * (int64_t)y; }
	/// Double-precision square root of the 64-bit squared length.
	double length() const { return ::sqrt((double)length_squared()); }

	Vector2i clamp(const Vector2i &p_lo, const Vector2i &p_hi) const {
		return Vector2i(x < p_lo.x ? p_lo.x : (p_hi.x < x ? p_hi.x : x), y < p_lo.y ? p_lo.y : (p_hi.y < y ? p_hi.y : y));
	}
	Vector2i clampi(int32_t p_lo, int32_t p_hi) const { return clamp(Vector2i(p_lo, p_lo), Vector2i(p_hi, p_hi)); }
	Vector2i snapped(const Vector2i &p_step) const { return Vector2i(Math::snapped(x, p_step.x), Math::snapped(y, p_step.y)); }
	Vector2i snappedi(int32_t p_step) const { return snapped(Vector2i(p_step, p_step)); }
	/// Per-component absolute value; the most negative int32 stays as it is (wraps).
	Vector2i abs() const { return Vector2i(x < 0 ? wrap_sub(0, x) : x, y < 0 ? wrap_sub(0, y) : y); }
	Vector2i sign() const { return Vector2i(Math::sign(x), Math::sign(y)); }
	/// Per-component minimum with a scalar.
	Vector2i mini(int32_t p_s) const { return Vector2i(x < p_s ? x : p_s, y < p_s ? y : p_s); }
	/// Per-component maximum with a scalar.
	Vector2i maxi(int32_t p_s) const { return Vector2i(x > p_s ? x : p_s, y > p_s ? y : p_s); }
	/// 1 when x < y, else 0.
	int max_axis_index() const { return x < y ? 1 : 0; }
	/// 1 when x >= y, else 0.
	int min_axis_index() const { return x >= y ? 1 : 0; }
	/// Differences taken in wrapping 32-bit arithmetic, squared and summed in 64 bits
	/// (the sum wraps, so only the extreme corners come out negative).
	int64_t distance_squared_to(const Vector2i &p_to) const {
		const int64_t dx = wrap_sub(p_to.x, x);
		const int64_t dy = wrap_sub(p_to.y, y);
		// The sum of two squares up to 2^62 each may pass 2^63: wrap instead of overflowing.
		return (int64_t)((uint64_t)(dx * dx) + (uint64_t)(dy * dy));
	}
	/// Square root in double precision of `distance_squared_to` (NaN for a wrapped sum).
	double distance_to(const Vector2i &p_to) const { return ::sqrt((double)distance_squared_to(p_to)); }
	Vector2i min(const Vector2i &p_b) const { return Vector2i(x < p_b.x ? x : p_b.x, y < p_b.y ? y : p_b.y); }
	Vector2i max(const Vector2i &p_b) const { return Vector2i(x > p_b.x ? x : p_b.x, y > p_b.y ? y : p_b.y); }
	real_t aspect() const { return (real_t)width / (real_t)height; }

	// Operators. Integer arithmetic wraps (two's complement) instead of being
	// undefined, and a division or remainder by zero gives 0 instead of trapping.
	static constexpr int32_t wrap_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
	static constexpr int32_t wrap_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
	static constexpr int32_t wrap_mul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
	static constexpr int32_t safe_div(int32_t a, int32_t b) { return b == 0 ? 0 : (b == -1 ? wrap_sub(0, a) : a / b); }
	static constexpr int32_t safe_mod(int32_t a, int32_t b) { return (b == 0 || b == -1) ? 0 : a % b; }

	constexpr Vector2i operator+(const Vector2i &p_b) const { return Vector2i(wrap_add(x, p_b.x), wrap_add(y, p_b.y)); }
	constexpr Vector2i operator-(const Vector2i &p_b) const { return Vector2i(wrap_sub(x, p_b.x), wrap_sub(y, p_b.y)); }
	constexpr Vector2i operator*(const Vector2i &p_b) const { return Vector2i(wrap_mul(x, p_b.x), wrap_mul(y, p_b.y)); }
	constexpr Vector2i operator/(const Vector2i &p_b) const { return Vector2i(safe_div(x, p_b.x), safe_div(y, p_b.y)); }
	constexpr Vector2i operator%(const Vector2i &p_b) const { return Vector2i(safe_mod(x, p_b.x), safe_mod(y, p_b.y)); }
	constexpr Vector2i operator*(int32_t p_s) const { return Vector2i(wrap_mul(x, p_s), wrap_mul(y, p_s)); }
	constexpr Vector2i operator/(int32_t p_s) const { return Vector2i(safe_div(x, p_s), safe_div(y, p_s)); }
	constexpr Vector2i operator%(int32_t p_s) const { return Vector2i(safe_mod(x, p_s), safe_mod(y, p_s)); }
	constexpr Vector2i operator-() const { return Vector2i(wrap_sub(0, x), wrap_sub(0, y)); }
	Vector2i &operator+=(const Vector2i &p_b) { return *this = *this + p_b; }
	Vector2i &operator-=(const Vector2i &p_b) { return *this = *this - p_b; }
	Vector2i &operator*=(const Vector2i &p_b) { return *this = *this * p_b; }
	Vector2i &operator/=(const Vector2i &p_b) { return *this = *this / p_b; }
	Vector2i &operator*=(int32_t p_s) { return *this = *this * p_s; }
	Vector2i &operator/=(int32_t p_s) { return *this = *this / p_s; }
	constexpr bool operator==(const Vector2i &p_b) const { return x == p_b.x && y == p_b.y; }
	constexpr bool operator!=(const Vector2i &p_b) const { return x != p_b.x || y != p_b.y; }
	constexpr bool operator<(const Vector2i &p_b) const { return x == p_b.x ? (y < p_b.y) : (x < p_b.x); }
	constexpr bool operator>(const Vector2i &p_b) const { return x == p_b.x ? (y > p_b.y) : (x > p_b.x); }
	constexpr bool operator<=(const Vector2i &p_b) const { return x == p_b.x ? (y <= p_b.y) : (x < p_b.x); }
	constexpr bool operator>=(const Vector2i &p_b) const { return x == p_b.x ? (y >= p_b.y) : (x > p_b.x); }

	/// Each component converted to float.
	operator Vector2() const { return Vector2((real_t)x, (real_t)y); }

	// Text form -----------------------------------------------------------------

	/// The display text: "(x, y)" in decimal (body in math_text.cpp).
	operator String() const;
};

typedef Vector2i Size2i;
typedef Vector2i Point2i;

