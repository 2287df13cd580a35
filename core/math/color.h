#pragma once

#include "core/math/math_funcs.h"

class String;

/// RGBA colour of four floats, nominally 0..1 but never clamped unless a method says so.
/// `Color()` is opaque black.
struct [[nodiscard]] Color {
	union {
		struct {
			float r;
			float g;
			float b;
			float a;
		};
		float components[4];
	};

	constexpr Color() :
			r(0), g(0), b(0), a(1) {}
	constexpr Color(float p_r, float p_g, float p_b, float p_a = 1.0f) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}
	constexpr Color(const Color &p_c, float p_a) :
			r(p_c.r), g(p_c.g), b(p_c.b), a(p_a) {}

	_FORCE_INLINE_ float &operator[](int p_index) { return components[p_index]; }
	_FORCE_INLINE_ const float &operator[](int p_index) const { return components[p_index]; }

	// Packing: each channel × 255 (or 65535), rounded half away from zero, and
	// only the low 8 (or 16) bits kept, so out-of-range channels wrap.
	uint32_t to_argb32() const;
	uint32_t to_abgr32() const;
	uint32_t to_rgba32() const;
	uint64_t to_argb64() const;
	uint64_t to_abgr64() const;
	uint64_t to_rgba64() const;

	/// Per channel: lo when below lo, hi when above hi (NaN passes through).
	Color clamp(const Color &p_min = Color(0, 0, 0, 0), const Color &p_max = Color(1, 1, 1, 1)) const;
	/// (1 − r, 1 − g, 1 − b, a).
	Color inverted() const { return Color(1.0f - r, 1.0f - g, 1.0f - b, a); }
	Color lerp(const Color &p_to, float p_weight) const {
		return Color(Math::lerp(r, p_to.r, p_weight), Math::lerp(g, p_to.g, p_weight), Math::lerp(b, p_to.b, p_weight),
				Math::lerp(a, p_to.a, p_weight));
	}
	bool is_equal_approx(const Color &p_c) const {
		return Math::is_equal_approx(r, p_c.r) && Math::is_equal_approx(g, p_c.g) && Math::is_equal_approx(b, p_c.b) &&
				Math::is_equal_approx(a, p_c.a);
	}
	/// Identity test for hashing: channels match when equal or both NaN.
	bool is_same(const Color &p_c) const;

	// HSV -----------------------------------------------------------------------

	float get_h() const;
	float get_s() const;
	float get_v() const;
	/// Sets all four channels; the hue is wrapped into [0, 1) first.
	void set_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);
	void set_h(float p_h) { set_hsv(p_h, get_s(), get_v(), a); }
	void set_s(float p_s) { set_hsv(get_h(), p_s, get_v(), a); }
	void set_v(float p_v) { set_hsv(get_h(), get_s(), p_v, a); }
	static Color from_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f) {
		Color c;
		c.set_hsv(p_h, p_s, p_v, p_alpha);
		return c;
	}

	// Okhsl (perceptual hue, saturation, lightness on the Oklab space) -----------

	float get_ok_hsl_h() const;
	float get_ok_hsl_s() const;
	float get_ok_hsl_l() const;
	/// Sets all four channels, clamped to [0, 1].
	void set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	void set_ok_hsl_h(float p_h) { set_ok_hsl(p_h, get_ok_hsl_s(), get_ok_hsl_l(), a); }
	void set_ok_hsl_s(float p_s) { set_ok_hsl(get_ok_hsl_h(), p_s, get_ok_hsl_l(), a); }
	void set_ok_hsl_l(float p_l) { set_ok_hsl(get_ok_hsl_h(), get_ok_hsl_s(), p_l, a); }
	static Color from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f) {
		Color c;
		c.set_ok_hsl(p_h, p_s, p_l, p_alpha);
		return c;
	}

	/// Decodes the shared-exponent format: 9-bit mantissas r, g, b and a 5-bit exponent.
	static Color from_rgbe9995(uint32_t p_rgbe);

	// Operators -----------------------------------------------------------------

	constexpr Color operator+(const Color &p_c) const { return Color(r + p_c.r, g + p_c.g, b + p_c.b, a + p_c.a); }
	constexpr Color operator-(const Color &p_c) const { return Color(r - p_c.r, g - p_c.g, b - p_c.b, a - p_c.a); }
	constexpr Color operator*(const Color &p_c) const { return Color(r * p_c.r, g * p_c.g, b * p_c.b, a * p_c.a); }
	constexpr Color operator/(const Color &p_c) const { return Color(r / p_c.r, g / p_c.g, b / p_c.b, a / p_c.a); }
	constexpr Color operator*(float p_s) const { return Color(r * p_s, g * p_s, b * p_s, a * p_s); }
	constexpr Color operator/(float p_s) const { return Color(r / p_s, g / p_s, b / p_s, a / p_s); }
	constexpr bool operator==(const Color &p_c) const { return r == p_c.r && g == p_c.g && b == p_c.b && a == p_c.a; }
	constexpr bool operator!=(const Color &p_c) const { return !(*this == p_c); }

	// Text form -----------------------------------------------------------------

	/// The display text: "(r, g, b, a)", each channel with at most 4 decimals and at least one (body in math_text.cpp).
	operator String() const;
};
