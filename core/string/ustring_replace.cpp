// Replacement and removal of substrings and characters.
//
// Every form returns the receiver's own buffer when nothing changes, and
// otherwise builds its result in one allocation.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/ustring_range.h"
#include "core/templates/vector.h"

#include <cstring>

namespace {

int key_length(const String &p_key) {
	return p_key.length();
}

int key_length(const char *p_key) {
	return p_key == nullptr ? 0 : int(strlen(p_key));
}

/// Whether `p_char` occurs among the code points of `p_set`.
_FORCE_INLINE_ bool set_has(const char32_t *p_set, int p_set_len, char32_t p_char) {
	for (int i = 0; i < p_set_len; i++) {
		if (p_set[i] == p_char) {
			return true;
		}
	}
	return false;
}

/// Every non-overlapping occurrence of `p_key`, left to right, replaced by `p_with`.
template <typename K>
String _replace_common(const String &p_this, const K &p_key, const String &p_with, bool p_case_insensitive) {
	const int64_t key_length = ::key_length(p_key);
	if (key_length == 0 || p_this.is_empty()) {
		return p_this;
	}
	// Match positions first, so the result is sized exactly once.
	Vector<int> found;
	int64_t result = p_case_insensitive ? p_this.findn(p_key, 0) : p_this.find(p_key, 0);
	while (result != -1) {
		found.push_back(int(result));
		ERR_FAIL_COND_V_MSG((result + key_length) > (2147483647), p_this, "Key length too long");
		result = p_case_insensitive ? p_this.findn(p_key, int(result + key_length)) : p_this.find(p_key, int(result + key_length));
	}
	if (found.is_empty()) {
		return p_this;
	}
	const int64_t len = p_this.length();
	const int64_t with_len = p_with.length();
	const int64_t new_len = len + (with_len - key_length) * found.size();
	ERR_FAIL_COND_V_MSG(new_len > INT32_MAX, p_this, "Replaced text would be too long.");
	if (new_len == 0) {
		return String();
	}
	String out;
	if (out.resize(new_len + 1) != OK) {
		return p_this;
	}
	char32_t *w = out.ptrw();
	const char32_t *text = p_this.get_data();
	const char32_t *with = p_with.get_data();
	int64_t read = 0;
	for (int64_t i = 0; i < found.size(); i++) {
		const int64_t at = found[i];
		memcpy(w, text + read, size_t(at - read) * sizeof(char32_t));
		w += at - read;
		memcpy(w, with, size_t(with_len) * sizeof(char32_t));
		w += with_len;
		read = at + key_length;
	}
	memcpy(w, text + read, size_t(len - read) * sizeof(char32_t));
	w[len - read] = 0;
	return out;
}

template <typename K>
String replace_first_common(const String &p_this, const K &p_key, const String &p_with) {
	const int at = p_this.find(p_key, 0);
	if (at == -1) {
		return p_this;
	}
	const int key_len = key_length(p_key);
	const int len = p_this.length();
	const int with_len = p_with.length();
	const int64_t new_len = int64_t(len) + with_len - key_len;
	ERR_FAIL_COND_V_MSG(new_len > INT32_MAX, p_this, "Replaced text would be too long.");
	if (new_len == 0) {
		return String();
	}
	String out;
	if (out.resize(new_len + 1) != OK) {
		return p_this;
	}
	char32_t *w = out.ptrw();
	const char32_t *text = p_this.get_data();
	memcpy(w, text, size_t(at) * sizeof(char32_t));
	memcpy(w + at, p_with.get_data(), size_t(with_len) * sizeof(char32_t));
	memcpy(w + at + with_len, text + at + key_len, size_t(len - at - key_len) * sizeof(char32_t));
	w[new_len] = 0;
	return out;
}

/// Every character of `p_keys` replaced by `p_with`.
String _replace_chars_common(const String &p_this, const String &p_keys, char32_t p_with) {
	ERR_FAIL_COND_V_MSG(p_with == 0, p_this, "`with` must not be the NUL character.");
	const int keys_len = p_keys.length();
	if (keys_len == 1) {
		return p_this.replace_char(p_keys[0], p_with);
	}
	const int len = p_this.length();
	if (keys_len == 0 || len == 0) {
		return p_this;
	}
	const char32_t *keys = p_keys.get_data();
	const char32_t *text = p_this.get_data();
	int first = 0;
	while (first < len && !set_has(keys, keys_len, text[first])) {
		first++;
	}
	if (first == len) {
		return p_this;
	}
	String out;
	if (out.resize(int64_t(len) + 1) != OK) {
		return p_this;
	}
	char32_t *w = out.ptrw();
	memcpy(w, text, size_t(first) * sizeof(char32_t));
	for (int i = first; i < len; i++) {
		w[i] = set_has(keys, keys_len, text[i]) ? p_with : text[i];
	}
	w[len] = 0;
	return out;
}

/// The text without the characters for which `p_drop` is true.
template <typename DROP>
String remove_if(const String &p_this, DROP p_drop) {
	const int len = p_this.length();
	const char32_t *text = p_this.get_data();
	int first = 0;
	while (first < len && !p_drop(text[first])) {
		first++;
	}
	if (first == len) {
		return p_this;
	}
	String out;
	if (out.resize(int64_t(len) + 1) != OK) {
		return p_this;
	}
	char32_t *w = out.ptrw();
	memcpy(w, text, size_t(first) * sizeof(char32_t));
	int kept = first;
	for (int i = first + 1; i < len; i++) {
		if (!p_drop(text[i])) {
			w[kept++] = text[i];
		}
	}
	if (kept == 0) {
		return String();
	}
	w[kept] = 0;
	out.resize(int64_t(kept) + 1);
	return out;
}

} // namespace

