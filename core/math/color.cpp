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
