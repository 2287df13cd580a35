// IP address validation with the C library's parser rules: dotted IPv4 with
// exactly four decimal parts (no sign, no leading zeros, each at most 255),
// and IPv6 with up to eight groups of one to four hexadecimal digits, at
// most one "::" standing for at least one zero group, and an optional IPv4
// tail in place of the last two groups.

#include "core/string/char_utils.h"
#include "core/string/ustring.h"

namespace {

constexpr int IPV6_BYTES = 16;

/// Whether [`p_begin`, `p_end`) is a dotted IPv4 address.
bool is_ipv4(const char32_t *p_begin, const char32_t *p_end) {
	int parts = 0;
	int value = 0;
	bool in_part = false;
	for (const char32_t *c = p_begin; c < p_end; c++) {
		if (*c >= '0' && *c <= '9') {
			if (in_part && value == 0) {
				return false; // Leading zero: would read as octal elsewhere.
			}
			value = value * 10 + int(*c - '0');
			if (value > 255) {
				return false;
			}
			if (!in_part) {
				if (++parts > 4) {
					return false;
				}
				in_part = true;
			}
		} else if (*c == '.' && in_part) {
			if (parts == 4) {
				return false;
			}
			in_part = false;
			value = 0;
		} else {
			return false;
		}
	}
	return parts == 4 && in_part;
}

/// Whether [`p_begin`, `p_end`) is an IPv6 address.
bool is_ipv6(const char32_t *p_begin, const char32_t *p_end) {
	const char32_t *c = p_begin;
	if (c < p_end && *c == ':') {
		// A leading colon is only allowed as part of "::".
		if (c + 1 >= p_end || c[1] != ':') {
			return false;
		}
		c++;
	}
	int bytes = 0; // Address bytes filled so far.
	bool has_gap = false; // A "::" was seen.
	int digits = 0; // Digits of the current group.
	const char32_t *group_start = c;
	while (c < p_end) {
		const char32_t ch = *c++;
		if (hex_digit_value(ch) >= 0) {
			if (++digits > 4) {
				return false;
			}
			continue;
		}
		if (ch == ':') {
			group_start = c;
			if (digits == 0) {
				if (has_gap) {
					return false;
				}
				has_gap = true;
				continue;
			}
			if (c == p_end) {
				return false; // A single trailing colon.
			}
			if (bytes + 2 > IPV6_BYTES) {
				return false;
			}
			bytes += 2;
			digits = 0;
			continue;
		}
		if (ch == '.' && bytes + 4 <= IPV6_BYTES && is_ipv4(group_start, p_end)) {
			bytes += 4;
			digits = 0;
			break;
		}
		return false;
	}
	if (digits > 0) {
		if (bytes + 2 > IPV6_BYTES) {
			return false;
		}
		bytes += 2;
	}
	if (has_gap) {
		// "::" must stand for at least one group.
		return bytes < IPV6_BYTES;
	}
	return bytes == IPV6_BYTES;
}

} // namespace

bool String::is_valid_ip_address() const {
	const char32_t *begin = get_data();
	const char32_t *end = begin + length();
	if (find_char(':') != -1) {
		return is_ipv6(begin, end);
	}
	return is_ipv4(begin, end);
}
