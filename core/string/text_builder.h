#pragma once

// `TextBuilder`: collects text pieces and copies them once, when joined.
//
// C-string pieces are kept by pointer and length (the text is not copied, so
// it must outlive the builder); `String` pieces are kept as shared copies. The
// join allocates the result once, at its final length.

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

/// Text builder that defers every copy to `as_string` (see the file comment).
class TextBuilder {
	/// Total number of characters appended so far.
	uint32_t string_length = 0;
	/// The `String` pieces, in order.
	LocalVector<String> strings;
	/// The C-string pieces, in order (pointers only).
	LocalVector<const char *> c_strings;
	/// One entry per piece in append order: -1 for a `String` piece, else the C-string piece's length.
	LocalVector<int32_t> appended_strings;

public:
	/// Appends a shared copy of `p_string`; an empty string is skipped.
	TextBuilder &append(const String &p_string);
	/// Appends `p_cstr` by pointer (the text must outlive the builder); its bytes are Latin-1.
	TextBuilder &append(const char *p_cstr);
	_FORCE_INLINE_ TextBuilder &operator+(const String &p_string) { return append(p_string); }
	_FORCE_INLINE_ TextBuilder &operator+(const char *p_cstr) { return append(p_cstr); }
	_FORCE_INLINE_ void operator+=(const String &p_string) { append(p_string); }
	_FORCE_INLINE_ void operator+=(const char *p_cstr) { append(p_cstr); }

	/// Number of pieces appended so far.
	_FORCE_INLINE_ int num_strings_appended() const { return int(appended_strings.size()); }
	/// Total length of the joined text in characters.
	_FORCE_INLINE_ uint32_t get_string_length() const { return string_length; }

	/// Joins every piece in order into one `String` ("" for an empty builder).
	String as_string() const;
	_FORCE_INLINE_ operator String() const { return as_string(); }

	TextBuilder() = default;
	/// Releases `appended_strings`, then `c_strings`, then `strings` (each piece in order).
	~TextBuilder() {
		appended_strings.reset();
		c_strings.reset();
		strings.reset();
	}
};
