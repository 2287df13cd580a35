#include "core/string/text_builder.h"

#include <cstring>

TextBuilder &TextBuilder::append(const String &p_string) {
	if (p_string.is_empty()) {
		return *this;
	}
	strings.push_back(p_string);
	appended_strings.push_back(-1);
	string_length += uint32_t(p_string.length());
	return *this;
}

TextBuilder &TextBuilder::append(const char *p_cstr) {
	if (p_cstr == nullptr) {
		return *this;
	}
	const int32_t len = int32_t(strlen(p_cstr));
	c_strings.push_back(p_cstr);
	appended_strings.push_back(len);
	string_length += uint32_t(len);
	return *this;
}

String TextBuilder::as_string() const {
	if (string_length == 0) {
		return "";
	}
	String result;
	result.resize(String::Size(string_length) + 1);
	char32_t *out = result.ptrw();
	uint32_t string_index = 0;
	uint32_t c_string_index = 0;
	for (uint32_t i = 0; i < appended_strings.size(); i++) {
		const int32_t len = appended_strings[i];
		if (len == -1) {
			const String &piece = strings[string_index++];
			memcpy(out, piece.ptr(), size_t(piece.length()) * sizeof(char32_t));
			out += piece.length();
		} else {
			// 8-bit pieces are Latin-1: each byte is its own code point.
			const uint8_t *bytes = reinterpret_cast<const uint8_t *>(c_strings[c_string_index++]);
			for (int32_t j = 0; j < len; j++) {
				*out++ = char32_t(bytes[j]);
			}
		}
	}
	*out = 0;
	return result;
}
