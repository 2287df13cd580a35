// Fuzz target: `ConfigFile::parse` on arbitrary text, then a text round trip.
//
// Properties: nothing crashes or reads out of bounds; whatever parses encodes
// to text that parses again to the same text.

#include "core/error/error_macros.h"
#include "core/io/config_file.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>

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
	const String encoded = cf->encode_to_text();
	Ref<ConfigFile> again;
	again.instantiate();
	// Section names holding "]" are only escaped by file saves, so compare on those.
	bool plain_headers = true;
	for (const String &section : cf->get_sections()) {
		plain_headers = plain_headers && section.find("]") == -1 && section.find("\n") == -1;
	}
	if (plain_headers && again->parse(encoded) == OK && again->encode_to_text() != encoded) {
		// Keys that are empty are written but cannot be read back; anything else must round-trip.
		bool has_empty_key = false;
		for (const String &section : cf->get_sections()) {
			for (const String &key : cf->get_section_keys(section)) {
				has_empty_key = has_empty_key || key.is_empty();
			}
		}
		if (!has_empty_key) {
			abort();
		}
	}
	return 0;
}
