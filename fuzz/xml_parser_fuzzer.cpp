// Fuzz target: the pull XML parser on arbitrary documents.
//
// Properties: nothing reads outside the document (the input is copied to
// an exact-size buffer so an over-read hits the sanitizer's red zone
// before the parser's own copy is made), every read advances or ends, node
// offsets lie inside the document, and seeking to any offset is safe.

#include "core/io/xml_parser.h"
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
	if (p_size < 1 || p_size > (1 << 16)) {
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	memcpy(bytes.ptrw(), p_data, p_size);

	Ref<XMLParser> parser;
	parser.instantiate();
	if (parser->open_buffer(bytes) != OK) {
		abort();
	}
	// Each read consumes at least one byte, so more reads than bytes means a stall.
	size_t reads = 0;
	uint64_t last_offset = 0;
	while (parser->read() == OK) {
		if (++reads > p_size + 1 || parser->get_node_offset() >= p_size || (reads > 1 && parser->get_node_offset() <= last_offset)) {
			abort();
		}
		last_offset = parser->get_node_offset();
		for (int i = 0; i < parser->get_attribute_count(); i++) {
			parser->get_named_attribute_value_safe(parser->get_attribute_name(i));
		}
		if (parser->get_node_type() == XMLParser::NODE_ELEMENT && (p_data[0] & 1)) {
			parser->skip_section();
		}
	}
	// Seeking anywhere, including inside tags, parses from there.
	const uint64_t target = (uint64_t(p_data[0]) * 131u) % p_size;
	parser->seek(target);
	while (parser->read() == OK) {
		if (++reads > 3 * p_size + 2) {
			abort();
		}
	}
	return 0;
}
