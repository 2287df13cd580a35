#include "core/math/color.h"

// Scales, rounds half away from zero and keeps the low bits (wrapping, not
// saturating). A scaled value beyond the int32 range saturates first, so the
// result is defined for every input; NaN packs as 0.
static uint32_t pack_channel(float p_value, float p_scale, uint32_t p_mask) {
	return (uint32_t)Math::to_int32(Math::round(p_value * p_scale)) & p_mask;
}

uint32_t Color::to_argb32() const {
	return (pack_channel(a, 255.0f, 0xFF) << 24) | (pack_channel(r, 255.0f, 0xFF) << 16) | (pack_channel(g, 255.0f, 0xFF) << 8) |
			pack_channel(b, 255.0f, 0xFF);
}

uint32_t Color::to_abgr32() const {
	return (pack_channel(a, 255.0f, 0xFF) << 24) | (pack_channel(b, 255.0f, 0xFF) << 16) | (pack_channel(g, 255.0f, 0xFF) << 8) |
			pack_channel(r, 255.0f, 0xFF);
}

uint32_t Color::to_rgba32() const {
	return (pack_channel(r, 255.0f, 0xFF) << 24) | (pack_channel(g, 255.0f, 0xFF) << 16) | (pack_channel(b, 255.0f, 0xFF) << 8) |
			pack_channel(a, 255.0f, 0xFF);
}

static uint64_t pack16(float p_value) {
	return pack_channel(p_value, 65535.0f, 0xFFFF);
}

uint64_t Color::to_argb64() const {
	return (pack16(a) << 48) | (pack16(r) << 32) | (pack16(g) << 16) | pack16(b);
}

uint64_t Color::to_abgr64() const {
	return (pack16(a) << 48) | (pack16(b) << 32) | (pack16(g) << 16) | pack16(r);
}

uint64_t Color::to_rgba64() const {
	return (pack16(r) << 48) | (pack16(g) << 32) | (pack16(b) << 16) | pack16(a);
}

Color Color::clamp(const Color &p_min, const Color &p_max) const {
	Color c;
	for (int i = 0; i < 4; i++) {
		const float v = components[i];
		c[i] = p_min[i] > v ? p_min[i] : (p_max[i] < v ? p_max[i] : v);
	}
	return c;
}

bool Color::is_same(const Color &p_c) const {
	for (int i = 0; i < 4; i++) {
		const float x = components[i];
		const float y = p_c.components[i];
		if (!(x == y || (x != x && y != y))) {
			return false;
		}
	}
	return true;
}

float Color::get_v() const {
	float max = r > g ? r : g;
	return max > b ? max : b;
}

float Color::get_s() const {
	float min = r < g ? r : g;
	min = min < b ? min : b;
	const float max = get_v();
	const float delta = max - min;
	return max != 0.0f ? delta / max : 0.0f;
}

float Color::get_h() const {
	float min = r < g ? r : g;
	min = min < b ? min : b;
	const float max = get_v();
	const float delta = max - min;
	if (delta == 0.0f) {
		return 0.0f;
	}
	float h;
	if (r == max) {
		h = (g - b) / delta;
	} else if (g == max) {
		h = 2 + (b - r) / delta;
	} else {
		h = 4 + (r - g) / delta;
	}
	h /= 6.0f;
	if (h < 0.0f) {
		h += 1.0f;
	}
	return h;
}

void Color::set_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	a = p_alpha;
	if (p_s == 0.0f) {
		r = g = b = p_v; // Grey: the hue does not matter.
		return;
	}
	// Wrap the hue first so that negative and above-one hues name the same colour
	// as their equivalents in [0, 1).
	p_h = Math::fposmod(p_h, 1.0f);
	const float x = Math::fmod(p_h * 6.0f, 6.0f);
	const int i = Math::to_int32(Math::floor(x));
	const float f = x - (float)i;
	const float p = p_v * (1.0f - p_s);
	const float q = p_v * (1.0f - p_s * f);
	const float t = p_v * (1.0f - p_s * (1.0f - f));
	switch (i) {
		case 0:
			r = p_v, g = t, b = p;
			break;
		case 1:
			r = q, g = p_v, b = p;
			break;
		case 2:
			r = p, g = p_v, b = t;
			break;
		case 3:
			r = p, g = q, b = p_v;
			break;
		case 4:
			r = t, g = p, b = p_v;
			break;
		default:
			r = p_v, g = p, b = q;
			break;
	}
}

Color Color::from_rgbe9995(uint32_t p_rgbe) {
	const float r = (float)(p_rgbe & 0x1ff);
	const float g = (float)((p_rgbe >> 9) & 0x1ff);
	const float b = (float)((p_rgbe >> 18) & 0x1ff);
	const float e = (float)(p_rgbe >> 27);
	const float m = Math::pow(2.0f, e - 15.0f - 9.0f);
	return Color(r * m, g * m, b * m, 1.0f);
}

Color Color::blend(const Color &p_over) const {
	const float over_alpha = p_over.a;
	Color res;
	res.a = a * (1.0f - over_alpha) + over_alpha;
	if (res.a == 0.0f) {
		return Color(0, 0, 0, 0);
	}
	res.r = (r * a * (1.0f - over_alpha) + p_over.r * over_alpha) / res.a;
	res.g = (g * a * (1.0f - over_alpha) + p_over.g * over_alpha) / res.a;
	res.b = (b * a * (1.0f - over_alpha) + p_over.b * over_alpha) / res.a;
	return res;
}

static float srgb_channel_to_linear(float p_c) {
	if (p_c < 0.04045f) {
		return p_c * 0.07739938f; // 1 / 12.92.
	}
	const float base = float((double(p_c) + 0.055) * 0.9478672985781991); // 1 / 1.055 in double.
	return Math::pow(base, 2.4f);
}

static float linear_channel_to_srgb(float p_c) {
	if (p_c < 0.0031308f) {
		return 12.92f * p_c;
	}
	const float power = Math::pow(p_c, 0.41666666f); // 1 / 2.4.
	return float(1.055 * double(power) - 0.055);
}

Color Color::srgb_to_linear() const {
	return Color(srgb_channel_to_linear(r), srgb_channel_to_linear(g), srgb_channel_to_linear(b), a);
}

Color Color::linear_to_srgb() const {
	return Color(linear_channel_to_srgb(r), linear_channel_to_srgb(g), linear_channel_to_srgb(b), a);
}

Color Color::hex(uint32_t p_hex) {
	const float a = float(p_hex & 0xFF) / 255.0f;
	const float b = float((p_hex >> 8) & 0xFF) / 255.0f;
	const float g = float((p_hex >> 16) & 0xFF) / 255.0f;
	const float r = float((p_hex >> 24) & 0xFF) / 255.0f;
	return Color(r, g, b, a);
}

Color Color::hex64(uint64_t p_hex) {
	const float a = float(p_hex & 0xFFFF) / 65535.0f;
	const float b = float((p_hex >> 16) & 0xFFFF) / 65535.0f;
	const float g = float((p_hex >> 32) & 0xFFFF) / 65535.0f;
	const float r = float((p_hex >> 48) & 0xFFFF) / 65535.0f;
	return Color(r, g, b, a);
}
