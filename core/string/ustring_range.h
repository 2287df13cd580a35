#pragma once

// Internal to the String sources: building a String from code points that
// are already valid (taken from another String), without re-validation.

#include "core/string/ustring.h"

#include <cstring>

/// A new String holding `p_len` code points copied from `p_src`; empty for `p_len` <= 0.
inline String string_from_range(const char32_t *p_src, int p_len) {
	String result;
	if (p_len <= 0 || result.resize(int64_t(p_len) + 1) != OK) {
		return result;
	}
	char32_t *w = result.ptrw();
	memcpy(w, p_src, size_t(p_len) * sizeof(char32_t));
	w[p_len] = 0;
	return result;
}

/// Widens one 8-bit key byte for comparison with a code point: as a signed
/// value, so bytes of 0x80 and above become values no code point can hold.
constexpr char32_t key_byte_to_char(char p_byte) {
	return char32_t(int32_t(int8_t(p_byte)));
}
