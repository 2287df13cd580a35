// Fuzz target: the text value reader and writer on arbitrary text.
//
// The input is read as one value from a UTF-8 byte stream, then again from
// the start as a sequence of tags and assignments (full tags, then simple
// tags). Properties: nothing crashes, overflows the stack or reads out of
// bounds; every value that reads back is written and read again to an equal
// value (floats need only agree in single precision, since the writer gives
// single-precision digits to values that survive the narrowing).

#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_registration.h"

#include "tests/core/variant/variant_parser_test_helpers.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check_round_trip(const Variant &p_value) {
	for (const bool compat : { true, false }) {
		const String text = VariantWriter::write_to_string(p_value, nullptr, nullptr, compat);
		const variant_parser_test::ParseResult again = variant_parser_test::parse(text);
		if (again.error != OK || !variant_parser_test::same_value(again.value, p_value)) {
			abort();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables(); // value equality goes through the operator table
		return true;
	}();
	(void)ready;
	if (p_size > 16384) {
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	for (size_t i = 0; i < p_size; i++) {
		bytes.write[int64_t(i)] = p_data[i];
	}

	{
		VariantParser::StreamBuffer stream(bytes);
		VariantParser::Token token;
		String message;
		int line = 1;
		Variant value;
		if (VariantParser::read_token(&stream, token, line, message) == OK && token.type != VariantParser::TOKEN_EOF &&
				VariantParser::read_value(token, value, &stream, line, message) == OK) {
			check_round_trip(value);
		}
	}

	for (const bool simple : { false, true }) {
		VariantParser::StreamBuffer stream(bytes);
		int line = 1;
		for (int guard = 0; guard < 1024; guard++) {
			VariantParser::Tag tag;
			String key;
			String message;
			Variant value;
			const Error err = VariantParser::read_tag_or_assignment(&stream, line, message, tag, key, value, nullptr, simple);
			if (err != OK) {
				break;
			}
			check_round_trip(value); // A tag leaves the value NIL.
		}
	}
	return 0;
}
