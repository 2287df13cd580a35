// Numbers -> String: integers in bases 2 to 36, fixed-point text, the
// shortest round-trip text and the compact display forms.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

/// Latin-1/ASCII bytes of a fixed buffer into a String, sized once.
String from_ascii(const char *p_text, int p_len) {
	String ret;
	if (p_len <= 0 || ret.resize(p_len + 1) != OK) {
		return ret;
	}
	char32_t *w = ret.ptrw();
	for (int i = 0; i < p_len; i++) {
		w[i] = uint8_t(p_text[i]);
	}
	w[p_len] = 0;
	return ret;
}

/// True when `p_value` is finite, inside the 64-bit range and has no fraction;
/// stores the integer then. Avoids the undefined out-of-range conversion.
bool as_exact_int64(double p_value, int64_t &r_int) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return false;
	}
	const int64_t truncated = int64_t(p_value);
	if (double(truncated) != p_value) {
		return false;
	}
	r_int = truncated;
	return true;
}

String integer_text(uint64_t p_magnitude, bool p_negative, int p_base, bool p_capitalize_hex) {
	int digits = 1;
	for (uint64_t n = p_magnitude / uint64_t(p_base); n != 0; n /= uint64_t(p_base)) {
		digits++;
	}
	const int len = digits + (p_negative ? 1 : 0);
	String ret;
	if (ret.resize(len + 1) != OK) {
		return String();
	}
	char32_t *w = ret.ptrw();
	w[len] = 0;
	const char32_t letter = p_capitalize_hex ? 'A' : 'a';
	uint64_t n = p_magnitude;
	for (int i = len - 1; i >= (p_negative ? 1 : 0); i--) {
		const uint32_t digit = uint32_t(n % uint64_t(p_base));
		w[i] = digit < 10 ? char32_t('0' + digit) : char32_t(letter + digit - 10);
		n /= uint64_t(p_base);
	}
	if (p_negative) {
		w[0] = '-';
	}
	return ret;
}

String base_error(int p_base) {
	return "Cannot convert to base " + String::num_int64(p_base) + ", since the value is " +
			(p_base < 2 ? "less than 2." : "greater than 36.");
}

/// Lays out the shortest digits produced by `std::to_chars` in scientific
/// form ("d.ddde+XX") the way the engine writes `num_scientific`.
String layout_scientific(const char *p_begin, const char *p_end) {
	char out[64];
	int o = 0;
	const char *p = p_begin;
	if (*p == '-') {
		out[o++] = '-';
		p++;
	}
	char digits[32];
	int k = 0;
	while (p < p_end && *p != 'e') {
		if (*p != '.') {
			digits[k++] = *p;
		}
		p++;
	}
	int exponent = 0;
	std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), p_end, exponent);
	if (k == 1 && digits[0] == '0') {
		out[o++] = '0';
		return from_ascii(out, o);
	}
	// The value is 0.d1...dk × 10^n.
	const int n = exponent + 1;
	if (k <= n && n <= 15) {
		memcpy(out + o, digits, k);
		o += k;
		for (int i = k; i < n; i++) {
			out[o++] = '0';
		}
	} else if (0 < n && n <= 15) {
		memcpy(out + o, digits, n);
		o += n;
		out[o++] = '.';
		memcpy(out + o, digits + n, k - n);
		o += k - n;
	} else if (-3 <= n && n <= 0) {
		out[o++] = '0';
		out[o++] = '.';
		for (int i = 0; i < -n; i++) {
			out[o++] = '0';
		}
		memcpy(out + o, digits, k);
		o += k;
	} else {
		out[o++] = digits[0];
		if (k > 1) {
			out[o++] = '.';
			memcpy(out + o, digits + 1, k - 1);
			o += k - 1;
		}
		o += snprintf(out + o, sizeof(out) - o, "e%c%02d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
	}
	return from_ascii(out, o);
}

} // namespace

String String::num(double p_num, int p_decimals) {
	if (std::isnan(p_num)) {
		return "nan";
	}
	if (std::isinf(p_num)) {
		return std::signbit(p_num) ? "-inf" : "inf";
	}
	int precision = -1; // -1: the C library's default of six decimals.
	if (p_decimals >= 0) {
		precision = p_decimals < 32 ? p_decimals : 32;
	} else {
		const double magnitude = std::fabs(p_num);
		if (magnitude <= 10.0) {
			precision = 14;
		} else {
			precision = 14 - int(std::floor(std::log10(magnitude)));
			if (precision < 0) {
				precision = -1;
			}
		}
	}
	char buffer[325];
	if (precision >= 0) {
		snprintf(buffer, sizeof(buffer), "%.*f", precision, p_num);
	} else {
		snprintf(buffer, sizeof(buffer), "%f", p_num);
	}
	buffer[324] = 0;
	int len = int(strlen(buffer));
	if (strchr(buffer, '.') != nullptr) {
		while (len > 1 && buffer[len - 1] == '0') {
			len--;
		}
		if (buffer[len - 1] == '.') {
			buffer[len++] = '0';
		}
	}
	return from_ascii(buffer, len);
}

String String::num_real(float p_num, bool p_trailing) {
	if (!std::isfinite(p_num)) {
		return num(p_num, 0);
	}
	int64_t integer = 0;
	if (as_exact_int64(double(p_num), integer)) {
		const String text = num_int64(integer);
		return p_trailing ? text + ".0" : text;
	}
	const double magnitude = std::fabs(double(p_num));
	const int decimals = magnitude <= 10.0 ? 6 : 6 - int(std::floor(std::log10(magnitude)));
	return num(double(p_num), decimals);
}

String String::num_scientific(double p_num) {
	if (!std::isfinite(p_num)) {
		return num(p_num, 0);
	}
	char buffer[64];
	const std::to_chars_result res = std::to_chars(buffer, buffer + sizeof(buffer), p_num, std::chars_format::scientific);
	return layout_scientific(buffer, res.ptr);
}

String String::num_scientific(float p_num) {
	if (!std::isfinite(p_num)) {
		return num(p_num, 0);
	}
	char buffer[64];
	const std::to_chars_result res = std::to_chars(buffer, buffer + sizeof(buffer), p_num, std::chars_format::scientific);
	return layout_scientific(buffer, res.ptr);
}

String String::num_int64(int64_t p_num, int p_base, bool p_capitalize_hex) {
	const int base = p_base;
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", base_error(base));
	const bool negative = p_num < 0;
	const uint64_t magnitude = negative ? ~uint64_t(p_num) + 1 : uint64_t(p_num);
	return integer_text(magnitude, negative, base, p_capitalize_hex);
}

String String::num_uint64(uint64_t p_num, int p_base, bool p_capitalize_hex) {
	const int base = p_base;
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", base_error(base));
	return integer_text(p_num, false, base, p_capitalize_hex);
}

String String::num_float_text(double p_num) {
	if (std::isnan(p_num) || std::fabs(p_num) > 1.7976931348623157e308) {
		return num(p_num, 0);
	}
	int64_t integer = 0;
	if (as_exact_int64(p_num, integer)) {
		return num_int64(integer) + ".0";
	}
	int decimals = 14;
	const double magnitude = std::fabs(p_num);
	if (magnitude > 10.0) {
		decimals -= int(std::floor(std::log10(magnitude)));
	}
	return num(p_num, decimals);
}
