// Fuzz target: the Variant marshalling reader on arbitrary bytes.
//
// Properties: nothing crashes, reads out of bounds or allocates more than
// the input could describe; every value that decodes encodes again (measured
// and written lengths agree) and decodes back to a value that encodes to
// the same bytes. Values
// holding objects are exempt from the equality: an object sent by
// identifier comes back as a new stand-in with its own identifier.

#include "core/error/error_macros.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool contains_object(const Variant &p_value, int p_depth = 0) {
	if (p_depth > MARSHALLS_MAX_DEPTH + 1) {
		return true;
	}
	switch (p_value.get_type()) {
		case Variant::OBJECT:
			return true;
		case Variant::ARRAY: {
			const Array array = p_value;
			for (int64_t i = 0; i < array.size(); i++) {
				if (contains_object(array[i], p_depth + 1)) {
					return true;
				}
			}
			return false;
		}
		case Variant::DICTIONARY: {
			const Dictionary dict = p_value;
			for (const Variant *key = dict.next(nullptr); key != nullptr; key = dict.next(key)) {
				if (contains_object(*key, p_depth + 1) || contains_object(*dict.getptr(*key), p_depth + 1)) {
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
		register_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_marshalls_types();
		return true;
	}();
	(void)ready;
	if (p_size > (1 << 20)) {
		return 0;
	}
	// An exact-size copy so that any over-read hits the sanitizer's red zone.
	std::vector<uint8_t> input(p_data, p_data + p_size);
	Variant value;
	int used = 0;
	if (decode_variant(value, input.data(), int(input.size()), &used, false) != OK) {
		return 0;
	}
	if (used < 4 || used > int(p_size) || used % 4 != 0) {
		abort();
	}
	int measured = 0;
	if (encode_variant(value, nullptr, measured) != OK) {
		return 0; // e.g. a container refused by its own type rule
	}
	std::vector<uint8_t> bytes(static_cast<size_t>(measured));
	int written = 0;
	if (encode_variant(value, bytes.data(), written) != OK || written != measured) {
		abort();
	}
	// The one-pass form appends the same bytes after what the array holds.
	Vector<uint8_t> appended;
	appended.push_back(0x5A);
	if (encode_variant_to(value, appended) != OK || appended.size() != int64_t(measured) + 1 || appended[0] != 0x5A ||
			std::memcmp(appended.ptr() + 1, bytes.data(), size_t(measured)) != 0) {
		abort();
	}
	Variant again;
	int used_again = 0;
	if (decode_variant(again, bytes.data(), int(bytes.size()), &used_again, false) != OK || used_again != measured) {
		abort();
	}
	if (contains_object(value)) {
		return 0;
	}
	// Equal values encode to equal bytes. Bytes are compared rather than
	// values because NaN inside a container never compares equal.
	int measured_again = 0;
	if (encode_variant(again, nullptr, measured_again) != OK || measured_again != measured) {
		abort();
	}
	std::vector<uint8_t> bytes_again(static_cast<size_t>(measured_again));
	if (encode_variant(again, bytes_again.data(), measured_again) != OK || bytes_again != bytes) {
		abort();
	}
	return 0;
}
