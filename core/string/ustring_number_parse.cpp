// String -> numbers: decimal, hexadecimal and binary integers, decimal
// floating point, delimited lists and the validity tests.
//
// Integer parsing never fails outright: out-of-range values are clamped to
// the 64-bit limits with a report. The float reader is locale-free and
// rounds correctly.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/templates/vector.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint64_t INT64_LIMIT_DIV_10 = uint64_t(INT64_MAX) / 10; // 922337203685477580

_FORCE_INLINE_ bool is_digit(char32_t c) {
	return c >= '0' && c <= '9';
}

_FORCE_INLINE_ bool is_hex_digit(char32_t c) {
	return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

_FORCE_INLINE_ int64_t apply_sign(uint64_t p_magnitude, int p_sign) {
	// Unsigned negation keeps -2^63 exact.
	return p_sign < 0 ? int64_t(~p_magnitude + 1) : int64_t(p_magnitude);
}

_FORCE_INLINE_ int64_t signed_limit(int p_sign) {
	return p_sign == 1 ? INT64_MAX : INT64_MIN;
}

String overflow_message(const String &p_text, int p_sign) {
	return "Cannot represent " + p_text + " as a 64-bit signed integer, since the value is " +
			(p_sign == 1 ? "too large." : "too small.");
}

/// Decimal overflow rule shared by the integer readers: true when one more
/// digit cannot be accumulated into the magnitude.
_FORCE_INLINE_ bool decimal_overflows(uint64_t p_value, uint32_t p_digit, int p_sign) {
	return p_value > INT64_LIMIT_DIV_10 || (p_value == INT64_LIMIT_DIV_10 && p_digit > (p_sign == 1 ? 7u : 8u));
}

/// Significant digits kept for the correctly rounded conversion; more than
/// the 767 a double can ever need, so a sticky digit decides the rest.
constexpr int MAX_SIGNIFICANT_DIGITS = 780;

/// Locale-free decimal reader shared by the text forms.
template <typename C>
double parse_decimal(const C *p_str, const C **r_end) {
	const C *p = p_str;
	while (*p == ' ' || *p == '\t' || *p == '\n') {
		p++;
	}
	bool negative = false;
	if (*p == '-') {
		negative = true;
		p++;
	} else if (*p == '+') {
		p++;
	}

	// Mantissa: digits with at most one '.'.
	char digits[MAX_SIGNIFICANT_DIGITS + 2];
	int significant = 0; // Digits stored (leading zeros dropped).
	bool sticky = false; // A non-zero digit was dropped past the kept ones.
	int64_t dropped = 0; // Integer-part digits dropped past the kept ones.
	int64_t mantissa_digits = 0;
	int64_t digits_before_point = -1;
	int64_t fraction_digits_kept = 0; // Digits after the point that count in the value.
	for (;; p++) {
		const C c = *p;
		if (c == '.' && digits_before_point < 0) {
			digits_before_point = mantissa_digits;
			continue;
		}
		if (!is_digit(char32_t(c))) {
			break;
		}
		mantissa_digits++;
		const bool after_point = digits_before_point >= 0;
		if (significant == 0 && c == '0') {
			if (after_point) {
				fraction_digits_kept++;
			}
			continue;
		}
		if (significant < MAX_SIGNIFICANT_DIGITS) {
			digits[significant++] = char(c);
			if (after_point) {
				fraction_digits_kept++;
			}
		} else {
			sticky = sticky || c != '0';
			if (!after_point) {
				dropped++;
			}
		}
	}
	if (digits_before_point < 0) {
		digits_before_point = mantissa_digits;
	}
	if (mantissa_digits == 0) {
		if (r_end != nullptr) {
			*r_end = p_str;
		}
		return negative ? -0.0 : 0.0;
	}

	// Exponent.
	int64_t exponent = 0;
	if (*p == 'e' || *p == 'E') {
		const C *exp_start = p;
		p++;
		bool exp_negative = false;
		if (*p == '-') {
			exp_negative = true;
			p++;
		} else if (*p == '+') {
			p++;
		}
		if (is_digit(char32_t(*p))) {
			while (is_digit(char32_t(*p))) {
				if (exponent < 100000000) { // Far past any representable value.
					exponent = exponent * 10 + (*p - '0');
				}
				p++;
			}
			if (exp_negative) {
				exponent = -exponent;
			}
		} else {
			p = exp_start; // No digits: the 'e' is not part of the number.
		}
	}
	if (r_end != nullptr) {
		*r_end = p;
	}

	// The engine has always limited decimal exponents to +-511, counted
	// against the first 18 mantissa digits; beyond that the value is an
	// infinity or a zero, with a warning.
	const int64_t counted = mantissa_digits < 18 ? mantissa_digits : 18;
	const int64_t total_exponent = digits_before_point - counted + exponent;
	if (total_exponent > 511 || total_exponent < -511) {
		report_error("built_in_strtod", __FILE__, __LINE__, "Exponent too high", false, ERR_HANDLER_WARNING);
		double value = 0.0;
		if (significant > 0 && total_exponent > 0) {
			value = INFINITY;
		}
		return negative ? -value : value;
	}
	if (significant == 0) {
		return negative ? -0.0 : 0.0;
	}

	// value = digits × 10^scale, rounded once by the standard library.
	int64_t scale = dropped - fraction_digits_kept + exponent;
	if (sticky) {
		digits[significant++] = '1';
		scale--;
	}
	char text[MAX_SIGNIFICANT_DIGITS + 32];
	memcpy(text, digits, significant);
	const int tail = snprintf(text + significant, sizeof(text) - significant, "e%lld", static_cast<long long>(scale));
	double value = 0.0;
	const std::from_chars_result res = std::from_chars(text, text + significant + tail, value);
	if (res.ec == std::errc::result_out_of_range) {
		// Magnitude order of the value: positive overflows, negative underflows.
		value = (scale + significant > 0) ? INFINITY : 0.0;
	}
	return negative ? -value : value;
}

/// The text of a run of code points (up to `p_len` or the first 0), for messages.
String text_of_run(const char32_t *p_str, int p_len) {
	int len = 0;
	while ((p_len < 0 || len < p_len) && p_str[len] != 0) {
		len++;
	}
	return String(p_str, len);
}

} // namespace

