// Placeholder formatting: "{name}"-style templates filled from an array, a
// dictionary or an object. All substitutions are made in one pass over the
// template, so a value that itself looks like a placeholder stays as it is.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

namespace {

/// One substitution: every occurrence of `needle` becomes `text`.
struct Substitution {
	String needle;
	String text;
};

/// True when `p_needle` occurs in `p_text` (of `p_length` code points) at `p_at`.
bool occurs_at(const char32_t *p_text, int p_length, int p_at, const String &p_needle) {
	const int n = p_needle.length();
	if (n == 0 || p_at + n > p_length) {
		return false;
	}
	const char32_t *needle = p_needle.get_data();
	for (int k = 0; k < n; k++) {
		if (p_text[p_at + k] != needle[k]) {
			return false;
		}
	}
	return true;
}

/// Walks the template once; at each position the first substitution whose
/// needle starts there wins, and its text is copied without being scanned.
/// `p_positional` (when not null) fills successive occurrences of
/// `p_positional_needle` with successive texts, then with `p_rest` (if any).
String substitute_once(const String &p_template, const Vector<Substitution> &p_subs, const String &p_positional_needle,
		const Vector<String> *p_positional, const String *p_rest) {
	const char32_t *text = p_template.get_data();
	const int length = p_template.length();
	String result;
	int64_t next_positional = 0;
	int i = 0;
	while (i < length) {
		bool matched = false;
		if (p_positional != nullptr && occurs_at(text, length, i, p_positional_needle)) {
			if (next_positional < p_positional->size()) {
				result += (*p_positional)[next_positional++];
				i += p_positional_needle.length();
				matched = true;
			} else if (p_rest != nullptr) {
				result += *p_rest;
				i += p_positional_needle.length();
				matched = true;
			}
		}
		for (int64_t s = 0; !matched && s < p_subs.size(); s++) {
			const Substitution &sub = p_subs[s];
			if (occurs_at(text, length, i, sub.needle)) {
				result += sub.text;
				i += sub.needle.length();
				matched = true;
			}
		}
		if (!matched) {
			result += text[i];
			i++;
		}
	}
	return result;
}

} // namespace

String String::format(const Variant &p_values, const String &p_placeholder) const {
	const bool keyed = p_placeholder.find("_") >= 0;
	Vector<Substitution> subs;

	switch (p_values.get_type()) {
		case Variant::ARRAY: {
			const Array values = p_values;
			Vector<String> positional;
			String rest;
			bool has_rest = false;
			for (int64_t i = 0; i < values.size(); i++) {
				const Variant &element = values[i];
				if (element.get_type() == Variant::ARRAY) {
					const Array pair = element;
					if (pair.size() != 2) {
						report_error("format", __FILE__, __LINE__,
								vformat("Invalid format: the inner Array at index %d needs to contain only 2 elements, as a key-value pair.", i));
						continue;
					}
					const String needle = p_placeholder.replace("_", pair[0].stringify());
					if (!keyed) {
						// Without "_" the pair's needle is the placeholder
						// itself: it takes every occurrence not yet taken.
						if (!has_rest) {
							rest = pair[1].stringify();
							has_rest = true;
						}
						continue;
					}
					subs.push_back({ needle, pair[1].stringify() });
				} else if (keyed) {
					subs.push_back({ p_placeholder.replace("_", String::num_int64(i)), element.stringify() });
				} else if (!has_rest) {
					positional.push_back(element.stringify());
				}
			}
			if (!keyed) {
				return substitute_once(*this, subs, p_placeholder, &positional, has_rest ? &rest : nullptr);
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary values = p_values;
			const Array keys = values.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				subs.push_back({ p_placeholder.replace("_", keys[i].stringify()), values.get(keys[i], Variant()).stringify() });
			}
		} break;
		case Variant::OBJECT: {
			if (p_values.get_validated_object() == nullptr) {
				report_error("format", __FILE__, __LINE__, "Parameter \"obj\" is null.");
				return *this;
			}
			// Properties by name need the object model's property list,
			// which values cannot reach yet: the template stays as it is.
			return *this;
		}
		default:
			report_error("format", __FILE__, __LINE__, "Invalid type: use Array, Dictionary or Object.");
			return *this;
	}
	return substitute_once(*this, subs, String(), nullptr, nullptr);
}
