#include "core/variant/variant_color_text.h"

#include "core/error/error_macros.h"

namespace {

int hex_digit(char32_t p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return int(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return int(p_c - 'a') + 10;
	}
	if (p_c >= 'A' && p_c <= 'F') {
		return int(p_c - 'A') + 10;
	}
	return -1;
}

} // namespace

Color color_from_text(const String &p_text) {
	const char32_t *digits = p_text.get_data();
	int count = p_text.length();
	if (count > 0 && digits[0] == '#') {
		digits++;
		count--;
	}
	int values[8];
	bool valid = count == 3 || count == 4 || count == 6 || count == 8;
	for (int i = 0; valid && i < count; i++) {
		values[i] = hex_digit(digits[i]);
		valid = values[i] >= 0;
	}
	if (!valid) {
		report_error("named", "core/math/color", 0, "Method/function failed. Returning: Color()",
				String("Invalid color name: ") + p_text + String("."));
		return Color();
	}
	float channels[4] = { 0, 0, 0, 1 };
	const bool wide = count >= 6;
	const int channel_count = (count == 4 || count == 8) ? 4 : 3;
	for (int c = 0; c < channel_count; c++) {
		const int byte = wide ? values[c * 2] * 16 + values[c * 2 + 1] : values[c] * 17;
		channels[c] = float(byte) / 255.0f;
	}
	return Color(channels[0], channels[1], channels[2], channels[3]);
}
