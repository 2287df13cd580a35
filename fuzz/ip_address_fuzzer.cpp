// Arbitrary UTF-8 text through the address parser. Properties: nothing
// crashes or writes outside the sixteen address bytes, and the text form of
// any parsed address reads back to the same text form.

#include "core/io/ip_address.h"
#include "core/string/print_string.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool quiet = (set_print_error_enabled(false), true); // Bad addresses are reported.
	(void)quiet;

	String text;
	text.parse_utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	const IPAddress ip(text);
	if (ip.is_valid() && ip.is_wildcard()) {
		abort();
	}
	const String printed = ip;
	if (!printed.is_empty()) {
		const IPAddress again(printed);
		if (String(again) != printed || again.is_valid() != ip.is_valid() || again.is_wildcard() != ip.is_wildcard()) {
			abort();
		}
	}
	(void)text.is_valid_ip_address();
	return 0;
}
