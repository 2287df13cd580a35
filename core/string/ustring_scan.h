#pragma once

// Internal to the String sources: small scans over code points used by the
// path and escaping operations. They take the code points and the length
// directly so callers never build temporary Strings for a search.

#include "core/string/ustring.h"

namespace string_scan {

/// Position of the first `p_char` at or after `p_from`, or -1.
inline int find_char(const char32_t *p_str, int p_len, char32_t p_char, int p_from = 0) {
	for (int i = p_from < 0 ? 0 : p_from; i < p_len; i++) {
		if (p_str[i] == p_char) {
			return i;
		}
	}
	return -1;
}

/// Position of the last `p_char` before `p_end`, or -1.
inline int rfind_char(const char32_t *p_str, int p_end, char32_t p_char) {
	for (int i = p_end - 1; i >= 0; i--) {
		if (p_str[i] == p_char) {
			return i;
		}
	}
	return -1;
}

/// True when the ASCII text `p_key` occurs at `p_at`.
inline bool matches_at(const char32_t *p_str, int p_len, int p_at, const char *p_key) {
	for (int k = 0; p_key[k] != '\0'; k++) {
		if (p_at + k >= p_len || p_str[p_at + k] != char32_t(uint8_t(p_key[k]))) {
			return false;
		}
	}
	return true;
}

/// Position of the first occurrence of the ASCII text `p_key` at or after `p_from`, or -1.
inline int find_ascii(const char32_t *p_str, int p_len, const char *p_key, int p_from = 0) {
	for (int i = p_from < 0 ? 0 : p_from; i < p_len; i++) {
		if (matches_at(p_str, p_len, i, p_key)) {
			return i;
		}
	}
	return -1;
}

/// The code points [`p_from`, `p_to`) of `p_str`; the whole range shares the buffer.
inline String range(const String &p_str, int p_from, int p_to) {
	const int len = p_str.length();
	if (p_from <= 0 && p_to >= len) {
		return p_str;
	}
	if (p_from < 0) {
		p_from = 0;
	}
	if (p_to > len) {
		p_to = len;
	}
	if (p_to <= p_from) {
		return String();
	}
	String result;
	result.resize(p_to - p_from + 1);
	char32_t *dst = result.ptrw();
	const char32_t *src = p_str.get_data();
	for (int i = p_from; i < p_to; i++) {
		*dst++ = src[i];
	}
	*dst = 0;
	return result;
}

/// True for the characters up to U+0020 that the edge-stripping operations remove.
_FORCE_INLINE_ bool is_blank(char32_t p_char) {
	return p_char <= 0x20;
}

/// The escaped form of one character, or null to keep it.
typedef const char *(*EscapeFunc)(char32_t p_char, char *r_buffer);

/// Applies `p_escape` to every character; shares the receiver when nothing changes.
inline String escape_each(const String &p_text, EscapeFunc p_escape) {
	const char32_t *str = p_text.get_data();
	const int len = p_text.length();
	char buffer[8];
	int first = 0;
	while (first < len && p_escape(str[first], buffer) == nullptr) {
		first++;
	}
	if (first == len) {
		return p_text;
	}
	String result = range(p_text, 0, first);
	for (int i = first; i < len; i++) {
		const char *escaped = p_escape(str[i], buffer);
		if (escaped != nullptr) {
			result += escaped;
		} else {
			result += str[i];
		}
	}
	return result;
}

} // namespace string_scan
