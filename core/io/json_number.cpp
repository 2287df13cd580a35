#include "core/io/json_number.h"

#include "core/templates/local_vector.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

_FORCE_INLINE_ bool is_digit(char32_t p_c) {
	return p_c >= '0' && p_c <= '9';
}

// Decimal order of magnitude of a number whose text overflowed or underflowed
// the double range: positive means "too large", otherwise "too small".
int64_t overflow_order(const char *p_text, int64_t p_length) {
	int64_t order = 0;
	bool seen_point = false;
	bool seen_nonzero = false;
	int64_t i = 0;
	for (; i < p_length && p_text[i] != 'e' && p_text[i] != 'E'; i++) {
		const char c = p_text[i];
		if (c == '.') {
			seen_point = true;
		} else if (c != '-') {
			if (c != '0') {
				seen_nonzero = true;
			}
			if (!seen_point && seen_nonzero) {
				order++;
			} else if (seen_point && !seen_nonzero) {
				order--;
			}
		}
	}
	if (i < p_length) {
		i++;
		bool negative = false;
		if (p_text[i] == '+' || p_text[i] == '-') {
			negative = p_text[i] == '-';
			i++;
		}
		int64_t exponent = 0;
		for (; i < p_length; i++) {
			// Saturate: only the sign of the final order matters.
			if (exponent < (int64_t(1) << 40)) {
				exponent = exponent * 10 + (p_text[i] - '0');
			}
		}
		order += negative ? -exponent : exponent;
	}
	return order;
}

} // namespace

int64_t json_read_number(const char32_t *p_chars, double &r_value) {
	int64_t pos = 0;
	const bool negative = p_chars[0] == '-';
	if (negative) {
		pos++;
	}
	int64_t digit_count = 0;
	bool seen_point = false;
	for (;; pos++) {
		const char32_t c = p_chars[pos];
		if (is_digit(c)) {
			digit_count++;
		} else if (c == '.' && !seen_point) {
			seen_point = true;
		} else {
			break;
		}
	}
	if (digit_count == 0) {
		r_value = negative ? -0.0 : 0.0;
		return 0;
	}
	if (p_chars[pos] == 'e' || p_chars[pos] == 'E') {
		int64_t exp_pos = pos + 1;
		if (p_chars[exp_pos] == '+' || p_chars[exp_pos] == '-') {
			exp_pos++;
		}
		if (is_digit(p_chars[exp_pos])) {
			while (is_digit(p_chars[exp_pos])) {
				exp_pos++;
			}
			pos = exp_pos;
		}
	}

	// Narrow to ASCII for the exact decimal-to-binary conversion. Everything
	// in [0, pos) is a digit, sign, point or exponent letter.
	char small[128] = {};
	LocalVector<char> large;
	char *text = small;
	if (pos > int64_t(sizeof(small))) {
		large.resize(uint32_t(pos));
		text = large.ptr();
	}
	for (int64_t i = 0; i < pos; i++) {
		text[i] = char(p_chars[i]);
	}
	const char *first = text + (negative ? 1 : 0);
	double value = 0.0;
	const std::from_chars_result result = std::from_chars(first, text + pos, value, std::chars_format::general);
	if (result.ec == std::errc::result_out_of_range) {
		value = overflow_order(text, pos) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
	}
	r_value = negative ? -value : value;
	return pos;
}

int json_format_double(double p_value, char *r_buffer) {
	if (std::isnan(p_value)) {
		r_buffer[0] = 'n';
		r_buffer[1] = 'a';
		r_buffer[2] = 'n';
		r_buffer[3] = '\0';
		return 3;
	}
	if (std::isinf(p_value)) {
		const char *text = p_value < 0 ? "-inf" : "inf";
		int i = 0;
		for (; text[i]; i++) {
			r_buffer[i] = text[i];
		}
		r_buffer[i] = '\0';
		return i;
	}
	const std::to_chars_result result = std::to_chars(r_buffer, r_buffer + JSON_DOUBLE_TEXT_MAX - 2, p_value);
	int length = int(result.ptr - r_buffer);
	bool looks_integral = true;
	for (int i = 0; i < length; i++) {
		if (r_buffer[i] == '.' || r_buffer[i] == 'e') {
			looks_integral = false;
			break;
		}
	}
	if (looks_integral) {
		// Keep floats recognisable as floats ("3.0", not "3").
		r_buffer[length++] = '.';
		r_buffer[length++] = '0';
	}
	r_buffer[length] = '\0';
	return length;
}