// Integers -------------------------------------------------------------------

int64_t String::to_int() const {
	const int len = length();
	if (len == 0) {
		return 0;
	}
	const char32_t *s = ptr();
	int to = 0;
	while (to < len && s[to] != '.') {
		to++;
	}
	uint64_t integer = 0;
	int sign = 1;
	for (int i = 0; i < to; i++) {
		const char32_t c = s[i];
		if (is_digit(c)) {
			const uint32_t digit = c - '0';
			if (decimal_overflows(integer, digit, sign)) {
				report_error("_to_int", __FILE__, __LINE__,
						"Condition \"overflow\" is true. Returning: positive ? (9223372036854775807L) : "
						"(-9223372036854775807L-1)",
						overflow_message(*this, sign));
				return signed_limit(sign);
			}
			integer = integer * 10 + digit;
		} else if (c == '-' && integer == 0) {
			sign = -sign;
		}
	}
	return apply_sign(integer, sign);
}

int64_t String::to_int(const char32_t *p_str, int p_len, bool p_clamp) {
	if (p_str == nullptr || p_len == 0 || p_str[0] == 0) {
		return 0;
	}
	uint64_t integer = 0;
	int sign = 1;
	bool in_number = false;
	for (int i = 0; (p_len < 0 || i < p_len) && p_str[i] != 0; i++) {
		const char32_t c = p_str[i];
		if (!in_number) {
			if (c == '-' || c == '+') {
				sign = c == '-' ? -1 : 1;
				in_number = true;
				continue;
			}
			if (!is_digit(c)) {
				continue;
			}
			in_number = true;
		}
		if (!is_digit(c)) {
			break;
		}
		const uint32_t digit = c - '0';
		if (decimal_overflows(integer, digit, sign)) {
			if (!p_clamp) {
				report_error("to_int", __FILE__, __LINE__,
						"Method/function failed. Returning: sign == 1 ? (9223372036854775807L) : "
						"(-9223372036854775807L-1)",
						overflow_message(text_of_run(p_str, p_len), sign));
			}
			return signed_limit(sign);
		}
		integer = integer * 10 + digit;
	}
	return apply_sign(integer, sign);
}

