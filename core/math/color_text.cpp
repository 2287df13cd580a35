// Colour <-> text: HTML hex codes and the table of named colours.

#include "core/math/color.h"

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

namespace {

struct NamedColor {
	const char *name;
	Color color;
};

// Each component is an 8-bit value divided by 255 in single precision.
#define NAMED_COLOR(m_name, m_r, m_g, m_b, m_a) \
	NamedColor{ m_name, Color(float(m_r) / 255.0f, float(m_g) / 255.0f, float(m_b) / 255.0f, float(m_a) / 255.0f) },

constexpr NamedColor named_colors[] = {
#include "core/math/color_names.inc"
};

#undef NAMED_COLOR

constexpr int NAMED_COLOR_COUNT = int(sizeof(named_colors) / sizeof(named_colors[0]));
static_assert(NAMED_COLOR_COUNT == 146, "The named-colour table has 146 rows.");

// Value 0..15 of a hex digit, or -1. Judged on the whole code point, so a
// non-ASCII character whose low byte looks like a digit is rejected.
int hex_digit_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int(p_char - 'A') + 10;
	}
	return -1;
}

// One channel of an HTML code starting at `p_offset`: one digit (/15) in the
// short forms, two digits (/255) in the long ones. -1 when not hex.
float html_channel(const char32_t *p_digits, int p_offset, bool p_short_form) {
	if (p_short_form) {
		const int d = hex_digit_value(p_digits[p_offset]);
		return d < 0 ? -1.0f : float(d) / 15.0f;
	}
	const int hi = hex_digit_value(p_digits[p_offset * 2]);
	const int lo = hex_digit_value(p_digits[p_offset * 2 + 1]);
	if (hi < 0 || lo < 0) {
		return -1.0f;
	}
	return float(hi * 16 + lo) / 255.0f;
}

// The normalised-name index: each table name without "_" maps to its row. Built
// by the first lookup (a function-local static, so concurrent first lookups wait
// for one complete build) and read-only afterwards.
const HashMap<String, int> &named_color_index() {
	static const HashMap<String, int> index = [] {
		HashMap<String, int> map(NAMED_COLOR_COUNT);
		for (int i = 0; i < NAMED_COLOR_COUNT; i++) {
			map.insert(String(named_colors[i].name).remove_chars("_"), i);
		}
		return map;
	}();
	return index;
}

} // namespace

String Color::to_html(bool p_alpha) const {
	static const char hex_digits[] = "0123456789abcdef";
	const int channel_count = p_alpha ? 4 : 3;
	char32_t text[9];
	for (int i = 0; i < channel_count; i++) {
		// Unlike packing, text saturates: 2.0 gives "ff", not a wrapped byte.
		const float scaled = Math::round(components[i] * 255.0f);
		const int v = scaled >= 255.0f ? 255 : (scaled > 0.0f ? int(scaled) : 0);
		text[i * 2] = char32_t(hex_digits[v >> 4]);
		text[i * 2 + 1] = char32_t(hex_digits[v & 0xF]);
	}
	text[channel_count * 2] = 0;
	return String(text);
}

Color Color::html(const String &p_code) {
	if (p_code.is_empty()) {
		return Color();
	}
	const char32_t *digits = p_code.get_data();
	int length = p_code.length();
	if (digits[0] == '#') {
		digits++;
		length--;
	}
	if (length != 3 && length != 4 && length != 6 && length != 8) {
		ERR_FAIL_V_MSG(Color(), "Invalid color code: " + p_code + ".");
	}
	const bool short_form = length < 6;
	const bool has_alpha = length == 4 || length == 8;

	const float r = html_channel(digits, 0, short_form);
	const float g = html_channel(digits, 1, short_form);
	const float b = html_channel(digits, 2, short_form);
	const float a = has_alpha ? html_channel(digits, 3, short_form) : 1.0f;
	ERR_FAIL_COND_V_MSG(r < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(g < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(b < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(a < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	return Color(r, g, b, a);
}

bool Color::html_is_valid(const String &p_code) {
	if (p_code.is_empty()) {
		return false;
	}
	const char32_t *digits = p_code.get_data();
	int length = p_code.length();
	if (digits[0] == '#') {
		digits++;
		length--;
	}
	if (length != 3 && length != 4 && length != 6 && length != 8) {
		return false;
	}
	for (int i = 0; i < length; i++) {
		if (hex_digit_value(digits[i]) < 0) {
			return false;
		}
	}
	return true;
}

int Color::find_named_color(const String &p_name) {
	const String key = p_name.remove_chars(" -_'.").to_upper();
	const int *found = named_color_index().getptr(key);
	return found ? *found : -1;
}

Color Color::named(const String &p_name) {
	const int index = find_named_color(p_name);
	if (index == -1) {
		ERR_FAIL_V_MSG(Color(), "Invalid color name: " + p_name + ".");
	}
	return named_colors[index].color;
}

Color Color::named(const String &p_name, const Color &p_default) {
	const int index = find_named_color(p_name);
	return index == -1 ? p_default : named_colors[index].color;
}

Color Color::from_string(const String &p_text, const Color &p_default) {
	if (html_is_valid(p_text)) {
		return html(p_text);
	}
	return named(p_text, p_default);
}

Color::Color(const String &p_code) {
	*this = html_is_valid(p_code) ? html(p_code) : named(p_code);
}

Color::Color(const String &p_code, float p_alpha) :
		Color(p_code) {
	a = p_alpha;
}

int Color::get_named_color_count() {
	return NAMED_COLOR_COUNT;
}

String Color::get_named_color_name(int p_index) {
	ERR_FAIL_INDEX_V(p_index, NAMED_COLOR_COUNT, String());
	return String(named_colors[p_index].name);
}

Color Color::get_named_color(int p_index) {
	ERR_FAIL_INDEX_V(p_index, NAMED_COLOR_COUNT, Color());
	return named_colors[p_index].color;
}
