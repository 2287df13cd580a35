// Fuzz target: the JSON reader, writer and native conversion on arbitrary text.
//
// Properties: nothing crashes, overflows the stack or reads out of bounds;
// every text that parses is written, and the written text parses again to
// the same value and is written identically (the writer is exact, so this
// also checks that floats survive); the parsed value's native conversion
// runs without crashing, and the tagged form of the native value converts
// back to an equal value.

#include "core/error/error_macros.h"
#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Numbers beyond the double range read as infinities, which the writer
// turns into null: such values cannot come back unchanged.
bool has_non_finite(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::FLOAT:
			return !std::isfinite(double(p_value));
		case Variant::ARRAY: {
			const Array a = p_value;
			for (int64_t i = 0; i < a.size(); i++) {
				if (has_non_finite(a[i])) {
					return true;
				}
			}
			return false;
		}
		case Variant::DICTIONARY: {
			const Dictionary d = p_value;
			for (const Variant *key = d.next(); key != nullptr; key = d.next(key)) {
				if (has_non_finite(d[*key])) {
					return true;
				}
			}
			return false;
		}
		default:
			return false;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables(); // value equality and key order use the operator table
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_json_types();
		return true;
	}();
	(void)ready;
	if (p_size > 65536) {
		return 0;
	}
	String text;
	text.parse_utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	Ref<JSON> json;
	json.instantiate();
	if (json->parse(text) != OK) {
		return 0;
	}
	const Variant value = json->get_data();
	const String written = JSON::stringify(value, "", false);
	Ref<JSON> again;
	again.instantiate();
	if (again->parse(written) != OK ||
			(!has_non_finite(value) && (!again->get_data().hash_compare(value) || JSON::stringify(again->get_data(), "", false) != written))) {
		abort();
	}
	JSON::stringify(value, "\t", true);

	// Parsed text as a tagged form: most of it is refused, which is fine.
	const Variant native = JSON::to_native(value);
	const Variant tagged = JSON::from_native(native);
	if (!JSON::to_native(tagged).hash_compare(native)) {
		abort();
	}
	return 0;
}
