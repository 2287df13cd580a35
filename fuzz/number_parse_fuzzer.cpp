// Fuzz target: the number readers on arbitrary text.
//
// Properties: no reader crashes or reads out of bounds; a text that
// `is_valid_int` accepts and that fits in 64 bits reads as the standard
// library reads it; the shortest text of any parsed float reads back to the
// same value.

#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false);
		return true;
	}();
	(void)silenced;
	if (p_size > 4096) {
		return 0;
	}
	// Latin-1: every byte is one character, 0 bytes are repaired.
	String text;
	text.append_latin1(Span<char>(reinterpret_cast<const char *>(p_data), p_size));

	const int64_t as_int = text.to_int();
	(void)text.hex_to_int();
	(void)text.bin_to_int();
	(void)String::to_int(text.get_data(), -1, true);
	(void)String::to_int(text.get_data(), int(p_size / 2), true);
	(void)text.is_valid_hex_number(true);
	(void)text.is_valid_hex_number(false);
	(void)text.split_floats(",");
	(void)text.split_ints(",", false);

	if (text.is_valid_int()) {
		const std::string ascii(text.ascii().get_data());
		const char *first = ascii.c_str() + (ascii[0] == '+' ? 1 : 0);
		int64_t expected = 0;
		const auto res = std::from_chars(first, ascii.c_str() + ascii.size(), expected);
		if (res.ec == std::errc() && expected != as_int) {
			abort();
		}
	}

	const double value = text.to_float();
	const bool valid_float = text.is_valid_float();
	(void)valid_float;
	if (std::isfinite(value)) {
		const double back = String::num_scientific(value).to_float();
		if (memcmp(&back, &value, sizeof(value)) != 0) {
			abort();
		}
	}
	(void)String::num(value);
	(void)String::num_real(float(value));
	return 0;
}
