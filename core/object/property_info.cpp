#include "core/object/property_info.h"

PropertyInfo::PropertyInfo(Variant::Type p_type, const String &p_name, PropertyHint p_hint, const String &p_hint_string,
		uint32_t p_usage, const StringName &p_class_name) :
		type(p_type), name(p_name), hint(p_hint), hint_string(p_hint_string), usage(p_usage) {
	if (hint == PROPERTY_HINT_RESOURCE_TYPE) {
		class_name = StringName(hint_string);
	} else {
		class_name = p_class_name;
	}
}

PropertyInfo::PropertyInfo(const StringName &p_class_name) :
		type(Variant::OBJECT), class_name(p_class_name) {}

namespace {

constexpr uint32_t rotl32(uint32_t p_x, int p_r) {
	return (p_x << p_r) | (p_x >> (32 - p_r));
}

/// One 32-bit MurmurHash3 body step.
constexpr uint32_t mix(uint32_t p_value, uint32_t p_hash) {
	uint32_t k = p_value * 0xCC9E2D51u;
	k = rotl32(k, 15);
	k *= 0x1B873593u;
	p_hash ^= k;
	p_hash = rotl32(p_hash, 13);
	return p_hash * 5 + 0xE6546B64u;
}

constexpr uint32_t finalize(uint32_t p_hash) {
	p_hash ^= p_hash >> 16;
	p_hash *= 0x85EBCA6Bu;
	p_hash ^= p_hash >> 13;
	p_hash *= 0xC2B2AE35u;
	p_hash ^= p_hash >> 16;
	return p_hash;
}

/// A default value's hash: the value's own hash once `Variant` provides it
/// (checked at compile time); until then only its type enters the hash.
template <class V>
uint32_t default_value_hash(const V &p_value) {
	if constexpr (requires { p_value.hash(); }) {
		return p_value.hash();
	} else {
		return uint32_t(p_value.get_type());
	}
}

} // namespace

uint32_t MethodInfo::compatibility_hash() const {
	const bool has_return = return_val.type != Variant::NIL || (return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT) != 0;
	uint32_t h = mix(has_return ? 1 : 0, 0x7F07C65u);
	h = mix(uint32_t(arguments.size()), h);
	if (has_return) {
		h = mix(uint32_t(return_val.type), h);
		if (!return_val.class_name.is_empty()) {
			h = mix(return_val.class_name.hash(), h);
		}
	}
	for (const PropertyInfo &argument : arguments) {
		h = mix(uint32_t(argument.type), h);
		if (!argument.class_name.is_empty()) {
			h = mix(argument.class_name.hash(), h);
		}
	}
	h = mix(uint32_t(default_arguments.size()), h);
	for (const Variant &value : default_arguments) {
		h = mix(default_value_hash(value), h);
	}
	h = mix((flags & METHOD_FLAG_CONST) ? 1 : 0, h);
	h = mix((flags & METHOD_FLAG_VARARG) ? 1 : 0, h);
	return finalize(h);
}

String enum_qualified_name_to_class_info_name(const String &p_qualified_name) {
	// Split at "::", dropping empty pieces; keep the last two pieces.
	const char32_t *chars = p_qualified_name.get_data();
	const int length = p_qualified_name.length();
	Vector<String> pieces;
	int start = 0;
	for (int i = 0; i <= length; i++) {
		const bool at_separator = i + 1 < length && chars[i] == ':' && chars[i + 1] == ':';
		if (i == length || at_separator) {
			if (i > start) {
				pieces.push_back(String(chars + start, i - start));
			}
			if (at_separator) {
				i++;
			}
			start = i + 1;
		}
	}
	if (pieces.size() > 2) {
		return pieces[pieces.size() - 2] + "." + pieces[pieces.size() - 1];
	}
	String result;
	for (int i = 0; i < pieces.size(); i++) {
		if (i > 0) {
			result += ".";
		}
		result += pieces[i];
	}
	return result;
}