int64_t String::hex_to_int() const {
	const int len = length();
	if (len == 0) {
		return 0;
	}
	const char32_t *s = ptr();
	int i = 0;
	int sign = 1;
	if (s[0] == '-') {
		sign = -1;
		i++;
	}
	// A bare prefix ("0x") reads as 0 without a report, like a bare "-".
	if (i + 1 < len && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
		i += 2;
	}
	uint64_t value = 0;
	for (; i < len; i++) {
		char32_t c = s[i];
		if (c >= 'A' && c <= 'Z') {
			c += 'a' - 'A';
		}
		uint32_t digit;
		if (is_digit(c)) {
			digit = c - '0';
		} else if (c >= 'a' && c <= 'f') {
			digit = c - 'a' + 10;
		} else {
			char code[16];
			snprintf(code, sizeof(code), "%04X", uint32_t(s[i]));
			ERR_FAIL_V_MSG(0, "Invalid hexadecimal notation character \"" + String(&s[i], 1) + "\" (U+" +
							String(code) + ") in string \"" + *this + "\".");
		}
		const bool overflow = value > 0x07ffffffffffffffULL &&
				!(sign == -1 && value == 0x0800000000000000ULL && digit == 0);
		if (overflow) {
			report_error("hex_to_int", __FILE__, __LINE__,
					"Condition \"overflow\" is true. Returning: sign == 1 ? (9223372036854775807L) : "
					"(-9223372036854775807L-1)",
					overflow_message(*this, sign));
			return signed_limit(sign);
		}
		value = value * 16 + digit;
	}
	return apply_sign(value, sign);
}

int64_t String::bin_to_int() const {
	const int len = length();
	if (len == 0) {
		return 0;
	}
	const char32_t *s = ptr();
	int i = 0;
	int sign = 1;
	if (s[0] == '-') {
		sign = -1;
		i++;
	}
	if (len > 2 && i + 1 < len && s[i] == '0' && (s[i + 1] == 'b' || s[i + 1] == 'B')) {
		i += 2;
	}
	if (i == len) {
		return 0;
	}
	uint64_t value = 0;
	for (; i < len; i++) {
		const char32_t c = s[i];
		if (c != '0' && c != '1') {
			return 0;
		}
		const uint32_t digit = c - '0';
		const bool overflow = value > 0x3fffffffffffffffULL &&
				!(sign == -1 && value == 0x4000000000000000ULL && digit == 0);
		if (overflow) {
			report_error("bin_to_int", __FILE__, __LINE__,
					"Condition \"overflow\" is true. Returning: sign == 1 ? (9223372036854775807L) : "
					"(-9223372036854775807L-1)",
					overflow_message(*this, sign));
			return signed_limit(sign);
		}
		value = value * 2 + digit;
	}
	return apply_sign(value, sign);
}

// Floating point -------------------------------------------------------------

double String::built_in_strtod(const char32_t *p_str, char32_t **r_end) {
	const char32_t *end = nullptr;
	const double value = parse_decimal(p_str, &end);
	if (r_end != nullptr) {
		*r_end = const_cast<char32_t *>(end);
	}
	return value;
}

double String::to_float() const {
	if (is_empty()) {
		return 0.0;
	}
	return parse_decimal(get_data(), static_cast<const char32_t **>(nullptr));
}

double String::to_float(const char *p_str) {
	if (p_str == nullptr) {
		return 0.0;
	}
	return parse_decimal(p_str, static_cast<const char **>(nullptr));
}

