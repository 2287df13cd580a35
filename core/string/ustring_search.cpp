// Substring and character search, prefix tests, wildcard matching,
// subsequence test, similarity and occurrence counting.
//
// Every search is a plain scan that allocates nothing: the keys are short
// and the texts mostly are too, so precomputed tables would cost more than
// they save.

#include "core/string/char_utils.h"
#include "core/string/ustring.h"
#include "core/string/ustring_range.h"

#include <cstring>

namespace {

/// One unit of a key as a code point.
_FORCE_INLINE_ char32_t key_char(char32_t p_char) {
	return p_char;
}
_FORCE_INLINE_ char32_t key_char(char p_byte) {
	return key_byte_to_char(p_byte);
}

/// Whether the `p_key_len` units of `p_key` equal the text at `p_text`.
template <bool CASE_INSENSITIVE, typename K>
_FORCE_INLINE_ bool key_matches_at(const char32_t *p_text, const K *p_key, int p_key_len) {
	for (int j = 0; j < p_key_len; j++) {
		const char32_t k = key_char(p_key[j]);
		if constexpr (CASE_INSENSITIVE) {
			if (_find_lower(p_text[j]) != _find_lower(k)) {
				return false;
			}
		} else {
			if (p_text[j] != k) {
				return false;
			}
		}
	}
	return true;
}

/// First position in [`p_from`, `p_end` - key length] where the key starts, or -1.
template <bool CASE_INSENSITIVE, typename K>
int search_forward(const char32_t *p_text, int p_from, int p_end, const K *p_key, int p_key_len) {
	const int limit = p_end - p_key_len;
	if constexpr (!CASE_INSENSITIVE) {
		// Find the key's first unit with a tight scan, then compare the rest:
		// most positions of a text fail on the first unit.
		const char32_t first = key_char(p_key[0]);
		for (int i = p_from; i <= limit; i++) {
			if (p_text[i] == first && key_matches_at<false>(p_text + i + 1, p_key + 1, p_key_len - 1)) {
				return i;
			}
		}
		return -1;
	}
	for (int i = p_from; i <= limit; i++) {
		if (key_matches_at<CASE_INSENSITIVE>(p_text + i, p_key, p_key_len)) {
			return i;
		}
	}
	return -1;
}

/// Backward search shared by the `rfind` forms.
template <bool CASE_INSENSITIVE, typename K>
int search_backward(const char32_t *p_text, int p_len, int p_from, const K *p_key, int p_key_len) {
	if (p_len == 0 || p_key_len == 0) {
		return -1;
	}
	const int limit = p_len - p_key_len;
	if (limit < 0) {
		return -1;
	}
	const int start = (p_from >= 0 && p_from < limit) ? p_from : limit;
	for (int i = start; i >= 0; i--) {
		if (key_matches_at<CASE_INSENSITIVE>(p_text + i, p_key, p_key_len)) {
			return i;
		}
	}
	return -1;
}

int cstr_length(const char *p_cstr) {
	return int(strlen(p_cstr));
}

/// Non-overlapping occurrences within [`p_from`, `p_to`) (`p_to` 0: to the end).
template <bool CASE_INSENSITIVE>
int count_common(const String &p_this, const String &p_what, int p_from, int p_to) {
	const int len = p_this.length();
	const int key_len = p_what.length();
	if (key_len == 0 || key_len > len || p_from < 0 || p_to < 0) {
		return 0;
	}
	int end = len;
	if (p_to != 0) {
		if (p_from >= p_to) {
			return 0;
		}
		end = p_to < len ? p_to : len;
	}
	const char32_t *text = p_this.get_data();
	const char32_t *key = p_what.get_data();
	int found = 0;
	int pos = p_from;
	while (pos <= end - key_len) {
		const int at = search_forward<CASE_INSENSITIVE>(text, pos, end, key, key_len);
		if (at == -1) {
			break;
		}
		found++;
		pos = at + key_len;
	}
	return found;
}

_FORCE_INLINE_ bool wildcard_char_matches(char32_t p_pattern, char32_t p_text, bool p_case_sensitive) {
	if (p_pattern == '?') {
		return p_text != '.';
	}
	if (p_case_sensitive) {
		return p_pattern == p_text;
	}
	return _find_upper(p_pattern) == _find_upper(p_text);
}

template <bool CASE_INSENSITIVE>
bool is_subsequence_common(const String &p_candidate, const String &p_text) {
	const int len = p_candidate.length();
	if (len == 0) {
		return true;
	}
	const int text_len = p_text.length();
	if (text_len < len) {
		return false;
	}
	const char32_t *c = p_candidate.get_data();
	const char32_t *t = p_text.get_data();
	int ti = 0;
	for (int ci = 0; ci < len; ci++) {
		const char32_t wanted = CASE_INSENSITIVE ? _find_lower(c[ci]) : c[ci];
		while (ti < text_len && (CASE_INSENSITIVE ? _find_lower(t[ti]) : t[ti]) != wanted) {
			ti++;
		}
		if (ti == text_len) {
			return false;
		}
		ti++;
	}
	return true;
}

} // namespace

// Forward search -------------------------------------------------------------

int String::find(const String &p_what, int p_from) const {
	const int key_len = p_what.length();
	if (p_from < 0 || key_len == 0 || is_empty()) {
		return -1;
	}
	if (key_len == 1) {
		return find_char(p_what[0], p_from);
	}
	return search_forward<false>(get_data(), p_from, length(), p_what.get_data(), key_len);
}

