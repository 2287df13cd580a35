// Arbitrary UTF-8 text through the unescaping readers (C escapes, XML
// entities, percent-decoding): no crash, no sanitizer report. Properties:
// each escaper's output reads back to the original text.

#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool quiet = (set_print_error_enabled(false), true); // Repairs are reported, not failures.
	(void)quiet;

	String text;
	text.parse_utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	(void)text.c_unescape();
	(void)text.xml_unescape();
	(void)text.uri_decode();
	(void)text.uri_file_decode();
	(void)text.unquote();

	if (text.c_escape().c_unescape() != text) {
		abort();
	}
	if (text.xml_escape(true).xml_unescape() != text || text.xml_escape(false).xml_unescape() != text) {
		abort();
	}
	if (text.uri_encode().uri_decode() != text || text.uri_encode().uri_file_decode() != text) {
		abort();
	}
	return 0;
}
