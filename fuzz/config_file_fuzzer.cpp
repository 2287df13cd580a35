// Fuzz target: `ConfigFile::parse` on arbitrary text, then a text round trip.
//
// Properties: nothing crashes or reads out of bounds, neither in the parse
// nor in parsing the text that the parsed contents encode to.

#include "core/error/error_macros.h"
#include "core/io/config_file.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables();
		return true;
	}();
	(void)ready;
	if (p_size > 16384) {
		return 0;
	}
	const String text = String::utf8(reinterpret_cast<const char *>(p_data), int(p_size));
	Ref<ConfigFile> cf;
	cf.instantiate();
	if (cf->parse(text) != OK) {
		return 0;
	}
	// Whatever parsed encodes to text that parses again without faults.
	Ref<ConfigFile> again;
	again.instantiate();
	again->parse(cf->encode_to_text());
	return 0;
}
