#pragma once

// Pixel-level helpers shared by the image source files: the half-float and
// shared-exponent encodings, the integer channel quantiser and message
// formatting. Internal to core/io (tests include it to check the encodings).

#include "core/math/color.h"
#include "core/string/ustring.h"
#include "core/typedefs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ImagePixel {

_FORCE_INLINE_ uint32_t float_bits(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, 4);
	return bits;
}

_FORCE_INLINE_ float bits_float(uint32_t p_bits) {
	float value;
	memcpy(&value, &p_bits, 4);
	return value;
}

/// Exact conversion of an IEEE 754 half to a float (subnormals, zeros, infinities and NaNs kept).
_FORCE_INLINE_ float half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half & 0x8000u) << 16;
	const uint32_t exponent = (p_half >> 10) & 0x1Fu;
	uint32_t mantissa = p_half & 0x3FFu;
	uint32_t bits;
	if (exponent == 0) {
		if (mantissa == 0) {
			bits = sign;
		} else {
			// Subnormal half: normalise into a float.
			int e = 113; // 127 - 15 + 1
			while ((mantissa & 0x400u) == 0) {
				mantissa <<= 1;
				e--;
			}
			mantissa &= 0x3FFu;
			bits = sign | (uint32_t(e) << 23) | (mantissa << 13);
		}
	} else if (exponent == 31) {
		bits = sign | 0x7F800000u | (mantissa << 13);
	} else {
		bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
	}
	return bits_float(bits);
}

/// Truncating float-to-half: the mantissa is cut, magnitudes below 2^-14 give +0,
/// magnitudes of 65536 or more give infinity, NaNs keep their sign with a full mantissa.
_FORCE_INLINE_ uint16_t float_to_half(float p_value) {
	const uint32_t bits = float_bits(p_value);
	const uint32_t sign = (bits >> 31) << 15;
	const uint32_t exponent = (bits >> 23) & 0xFFu;
	const uint32_t mantissa = bits & 0x7FFFFFu;
	if (exponent >= 143) {
		if (exponent == 255 && mantissa != 0) {
			return uint16_t(sign | 0x7C00u | 0x3FFu);
		}
		return uint16_t(sign | 0x7C00u);
	}
	if (exponent <= 112) {
		return 0;
	}
	return uint16_t(sign | ((exponent - 112) << 10) | (mantissa >> 13));
}

/// Shared-exponent packing of r, g, b into the RGBE9995 word (9-bit mantissas, 5-bit exponent).
_FORCE_INLINE_ uint32_t pack_rgbe9995(float p_r, float p_g, float p_b) {
	constexpr float max_value = 65408.0f; // 511 × 2^7
	// Comparisons written so that a NaN channel ends at 0.
	const float r = p_r > 0.0f ? (p_r < max_value ? p_r : max_value) : 0.0f;
	const float g = p_g > 0.0f ? (p_g < max_value ? p_g : max_value) : 0.0f;
	const float b = p_b > 0.0f ? (p_b < max_value ? p_b : max_value) : 0.0f;
	float m = r > g ? r : g;
	m = m > b ? m : b;
	m = m > 1.52587890625e-05f ? m : 1.52587890625e-05f; // 2^-16
	const float bias = bits_float((float_bits(m) + 0x07804000u) & 0x7F800000u);
	const uint32_t rb = float_bits(r + bias);
	const uint32_t gb = float_bits(g + bias);
	const uint32_t bb = float_bits(b + bias);
	return ((float_bits(bias) << 4) + 0x10000000u) | (bb << 18) | (gb << 9) | (rb & 0x1FFu);
}

/// Integer channel of n steps: x × n in double precision, below 0 gives 0,
/// above n gives n, anything else truncated toward zero.
_FORCE_INLINE_ uint32_t quantize(float p_value, uint32_t p_steps) {
	const double v = double(p_value) * double(p_steps);
	if (v < 0.0) {
		return 0;
	}
	if (v > double(p_steps)) {
		return p_steps;
	}
	if (v != v) {
		return 0; // NaN: neither bound holds; stored as 0 rather than an undefined conversion.
	}
	return uint32_t(v);
}

/// Channel k of n steps read back as a float (k ÷ n in double, rounded to float).
_FORCE_INLINE_ float dequantize(uint32_t p_value, uint32_t p_steps) {
	return float(double(p_value) / double(p_steps));
}

} // namespace ImagePixel

/// printf-style message text for guard reports.
inline String image_message(const char *p_format, ...) {
	char buffer[512];
	va_list args;
	va_start(args, p_format);
	vsnprintf(buffer, sizeof(buffer), p_format, args);
	va_end(args);
	return String::utf8(buffer);
}

// Null-reference guards that keep the engine's report text ("p_src.is_null()")
// while images are held through the Ref<Image> stand-in.
#define IMAGE_FAIL_NULL_REF_MSG(m_ref, m_msg)                                                                        \
	if (unlikely((m_ref) == nullptr)) {                                                                              \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_ref) ".is_null()\" is true.", m_msg); \
		return;                                                                                                      \
	} else                                                                                                           \
		((void)0)
