#pragma once

// Shared helpers of the text value reader and writer tests.

#include "core/variant/variant_parser.h"

#include <cmath>
#include <string>

namespace variant_parser_test {

inline std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

/// The outcome of reading one value from a text.
struct ParseResult {
	Error error = OK;
	Variant value;
	std::string message;
	int line = 1;
};

inline ParseResult parse(const String &p_text, bool p_allow_objects = false, VariantParser::ResourceCallbacks *p_callbacks = nullptr) {
	ParseResult result;
	VariantParser::StreamString stream(p_text);
	VariantParser::Token token;
	String message;
	result.error = VariantParser::read_token(&stream, token, result.line, message);
	if (result.error == OK) {
		result.error = VariantParser::read_value(token, result.value, &stream, result.line, message, p_callbacks, p_allow_objects);
	}
	result.message = utf8(message);
	return result;
}

inline std::string write(const Variant &p_value, bool p_compat = true) {
	return utf8(VariantWriter::write_to_string(p_value, nullptr, nullptr, p_compat));
}

/// Equality for round trips: as hashing compares (NaN matches NaN), and the
/// element rules of typed containers must match too. A float value written
/// with single-precision digits reads back as the nearest double, so float
/// values only have to agree in single precision.
inline bool same_value(const Variant &p_a, const Variant &p_b, int p_depth = 0) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::FLOAT: {
			const double a = p_a;
			const double b = p_b;
			return a == b || (std::isnan(a) && std::isnan(b)) || float(a) == float(b);
		}
		case Variant::ARRAY: {
			const Array a = p_a;
			const Array b = p_b;
			if (a.size() != b.size() || a.get_typed_builtin() != b.get_typed_builtin() || a.get_typed_class_name() != b.get_typed_class_name()) {
				return false;
			}
			for (int64_t i = 0; i < a.size(); i++) {
				if (!same_value(a[i], b[i], p_depth + 1)) {
					return false;
				}
			}
			return true;
		}
		case Variant::DICTIONARY: {
			const Dictionary a = p_a;
			const Dictionary b = p_b;
			if (a.size() != b.size() || a.get_typed_key_builtin() != b.get_typed_key_builtin() || a.get_typed_value_builtin() != b.get_typed_value_builtin()) {
				return false;
			}
			const Array keys = a.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				if (!b.has(keys[i]) || !same_value(a[keys[i]], b[keys[i]], p_depth + 1)) {
					return false;
				}
			}
			return true;
		}
		default:
			return p_a.equals_for_hash(p_b, p_depth, true);
	}
}

} // namespace variant_parser_test
