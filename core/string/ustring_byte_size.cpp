// Byte counts as short texts in binary units.

#include "core/string/ustring.h"

#include "core/string/tool_text.h"
#include "core/string/ustring_scan.h"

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

/// `p_number` with exactly `p_decimals` digits after its point: cut without
/// rounding, or padded with zeros; 0 drops the point.
String with_decimals(const String &p_number, int p_decimals) {
	const int len = p_number.length();
	int point = string_scan::find_char(p_number.get_data(), len, '.');
	String text = p_number;
	if (point < 0) {
		if (p_decimals <= 0) {
			return text;
		}
		text += ".";
		point = len;
	}
	if (p_decimals <= 0) {
		return string_scan::range(text, 0, point);
	}
	const int have = text.length() - point - 1;
	if (have > p_decimals) {
		return string_scan::range(text, 0, point + 1 + p_decimals);
	}
	for (int i = have; i < p_decimals; i++) {
		text += "0";
	}
	return text;
}

} // namespace

String String::humanize_size(uint64_t p_size) {
	if (p_size <= 1024) {
		return num_uint64(p_size) + " " + translate_tool_text("B", String());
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
	return with_decimals(num(value, -1), decimals) + " " + translate_tool_text(unit->name, String());
}