int String::find(const char *p_what, int p_from) const {
	if (p_what == nullptr || p_from < 0 || is_empty()) {
		return -1;
	}
	const int key_len = cstr_length(p_what);
	if (key_len == 0) {
		return -1;
	}
	if (key_len == 1) {
		return find_char(key_byte_to_char(p_what[0]), p_from);
	}
	return search_forward<false>(get_data(), p_from, length(), p_what, key_len);
}

int String::find_char(char32_t p_char, int p_from) const {
	const int len = length();
	if (len == 0) {
		return -1;
	}
	if (p_from < 0) {
		p_from += len;
		if (p_from < 0) {
			return -1;
		}
	}
	const char32_t *text = get_data();
	for (int i = p_from; i < len; i++) {
		if (text[i] == p_char) {
			return i;
		}
	}
	return -1;
}

int String::findn(const String &p_what, int p_from) const {
	const int key_len = p_what.length();
	if (p_from < 0 || key_len == 0 || is_empty()) {
		return -1;
	}
	return search_forward<true>(get_data(), p_from, length(), p_what.get_data(), key_len);
}

int String::findn(const char *p_what, int p_from) const {
	if (p_what == nullptr || p_from < 0 || is_empty()) {
		return -1;
	}
	const int key_len = cstr_length(p_what);
	if (key_len == 0) {
		return -1;
	}
	return search_forward<true>(get_data(), p_from, length(), p_what, key_len);
}

// Backward search ------------------------------------------------------------

int String::rfind(const String &p_what, int p_from) const {
	return search_backward<false>(get_data(), length(), p_from, p_what.get_data(), p_what.length());
}

int String::rfind(const char *p_what, int p_from) const {
	if (p_what == nullptr) {
		return -1;
	}
	return search_backward<false>(get_data(), length(), p_from, p_what, cstr_length(p_what));
}

int String::rfindn(const String &p_what, int p_from) const {
	return search_backward<true>(get_data(), length(), p_from, p_what.get_data(), p_what.length());
}

int String::rfind_char(char32_t p_char) const {
	const char32_t *text = get_data();
	for (int i = length() - 1; i >= 0; i--) {
		if (text[i] == p_char) {
			return i;
		}
	}
	return -1;
}

// Counting -------------------------------------------------------------------

int String::count(const String &p_what, int p_from, int p_to) const {
	return count_common<false>(*this, p_what, p_from, p_to);
}

int String::countn(const String &p_what, int p_from, int p_to) const {
	return count_common<true>(*this, p_what, p_from, p_to);
}

// Prefix and suffix ----------------------------------------------------------

bool String::begins_with(const char *p_prefix) const {
	if (p_prefix == nullptr) {
		return true;
	}
	const int key_len = cstr_length(p_prefix);
	if (key_len > length()) {
		return false;
	}
	return key_matches_at<false>(get_data(), p_prefix, key_len);
}

bool String::ends_with(const char *p_suffix) const {
	if (p_suffix == nullptr) {
		return true;
	}
	const int key_len = cstr_length(p_suffix);
	const int len = length();
	if (key_len > len) {
		return false;
	}
	return key_matches_at<false>(get_data() + len - key_len, p_suffix, key_len);
}

// Wildcards ------------------------------------------------------------------

bool String::wildcard_match(const char32_t *p_pattern, const char32_t *p_text, bool p_case_sensitive) {
	// "*" matches the shortest run first. Only the most recent "*" ever needs
	// to be retried: letting it absorb one more character covers every way
	// an earlier "*" could have been extended, so the scan stays
	// O(pattern x text) instead of exponential, and needs no recursion.
	const char32_t *star_pattern = nullptr;
	const char32_t *star_text = nullptr;
	while (*p_text != 0) {
		if (*p_pattern == '*') {
			star_pattern = ++p_pattern;
			star_text = p_text;
		} else if (*p_pattern != 0 && wildcard_char_matches(*p_pattern, *p_text, p_case_sensitive)) {
			p_pattern++;
			p_text++;
		} else if (star_pattern != nullptr) {
			p_pattern = star_pattern;
			p_text = ++star_text;
		} else {
			return false;
		}
	}
	while (*p_pattern == '*') {
		p_pattern++;
	}
	return *p_pattern == 0;
}

bool String::match(const String &p_pattern) const {
	if (p_pattern.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match(p_pattern.get_data(), get_data(), true);
}

bool String::matchn(const String &p_pattern) const {
	if (p_pattern.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match(p_pattern.get_data(), get_data(), false);
}

// Subsequence and similarity -------------------------------------------------

bool String::is_subsequence_of(const String &p_text) const {
	return is_subsequence_common<false>(*this, p_text);
}

bool String::is_subsequence_ofn(const String &p_text) const {
	return is_subsequence_common<true>(*this, p_text);
}

float String::similarity(const String &p_other) const {
	if (*this == p_other) {
		return 1.0f;
	}
	const int len = length();
	const int other_len = p_other.length();
	if (len < 2 || other_len < 2) {
		return 0.0f;
	}
	const char32_t *a = get_data();
	const char32_t *b = p_other.get_data();
	int shared = 0;
	for (int i = 0; i + 1 < len; i++) {
		for (int j = 0; j + 1 < other_len; j++) {
			if (a[i] == b[j] && a[i + 1] == b[j + 1]) {
				shared++;
				break;
			}
		}
	}
	return (2.0f * float(shared)) / float((len - 1) + (other_len - 1));
}
