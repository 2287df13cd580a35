#pragma once

// Pieces shared by the files of the text value reader; not part of the
// engine's interface.

#include "core/os/memory.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_words.h"
#include "core/variant/variant_traits.h"

#include <cstring>

namespace variant_parser_internal {

/// A growing run of code points that keeps short texts (identifiers,
/// numbers, colours) inline and moves to the heap, doubling, only for long
/// ones.
class TextBuffer {
	static constexpr uint32_t INLINE_SIZE = 64;
	char32_t inline_data[INLINE_SIZE];
	char32_t *data = inline_data;
	uint32_t count = 0;
	uint32_t capacity = INLINE_SIZE;

	void grow() {
		const uint32_t new_capacity = capacity * 2;
		char32_t *bigger = static_cast<char32_t *>(Memory::alloc_static(sizeof(char32_t) * new_capacity));
		memcpy(bigger, data, sizeof(char32_t) * count);
		if (data != inline_data) {
			Memory::free_static(data);
		}
		data = bigger;
		capacity = new_capacity;
	}

public:
	TextBuffer() = default;
	TextBuffer(const TextBuffer &) = delete;
	TextBuffer &operator=(const TextBuffer &) = delete;
	~TextBuffer() {
		if (data != inline_data) {
			Memory::free_static(data);
		}
	}

	_FORCE_INLINE_ void push_back(char32_t p_char) {
		if (unlikely(count == capacity)) {
			grow();
		}
		data[count++] = p_char;
	}
	_FORCE_INLINE_ uint32_t size() const { return count; }
	_FORCE_INLINE_ const char32_t *ptr() const { return data; }
	_FORCE_INLINE_ void clear() { count = 0; }
	/// The text as a `String` (a 0 or invalid code point becomes U+FFFD with a report).
	String as_string() const {
		String text;
		text.append_utf32(Span<char32_t>(data, count));
		return text;
	}
	/// The text, each code point taken as one byte of UTF-8, decoded.
	String decode_utf8() const;
};

/// The running state of one value read: the caller's stream, line counter,
/// error text and callbacks, the object switch and the nesting depth.
struct ParseContext {
	VariantParser::Stream *stream;
	int &line;
	String &error_text;
	VariantParser::ResourceCallbacks *callbacks;
	bool allow_objects;
	int depth = 0;
};

Error read_value(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value);
Error read_array_items(ParseContext &p_ctx, Array &r_array);
Error read_dictionary_items(ParseContext &p_ctx, Dictionary &r_dictionary);
/// `Object(Class, "property": value, ...)` after its identifier.
Error read_object(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value);
/// `Resource(...)`, `SubResource(...)`, `ExtResource(...)` after the identifier.
Error read_resource_reference(ParseContext &p_ctx, VariantParser::Token &r_token, ValueWord p_word, Variant &r_value);
/// `Dictionary[Key, Value]({ ... })` after its identifier.
Error read_typed_dictionary(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value);
/// `Array[Type]([ ... ])` after its identifier.
Error read_typed_array(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value);

/// Sets the message and returns `ERR_PARSE_ERROR`.
_FORCE_INLINE_ Error parse_error(ParseContext &p_ctx, const String &p_message) {
	p_ctx.error_text = p_message;
	return ERR_PARSE_ERROR;
}

/// Reads a token into `r_token` with the context's stream and counters.
_FORCE_INLINE_ Error next_token(ParseContext &p_ctx, VariantParser::Token &r_token) {
	return VariantParser::read_token(p_ctx.stream, r_token, p_ctx.line, p_ctx.error_text);
}

/// The text of an identifier or string token (the token must be one).
_FORCE_INLINE_ const String &token_text(const VariantParser::Token &p_token) {
	return VariantTraits<String>::get(p_token.value);
}

/// True when the identifier token `p_token` is one of "inf", "-inf",
/// "inf_neg", "nan"; its float value goes to `r_value`.
bool special_float_identifier(const VariantParser::Token &p_token, double &r_value);

} // namespace variant_parser_internal
