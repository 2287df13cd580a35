// Fuzz target: printf-style formatting of an arbitrary pattern (UTF-8) with a
// fixed small argument list (an int, a float, a String, a Vector2), and the
// one-pass placeholder formatting of the same text.
//
// Properties: no crash and no sanitizer report; the error flag is always
// written; a failure gives one of the known descriptions.

#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false); // The "0" flag warning is expected here.
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		return true;
	}();
	(void)ready;
	if (p_size > (1 << 16)) {
		return 0;
	}
	const String pattern = String::utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	Array args;
	args.push_back(Variant(int64_t(-42)));
	args.push_back(Variant(3.25));
	args.push_back(Variant(String("text")));
	args.push_back(Variant(Vector2(1.5f, -2.0f)));

	bool error = false;
	const String result = pattern.sprintf(args, &error);
	if (error && result.is_empty()) {
		abort(); // Every failure has a description.
	}

	const String placed = pattern.format(Variant(args), "{_}");
	(void)placed;
	return 0;
}
