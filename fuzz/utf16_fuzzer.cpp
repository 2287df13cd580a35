// Fuzz target: the UTF-16 reader on arbitrary units, and the writer's round trip.
//
// The first byte picks the default byte order; the rest are the units.
// Properties: decoding yields only scalar values; the UTF-16 encoding of any
// decoded text decodes back to it cleanly; clean little-endian input without
// a byte-order mark or a 0 unit is reproduced unit for unit.

#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false); // Repair reports are expected here.
		return true;
	}();
	(void)silenced;
	if (p_size < 1 || p_size > (1 << 20)) {
		return 0;
	}
	const bool little_endian = (p_data[0] & 1) != 0;
	const size_t count = (p_size - 1) / 2;
	std::vector<char16_t> units(count + 1, 0);
	if (count > 0) {
		memcpy(units.data(), p_data + 1, count * 2);
	}

	String decoded;
	const Error err = decoded.parse_utf16(units.data(), int(count), little_endian);
	if (err != OK && err != ERR_PARSE_ERROR) {
		abort();
	}
	const char32_t *s = decoded.get_data();
	for (int i = 0; i < decoded.length(); i++) {
		const char32_t c = s[i];
		if (c == 0 || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
			abort();
		}
	}

	const Char16String encoded = decoded.utf16();
	String again;
	if (again.parse_utf16(encoded.get_data(), int(encoded.length())) != OK || again != decoded) {
		// A decoded text starting with a byte-order mark loses it on the way back.
		if (!(decoded.length() > 0 && (s[0] == 0xfeff || s[0] == 0xfffe))) {
			abort();
		}
	}

	bool has_zero = false;
	for (size_t i = 0; i < count; i++) {
		has_zero = has_zero || units[i] == 0;
	}
	const bool has_bom = count > 0 && (units[0] == 0xfeff || units[0] == 0xfffe);
	if (err == OK && little_endian && !has_bom && !has_zero) {
		if (size_t(encoded.length()) != count || (count > 0 && memcmp(encoded.get_data(), units.data(), count * 2) != 0)) {
			abort();
		}
	}
	return 0;
}
