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

// Powers of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22
};
constexpr int64_t EXACT_POWER_MAX = 22;
// Largest integer below which every integer is a double.
constexpr uint64_t EXACT_INTEGER_LIMIT = uint64_t(1) << 53;
// Digits that always fit the 64-bit accumulator.
constexpr int64_t ACCUMULATED_DIGITS_MAX = 19;

// The exact decimal-to-binary conversion of the ASCII-narrowed text at
// `p_chars` (`p_length` characters: digits, sign, point, exponent letter).
double convert_exactly(const char32_t *p_chars, int64_t p_length, bool p_negative) {
	char small[128] = {};
	LocalVector<char> large;
	char *text = small;
	if (p_length > int64_t(sizeof(small))) {
		large.resize(uint32_t(p_length));
		text = large.ptr();
	}
	for (int64_t i = 0; i < p_length; i++) {
		text[i] = char(p_chars[i]);
	}
	const char *first = text + (p_negative ? 1 : 0);
	double value = 0.0;
	const std::from_chars_result result = std::from_chars(first, text + p_length, value, std::chars_format::general);
	if (result.ec == std::errc::result_out_of_range) {
		value = overflow_order(text, p_length) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
	}
	return value;
}

} // namespace

int64_t json_read_number(const char32_t *p_chars, double &r_value) {
	int64_t pos = 0;
	const bool negative = p_chars[0] == '-';
	if (negative) {
		pos++;
	}
	// The digits gather into an integer mantissa on the way, so that the
	// common short numbers need no second pass.
	uint64_t mantissa = 0;
	int64_t significant_digits = 0; // From the first non-zero digit on.
	int64_t fraction_digits = 0;
	int64_t digit_count = 0;
	bool seen_point = false;
	for (;; pos++) {
		const char32_t c = p_chars[pos];
		if (is_digit(c)) {
			digit_count++;
			if (seen_point) {
				fraction_digits++;
			}
			if (significant_digits > 0 || c != '0') {
				significant_digits++;
				if (significant_digits <= ACCUMULATED_DIGITS_MAX) {
					mantissa = mantissa * 10 + uint64_t(c - '0');
				}
			}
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
	int64_t exponent = 0;
	bool exponent_small = true;
	if (p_chars[pos] == 'e' || p_chars[pos] == 'E') {
		int64_t exp_pos = pos + 1;
		bool exponent_negative = false;
		if (p_chars[exp_pos] == '+' || p_chars[exp_pos] == '-') {
			exponent_negative = p_chars[exp_pos] == '-';
			exp_pos++;
		}
		if (is_digit(p_chars[exp_pos])) {
			while (is_digit(p_chars[exp_pos])) {
				if (exponent < 100000) {
					exponent = exponent * 10 + int64_t(p_chars[exp_pos] - '0');
				} else {
					exponent_small = false;
				}
				exp_pos++;
			}
			if (exponent_negative) {
				exponent = -exponent;
			}
			pos = exp_pos;
		}
	}

	// An integer mantissa below 2^53 and a power of ten up to 10^22 are both
	// exact doubles, so one multiplication or division, rounded once, gives
	// the nearest double: the same value the full conversion finds.
	const int64_t scale = exponent - fraction_digits;
	if (exponent_small && significant_digits <= ACCUMULATED_DIGITS_MAX && mantissa <= EXACT_INTEGER_LIMIT &&
			scale >= -EXACT_POWER_MAX && scale <= EXACT_POWER_MAX) {
		double value = double(mantissa);
		if (scale >= 0) {
			value *= exact_powers_of_ten[scale];
		} else {
			value /= exact_powers_of_ten[-scale];
		}
		r_value = negative ? -value : value;
		return pos;
	}

	const double value = convert_exactly(p_chars, pos, negative);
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
