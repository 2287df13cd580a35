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

	/// The colour that `p_code` denotes: an HTML code when `html_is_valid` accepts it,
	/// else a colour name looked up with `named` (an unknown name reports and gives `Color()`).
	explicit Color(const String &p_code);
	/// As `Color(p_code)`, then alpha replaced by `p_alpha` (also after an unknown name).
	Color(const String &p_code, float p_alpha);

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

	/// Lower-case hex digits, two per channel for r, g, b (and a when `p_alpha`);
	/// each channel × 255 rounded half away from zero and clamped to 0..255. No "#".
	String to_html(bool p_alpha = true) const;

	// Text and named colours ----------------------------------------------------

	/// Parses an HTML code: optional "#", then 3, 4, 6 or 8 hex digits (one or two per
	/// channel, r g b [a]). Empty text gives `Color()` silently; malformed text reports
	/// and gives `Color()`.
	static Color html(const String &p_code);
	/// True when `p_code` is an HTML code that `html` accepts. Never reports.
	static bool html_is_valid(const String &p_code);
	/// Index (0..145) of a named colour, or -1. Spaces, "-", "_", "'" and "." are
	/// ignored and case does not matter. Thread-safe; the index is built on first use.
	static int find_named_color(const String &p_name);
	/// The named colour; an unknown name reports and gives `Color()`.
	static Color named(const String &p_name);
	/// The named colour, or `p_default` (silently) for an unknown name.
	static Color named(const String &p_name, const Color &p_default);
	/// An HTML code when valid, else a colour name, else `p_default`. Never reports.
	static Color from_string(const String &p_text, const Color &p_default);
	/// Number of rows of the named-colour table (146).
	static int get_named_color_count();
	/// Name of a table row in upper case with "_" between words ("ALICE_BLUE"); empty when out of range.
	static String get_named_color_name(int p_index);
	/// Colour of a table row; `Color()` when out of range.
	static Color get_named_color(int p_index);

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
	/// r, g, b moved toward 1 by `p_amount` (not clamped); alpha unchanged.
	Color lightened(float p_amount) const {
		return Color(r + (1.0f - r) * p_amount, g + (1.0f - g) * p_amount, b + (1.0f - b) * p_amount, a);
	}
	/// r, g, b scaled by 1 − `p_amount` (not clamped); alpha unchanged.
	Color darkened(float p_amount) const {
		return Color(r * (1.0f - p_amount), g * (1.0f - p_amount), b * (1.0f - p_amount), a);
	}
	/// `p_over` composited over this colour by its alpha; fully transparent gives (0, 0, 0, 0).
	Color blend(const Color &p_over) const;
	/// Relative luminance of linear r, g, b (Rec. 709 weights).
	float get_luminance() const { return (0.2126f * r + 0.7152f * g) + 0.0722f * b; }
	/// r, g, b through the sRGB decoding curve; alpha unchanged.
	Color srgb_to_linear() const;
	/// r, g, b through the sRGB encoding curve; alpha unchanged.
	Color linear_to_srgb() const;
	/// The low 32 bits as R, G, B, A bytes from the high byte down, each / 255.
	static Color hex(uint32_t p_hex);
	/// The 64 bits as R, G, B, A 16-bit words from the high end, each / 65535.
	static Color hex64(uint64_t p_hex);
	/// Each byte value / 255, not clamped (510 gives 2.0).
	static Color from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8 = 255) {
		return Color(float(p_r8) / 255.0f, float(p_g8) / 255.0f, float(p_b8) / 255.0f, float(p_a8) / 255.0f);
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
