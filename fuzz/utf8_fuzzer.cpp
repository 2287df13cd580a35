// Fuzz target: the UTF-8 reader on arbitrary bytes, and the writer's round trip.
//
// Properties: decoding never produces 0 or a non-scalar value; the encoding
// of any decoded text decodes back to the same text cleanly; clean input
// without a byte-order mark is reproduced byte for byte.

#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false); // Repair reports are expected here.
		return true;
	}();
	(void)silenced;
	if (p_size > (1 << 20)) {
		return 0;
	}
	const char *bytes = reinterpret_cast<const char *>(p_data);
	for (const bool skip_cr : { false, true }) {
		String decoded;
		const Error err = decoded.parse_utf8(bytes, int(p_size), skip_cr);
		if (err != OK && err != ERR_INVALID_DATA) {
			abort();
		}
		const char32_t *s = decoded.get_data();
		for (int i = 0; i < decoded.length(); i++) {
			const char32_t c = s[i];
			if (c == 0 || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || (skip_cr && c == '\r')) {
				abort();
			}
		}

		const CharString encoded = decoded.utf8();
		String again;
		if (again.parse_utf8(encoded.get_data(), int(encoded.length())) != OK || again != decoded) {
			// A decoded text starting with U+FEFF loses it as a byte-order mark on the way back.
			if (!(decoded.length() > 0 && s[0] == 0xfeff)) {
				abort();
			}
		}

		const bool has_bom = p_size >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
		const bool has_nul = memchr(bytes, 0, p_size) != nullptr;
		const bool has_cr = memchr(bytes, '\r', p_size) != nullptr;
		if (err == OK && !has_bom && !has_nul && !(skip_cr && has_cr)) {
			if (size_t(encoded.length()) != p_size || (p_size > 0 && memcmp(encoded.get_data(), bytes, p_size) != 0)) {
				abort();
			}
		}
	}
	return 0;
}