double String::to_float(const char32_t *p_str, const char32_t **r_end) {
	if (p_str == nullptr) {
		if (r_end != nullptr) {
			*r_end = nullptr;
		}
		return 0.0;
	}
	return parse_decimal(p_str, r_end);
}

// Lists ----------------------------------------------------------------------

namespace {

/// First position at or after `p_from` where `p_key` occurs, or -1 (an empty key is never found).
int find_run(const char32_t *p_text, int p_len, const String &p_key, int p_from) {
	const int key_len = p_key.length();
	if (key_len == 0) {
		return -1;
	}
	const char32_t *key = p_key.ptr();
	for (int i = p_from; i + key_len <= p_len; i++) {
		if (memcmp(p_text + i, key, key_len * sizeof(char32_t)) == 0) {
			return i;
		}
	}
	return -1;
}

/// Calls `p_piece(start, length)` for every piece between occurrences of `p_splitter`.
template <typename F>
void for_each_piece(const String &p_text, const String &p_splitter, bool p_allow_empty, F &&p_piece) {
	const int len = p_text.length();
	const char32_t *s = p_text.get_data();
	int from = 0;
	while (true) {
		int end = find_run(s, len, p_splitter, from);
		if (end < 0) {
			end = len;
		}
		if (p_allow_empty || end > from) {
			p_piece(from, end - from);
		}
		if (end == len) {
			break;
		}
		from = end + p_splitter.length();
	}
}

} // namespace

Vector<double> String::split_floats(const String &p_splitter, bool p_allow_empty) const {
	Vector<double> ret;
	const char32_t *s = get_data();
	for_each_piece(*this, p_splitter, p_allow_empty, [&](int p_start, int p_len) {
		// The piece is read on its own: the splitter must not extend the number.
		const String piece(s + p_start, p_len);
		ret.push_back(built_in_strtod(piece.get_data()));
	});
	return ret;
}

Vector<int32_t> String::split_ints(const String &p_splitter, bool p_allow_empty) const {
	Vector<int32_t> ret;
	const char32_t *s = get_data();
	for_each_piece(*this, p_splitter, p_allow_empty, [&](int p_start, int p_len) {
		ret.push_back(int32_t(uint32_t(uint64_t(to_int(s + p_start, p_len, false)))));
	});
	return ret;
}

// Validity -------------------------------------------------------------------

bool String::is_valid_int() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = ptr();
	int from = 0;
	if (len != 1 && (s[0] == '+' || s[0] == '-')) {
		from++;
	}
	for (int i = from; i < len; i++) {
		if (!is_digit(s[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_hex_number(bool p_with_prefix) const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = ptr();
	int from = 0;
	if (len != 1 && (s[0] == '+' || s[0] == '-')) {
		from++;
	}
	if (p_with_prefix) {
		if (len < 3 || s[from] != '0' || s[from + 1] != 'x') {
			return false;
		}
		from += 2;
		if (from >= len) {
			return false; // A prefix needs at least one digit after it.
		}
	}
	for (int i = from; i < len; i++) {
		if (!is_hex_digit(s[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_float() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = ptr();
	int from = 0;
	if (s[0] == '+' || s[0] == '-') {
		if (len == 1) {
			return false;
		}
		from++;
	}
	bool exponent_found = false;
	bool period_found = false;
	bool exponent_sign_found = false;
	bool exponent_digits_found = false;
	bool mantissa_digits_found = false;
	for (int i = from; i < len; i++) {
		const char32_t c = s[i];
		if (is_digit(c)) {
			if (exponent_found) {
				exponent_digits_found = true;
			} else {
				mantissa_digits_found = true;
			}
		} else if ((c == 'e' || c == 'E') && mantissa_digits_found && !exponent_found) {
			exponent_found = true;
		} else if (c == '.' && !period_found && !exponent_found) {
			period_found = true;
		} else if ((c == '+' || c == '-') && exponent_found && !exponent_digits_found && !exponent_sign_found) {
			exponent_sign_found = true;
		} else {
			return false;
		}
	}
	return mantissa_digits_found;
}