// Substrings -----------------------------------------------------------------

String String::replace(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_with, false);
}

String String::replace(const char *p_key, const char *p_with) const {
	return _replace_common(*this, p_key, String(p_with), false);
}

String String::replacen(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_with, true);
}

String String::replace_first(const String &p_key, const String &p_with) const {
	return replace_first_common(*this, p_key, p_with);
}

String String::replace_first(const char *p_key, const char *p_with) const {
	return replace_first_common(*this, p_key, String(p_with));
}

// Characters -----------------------------------------------------------------

String String::replace_char(char32_t p_key, char32_t p_with) const {
	ERR_FAIL_COND_V_MSG(p_with == 0, *this, "`with` must not be the NUL character.");
	if (p_key == 0 || is_empty()) {
		return *this;
	}
	const int first = find_char(p_key);
	if (first == -1) {
		return *this;
	}
	const int len = length();
	String out;
	if (out.resize(int64_t(len) + 1) != OK) {
		return *this;
	}
	char32_t *w = out.ptrw();
	const char32_t *text = get_data();
	memcpy(w, text, size_t(first) * sizeof(char32_t));
	for (int i = first; i < len; i++) {
		w[i] = text[i] == p_key ? p_with : text[i];
	}
	w[len] = 0;
	return out;
}

String String::replace_chars(const String &p_keys, char32_t p_with) const {
	return _replace_chars_common(*this, p_keys, p_with);
}

String String::remove_char(char32_t p_what) const {
	if (p_what == 0 || is_empty()) {
		return *this;
	}
	return remove_if(*this, [p_what](char32_t c) { return c == p_what; });
}

String String::remove_chars(const String &p_chars) const {
	const int chars_len = p_chars.length();
	if (chars_len == 1) {
		return remove_char(p_chars[0]);
	}
	if (chars_len == 0 || is_empty()) {
		return *this;
	}
	const char32_t *set = p_chars.get_data();
	return remove_if(*this, [set, chars_len](char32_t c) { return set_has(set, chars_len, c); });
}

String String::remove_chars(const char *p_chars) const {
	const int chars_len = key_length(p_chars);
	if (chars_len == 1) {
		return remove_char(key_byte_to_char(p_chars[0]));
	}
	if (chars_len == 0 || is_empty()) {
		return *this;
	}
	return remove_if(*this, [p_chars, chars_len](char32_t c) {
		for (int i = 0; i < chars_len; i++) {
			if (key_byte_to_char(p_chars[i]) == c) {
				return true;
			}
		}
		return false;
	});
}
