// String storage, construction, comparison, concatenation and hash.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/string/ustring_report.h"

#include <cstring>

namespace {

int64_t utf32_length(const char32_t *p_str) {
	int64_t len = 0;
	if (p_str != nullptr) {
		while (p_str[len] != 0) {
			len++;
		}
	}
	return len;
}

/// Checks one code point appended from outside data; bad values become U+FFFD after a report.
_FORCE_INLINE_ char32_t validated_code_point(char32_t p_char) {
	if (unlikely(p_char == 0)) {
		report_unicode_parse_errorf(true, "Unexpected NUL character");
		return String::REPLACEMENT_CHAR;
	}
	if (unlikely(p_char >= 0xd800 && p_char <= 0xdfff)) {
		report_unicode_parse_errorf(true, "Unpaired surrogate (%x)", uint32_t(p_char));
		return String::REPLACEMENT_CHAR;
	}
	if (unlikely(p_char > 0x10ffff)) {
		report_unicode_parse_errorf(true, "Invalid unicode codepoint (%x)", uint32_t(p_char));
		return String::REPLACEMENT_CHAR;
	}
	return p_char;
}

} // namespace

// Construction ---------------------------------------------------------------

String::String(const char32_t *p_str, int p_clip_to_len) {
	if (p_str == nullptr || p_clip_to_len <= 0) {
		return;
	}
	int len = 0;
	while (len < p_clip_to_len && p_str[len] != 0) {
		len++;
	}
	append_utf32(Span<char32_t>(p_str, len));
}

String &String::operator=(const char *p_cstr) {
	clear();
	append_latin1(p_cstr);
	return *this;
}

String &String::operator=(const char32_t *p_str) {
	clear();
	append_utf32(p_str);
	return *this;
}

void String::append_latin1(const char *p_cstr) {
	if (p_cstr == nullptr) {
		return;
	}
	append_latin1(Span<char>(p_cstr, strlen(p_cstr)));
}

void String::append_latin1(const Span<char> &p_cstr) {
	if (p_cstr.is_empty()) {
		return;
	}
	const int old_len = length();
	if (resize(old_len + int64_t(p_cstr.size()) + 1) != OK) {
		return;
	}
	char32_t *dst = ptrw() + old_len;
	for (const char &c : p_cstr) {
		const uint8_t byte = uint8_t(c);
		if (unlikely(byte == 0)) {
			report_unicode_parse_errorf(true, "Unexpected NUL character");
			*dst++ = REPLACEMENT_CHAR;
		} else {
			*dst++ = byte;
		}
	}
	*dst = 0;
}

void String::append_utf32(const char32_t *p_str) {
	append_utf32(Span<char32_t>(p_str, utf32_length(p_str)));
}

void String::append_utf32(const Span<char32_t> &p_str) {
	if (p_str.is_empty()) {
		return;
	}
	const int old_len = length();
	if (resize(old_len + int64_t(p_str.size()) + 1) != OK) {
		return;
	}
	char32_t *dst = ptrw() + old_len;
	for (const char32_t c : p_str) {
		*dst++ = validated_code_point(c);
	}
	*dst = 0;
}

void String::parse_utf32(const Span<char32_t> &p_str) {
	if (p_str.is_empty()) {
		return;
	}
	if (resize(int64_t(p_str.size()) + 1) != OK) {
		return;
	}
	char32_t *dst = ptrw();
	for (const char32_t c : p_str) {
		*dst++ = validated_code_point(c);
	}
	*dst = 0;
}

void String::clear() {
	_cowdata.resize(0);
}

// Access ---------------------------------------------------------------------

char32_t String::unicode_at(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, length(), 0);
	return _cowdata.ptr()[p_idx];
}

// Comparison -----------------------------------------------------------------

bool String::operator==(const String &p_str) const {
	const int len = length();
	if (len != p_str.length()) {
		return false;
	}
	if (len == 0) {
		return true;
	}
	return memcmp(ptr(), p_str.ptr(), len * sizeof(char32_t)) == 0;
}

