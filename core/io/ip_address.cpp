#include "core/io/ip_address.h"

#include "core/error/error_macros.h"
#include "core/string/char_utils.h"

#include <cstring>

namespace {

/// The sixteen address bytes hold eight groups; the part list of the IPv6
/// scanner never holds more.
constexpr int IPV6_GROUPS = 8;
/// Part-list entry standing for the "::" gap.
constexpr int GAP_MARKER = -1;

} // namespace

bool IPAddress::operator==(const IPAddress &p_other) const {
	if (!valid || !p_other.valid) {
		return false;
	}
	return memcmp(field8, p_other.field8, sizeof(field8)) == 0;
}

void IPAddress::clear() {
	memset(field8, 0, sizeof(field8));
	valid = false;
	wildcard = false;
}

bool IPAddress::is_ipv4() const {
	for (int i = 0; i < 10; i++) {
		if (field8[i] != 0) {
			return false;
		}
	}
	return field8[10] == 0xFF && field8[11] == 0xFF;
}

const uint8_t *IPAddress::get_ipv4() const {
	ERR_FAIL_COND_V_MSG(!is_ipv4(), &(field8[12]), "IPv4 requested, but current IP is IPv6.");
	return &(field8[12]);
}

void IPAddress::set_ipv4(const uint8_t *p_ip) {
	clear();
	valid = true;
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	memcpy(&field8[12], p_ip, 4);
}

void IPAddress::set_ipv6(const uint8_t *p_ip) {
	clear();
	valid = true;
	memcpy(field8, p_ip, sizeof(field8));
}

IPAddress::operator String() const {
	if (wildcard) {
		return "*";
	}
	if (!valid) {
		return String();
	}
	if (is_ipv4()) {
		return String::num_int64(field8[12]) + "." + String::num_int64(field8[13]) + "." + String::num_int64(field8[14]) + "." + String::num_int64(field8[15]);
	}
	String text;
	for (int i = 0; i < IPV6_GROUPS; i++) {
		if (i > 0) {
			text += ":";
		}
		const uint16_t group = uint16_t((field8[i * 2] << 8) | field8[i * 2 + 1]);
		text += String::num_int64(group, 16);
	}
	return text;
}

void IPAddress::_parse_ipv4(const String &p_string, int p_start, uint8_t *r_dest) {
	const String ip = p_start == 0 ? p_string : p_string.substr(p_start);
	const int slices = ip.get_slice_count(".");
	ERR_FAIL_COND_MSG(slices != 4, "Invalid IP address string: " + ip + ".");
	for (int i = 0; i < 4; i++) {
		r_dest[i] = uint8_t(ip.get_slicec('.', i).to_int());
	}
}

void IPAddress::_parse_ipv6(const String &p_string) {
	// One scan collects where each group starts (or a gap marker for "::");
	// a second walk writes the groups, knowing how many zeros the gap means.
	int parts[IPV6_GROUPS];
	int part_count = 0;
	int groups = 0;
	bool group_open = false;
	bool gap_seen = false;
	bool ipv4_tail = false;
	const int length = p_string.length();

	for (int i = 0; i < length; i++) {
		const char32_t c = p_string[i];
		if (c == ':') {
			if (i == 0) {
				continue;
			}
			if (group_open) {
				group_open = false;
				continue;
			}
			// Texts that would need more than one gap or more than eight
			// parts are refused: nothing may be written past the sixteen bytes.
			if (gap_seen || part_count == IPV6_GROUPS) {
				ERR_PRINT("Invalid IPv6 address (too many groups or gaps): " + p_string + ".");
				return;
			}
			parts[part_count++] = GAP_MARKER;
			gap_seen = true;
		} else if (c == '.') {
			ipv4_tail = true;
		} else if (hex_digit_value(c) >= 0) {
			if (!group_open) {
				if (part_count == IPV6_GROUPS) {
					ERR_PRINT("Invalid IPv6 address (too many groups or gaps): " + p_string + ".");
					return;
				}
				parts[part_count++] = i;
				group_open = true;
				groups++;
			}
		} else {
			ERR_PRINT("Invalid character in IPv6 address: " + p_string + ".");
			return;
		}
	}

	// A dotted tail fills two groups; it is the last part when that is a group.
	const bool tail_is_ipv4 = ipv4_tail && part_count > 0 && parts[part_count - 1] != GAP_MARKER;
	const int used_groups = groups + (tail_is_ipv4 ? 1 : 0);
	if (used_groups > IPV6_GROUPS) {
		ERR_PRINT("Invalid IPv6 address (too many groups or gaps): " + p_string + ".");
		return;
	}
	const int gap_groups = gap_seen ? IPV6_GROUPS - used_groups : 0;

	int group = 0;
	for (int p = 0; p < part_count; p++) {
		if (parts[p] == GAP_MARKER) {
			group += gap_groups; // The bytes are already zero.
			continue;
		}
		if (tail_is_ipv4 && p == part_count - 1) {
			_parse_ipv4(p_string, parts[p], &field8[group * 2]);
			group += 2;
			continue;
		}
		uint16_t value = 0;
		bool bad = false;
		for (int i = parts[p]; i < parts[p] + 4 && i < length; i++) {
			const char32_t c = p_string[i];
			if (c == ':') {
				break;
			}
			const int digit = hex_digit_value(c);
			if (digit < 0) {
				ERR_PRINT("Invalid character in IPv6 address: " + p_string + ".");
				bad = true;
				break;
			}
			value = uint16_t((value << 4) | digit);
		}
		if (!bad) {
			field8[group * 2] = uint8_t(value >> 8);
			field8[group * 2 + 1] = uint8_t(value & 0xFF);
		}
		group++;
	}
}

IPAddress::IPAddress(const String &p_string) {
	if (p_string == "*") {
		wildcard = true;
	} else if (p_string.find_char(':') != -1) {
		// Marked valid even when the IPv6 text had errors: the groups parsed
		// so far (or zeros) are kept.
		_parse_ipv6(p_string);
		valid = true;
	} else if (p_string.get_slice_count(".") == 4) {
		field8[10] = 0xFF;
		field8[11] = 0xFF;
		_parse_ipv4(p_string, 0, &field8[12]);
		valid = true;
	} else {
		ERR_PRINT("Invalid IP address.");
	}
}

IPAddress::IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d) {
	valid = true;
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	field8[12] = uint8_t(p_a);
	field8[13] = uint8_t(p_b);
	field8[14] = uint8_t(p_c);
	field8[15] = uint8_t(p_d);
}
