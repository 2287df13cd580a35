#include "core/math/path_message_format.h"

#include "core/math/math_funcs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

/// `p_format` with each two-character conversion ("%d", "%f", "%s") in turn
/// replaced by the next of `p_texts`; the callers pass exactly one text per conversion.
String fill_conversions(const char *p_format, const String *p_texts, int p_count) {
	String out;
	int next = 0;
	const char *run = p_format;
	for (const char *c = p_format; *c != '\0'; c++) {
		if (c[0] == '%' && c[1] != '\0' && next < p_count) {
			out += String::utf8(run, int(c - run));
			out += p_texts[next++];
			c++;
			run = c + 1;
		}
	}
	out += String::utf8(run);
	return out;
}

} // namespace

String vector2i_text(const Vector2i &p_vector) {
	return "(" + String::num_int64(p_vector.x) + ", " + String::num_int64(p_vector.y) + ")";
}

String rect2i_text(const Rect2i &p_rect) {
	return "[P: " + vector2i_text(p_rect.position) + ", S: " + vector2i_text(p_rect.size) + "]";
}

String path_message_format_int(const char *p_format, int64_t p_value) {
	const String text = String::num_int64(p_value);
	return fill_conversions(p_format, &text, 1);
}

String path_message_format_float(const char *p_format, double p_value) {
	const bool negative = std::signbit(p_value);
	String text;
	if (std::isnan(p_value)) {
		text = "nan";
	} else if (std::isinf(p_value)) {
		text = "inf";
	} else {
		char buffer[400];
		snprintf(buffer, sizeof(buffer), "%.6f", std::fabs(p_value));
		text = String(buffer);
	}
	if (negative) {
		text = "-" + text;
	}
	return fill_conversions(p_format, &text, 1);
}

String path_message_format_cell(const char *p_format, const Vector2i &p_cell, const Rect2i &p_region) {
	const String texts[2] = { vector2i_text(p_cell), rect2i_text(p_region) };
	return fill_conversions(p_format, texts, 2);
}
