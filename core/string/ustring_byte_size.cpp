// Byte counts as short texts in binary units.

#include "core/string/ustring.h"

#include "core/string/tool_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct BinaryUnit {
	const char *name;
	int shift; // The unit is 2^shift bytes.
};

// Each unit covers counts up to and including 1024 of itself; "EiB" takes the rest.
constexpr BinaryUnit BINARY_UNITS[] = {
	{ "KiB", 10 },
	{ "MiB", 20 },
	{ "GiB", 30 },
	{ "TiB", 40 },
	{ "PiB", 50 },
	{ "EiB", 60 },
};

/// `p_value` with `p_decimals` decimals, cut (not rounded) from the text of
/// `String::num(p_value, -1)`: up to 14 significant decimals, trailing
/// zeros removed, then cut or padded with zeros.
String cut_decimals(double p_value, int p_decimals) {
	int precision = 14;
	if (std::fabs(p_value) > 10) {
		precision = 14 - int(std::floor(std::log10(std::fabs(p_value))));
		if (precision < 0) {
			precision = 6;
		}
	}
	char buffer[325];
	snprintf(buffer, sizeof(buffer), "%.*f", precision, p_value);
	int len = int(strlen(buffer));
	const char *point = strchr(buffer, '.');
	if (point != nullptr) {
		while (len > 1 && buffer[len - 1] == '0') {
			len--;
		}
		if (buffer[len - 1] == '.') {
			buffer[len++] = '0';
		}
		buffer[len] = '\0';
	} else {
		buffer[len++] = '.';
		buffer[len] = '\0';
	}
	// Cut or pad to exactly `p_decimals` digits after the point.
	const int point_at = int(strchr(buffer, '.') - buffer);
	if (p_decimals <= 0) {
		buffer[point_at] = '\0';
		return String(buffer);
	}
	String text(buffer);
	const int have = len - point_at - 1;
	if (have > p_decimals) {
		buffer[point_at + 1 + p_decimals] = '\0';
		return String(buffer);
	}
	for (int i = have; i < p_decimals; i++) {
		text += "0";
	}
	return text;
}

} // namespace

String String::humanize_size(uint64_t p_size) {
	if (p_size <= 1024) {
		char count[24];
		snprintf(count, sizeof(count), "%llu", static_cast<unsigned long long>(p_size));
		return String(count) + " " + translate_tool_text("B", String());
	}
	const BinaryUnit *unit = &BINARY_UNITS[0];
	for (const BinaryUnit &candidate : BINARY_UNITS) {
		unit = &candidate;
		if (candidate.shift == 60 || p_size <= (uint64_t(1) << (candidate.shift + 10))) {
			break;
		}
	}
	const uint64_t divisor = uint64_t(1) << unit->shift;
	const uint64_t whole = p_size / divisor;
	int decimals = whole < 100 ? 2 : (whole < 1024 ? 1 : 0);
	if (unit->shift == 60) {
		decimals = 2;
	}
	const double value = double(p_size) / double(divisor);
	return cut_decimals(value, decimals) + " " + translate_tool_text(unit->name, String());
}