bool String::operator==(const char *p_cstr) const {
	if (p_cstr == nullptr) {
		return is_empty();
	}
	const size_t len = strlen(p_cstr);
	if (len != size_t(length())) {
		return false;
	}
	const char32_t *s = get_data();
	for (size_t i = 0; i < len; i++) {
		// Bytes widen as signed: 0x80 and above never match a code point.
		if (char32_t(int32_t(int8_t(p_cstr[i]))) != s[i]) {
			return false;
		}
	}
	return true;
}

bool String::operator==(const char32_t *p_str) const {
	const int64_t len = utf32_length(p_str);
	if (len != length()) {
		return false;
	}
	return len == 0 || memcmp(ptr(), p_str, len * sizeof(char32_t)) == 0;
}

bool String::operator<(const String &p_str) const {
	const char32_t *a = get_data();
	const char32_t *b = p_str.get_data();
	while (*a != 0 && *a == *b) {
		a++;
		b++;
	}
	return uint32_t(*a) < uint32_t(*b);
}

bool String::begins_with(const String &p_key) const {
	const int key_len = p_key.length();
	if (key_len == 0) {
		return true;
	}
	if (key_len > length()) {
		return false;
	}
	return memcmp(ptr(), p_key.ptr(), key_len * sizeof(char32_t)) == 0;
}

bool String::ends_with(const String &p_key) const {
	const int key_len = p_key.length();
	if (key_len == 0) {
		return true;
	}
	const int len = length();
	if (key_len > len) {
		return false;
	}
	return memcmp(ptr() + len - key_len, p_key.ptr(), key_len * sizeof(char32_t)) == 0;
}

bool operator==(const char *p_cstr, const String &p_str) {
	return p_str == p_cstr;
}

bool operator!=(const char *p_cstr, const String &p_str) {
	return !(p_str == p_cstr);
}

// Hash -----------------------------------------------------------------------

uint32_t String::hash() const {
	return hash(get_data());
}

uint32_t String::hash(const char *p_cstr) {
	uint32_t h = 5381;
	if (p_cstr != nullptr) {
		for (const uint8_t *c = reinterpret_cast<const uint8_t *>(p_cstr); *c != 0; c++) {
			h = (h << 5) + h + *c;
		}
	}
	return h;
}

uint32_t String::hash(const char *p_cstr, int p_len) {
	uint32_t h = 5381;
	for (int i = 0; i < p_len; i++) {
		h = (h << 5) + h + uint8_t(p_cstr[i]);
	}
	return h;
}

uint32_t String::hash(const char32_t *p_str) {
	uint32_t h = 5381;
	if (p_str != nullptr) {
		for (; *p_str != 0; p_str++) {
			h = (h << 5) + h + uint32_t(*p_str);
		}
	}
	return h;
}

uint32_t String::hash(const char32_t *p_str, int p_len) {
	uint32_t h = 5381;
	for (int i = 0; i < p_len; i++) {
		h = (h << 5) + h + uint32_t(p_str[i]);
	}
	return h;
}

// Concatenation --------------------------------------------------------------

String &String::operator+=(const String &p_str) {
	if (is_empty()) {
		*this = p_str;
		return *this;
	}
	// Hold a reference so that appending a String to itself reads a live buffer.
	const String other = p_str;
	append_utf32(Span<char32_t>(other.get_data(), other.length()));
	return *this;
}

String &String::operator+=(const char *p_cstr) {
	append_latin1(p_cstr);
	return *this;
}

String &String::operator+=(const char32_t *p_str) {
	append_utf32(p_str);
	return *this;
}

String &String::operator+=(char32_t p_char) {
	append_utf32(Span<char32_t>(&p_char, 1));
	return *this;
}

String String::operator+(const String &p_str) const {
	String res = *this;
	res += p_str;
	return res;
}

String String::operator+(char32_t p_char) const {
	String res = *this;
	res += p_char;
	return res;
}

String operator+(const String &p_a, const char *p_b) {
	String res = p_a;
	res.append_latin1(p_b);
	return res;
}

String operator+(const char *p_a, const String &p_b) {
	String res(p_a);
	res += p_b;
	return res;
}

String operator+(const char32_t *p_a, const String &p_b) {
	String res(p_a);
	res += p_b;
	return res;
}

String operator+(char32_t p_a, const String &p_b) {
	String res;
	res += p_a;
	res += p_b;
	return res;
}
