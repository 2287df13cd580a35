// Slicing, splitting, joining, inserting, erasing and edge trimming.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/ustring_range.h"
#include "core/templates/vector.h"

#include <cstring>

namespace {

/// Characters up to U+0020 (space and the controls below it) count as blank.
_FORCE_INLINE_ bool is_blank(char32_t p_char) {
	return uint32_t(p_char) <= 0x20;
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

int key_length(const String &p_key) {
	return p_key.length();
}

int key_length(const char *p_key) {
	return p_key == nullptr ? 0 : int(strlen(p_key));
}

/// The forward split behind both separator kinds.
template <typename K>
Vector<String> split_common(const String &p_this, const K &p_splitter, bool p_allow_empty, int p_maxsplit) {
	Vector<String> pieces;
	const int len = p_this.length();
	if (len == 0) {
		if (p_allow_empty) {
			pieces.push_back(String());
		}
		return pieces;
	}
	const int splitter_len = key_length(p_splitter);
	int from = 0;
	while (true) {
		int end;
		if (splitter_len == 0) {
			end = from + 1;
		} else {
			end = p_this.find(p_splitter, from);
			if (end == -1) {
				if (!p_allow_empty && from >= len) {
					break;
				}
				end = len;
			} else if (!p_allow_empty && end == from) {
				from = end + splitter_len;
				continue;
			}
		}
		if (p_maxsplit > 0 && pieces.size() == p_maxsplit) {
			pieces.push_back(p_this.substr(from));
			break;
		}
		pieces.push_back(p_this.substr(from, end - from));
		if (end >= len) {
			break;
		}
		from = end + splitter_len;
	}
	return pieces;
}

template <typename K>
String trim_prefix_common(const String &p_this, const K &p_prefix) {
	const int prefix_len = key_length(p_prefix);
	if (prefix_len == 0 || !p_this.begins_with(p_prefix)) {
		return p_this;
	}
	return p_this.substr(prefix_len);
}

template <typename K>
String trim_suffix_common(const String &p_this, const K &p_suffix) {
	const int suffix_len = key_length(p_suffix);
	if (suffix_len == 0 || !p_this.ends_with(p_suffix)) {
		return p_this;
	}
	return p_this.left(p_this.length() - suffix_len);
}

} // namespace

// Slices ---------------------------------------------------------------------

String String::substr(int p_from, int p_chars) const {
	const int len = length();
	if (p_chars == -1) {
		p_chars = len - p_from;
	}
	if (len == 0 || p_from < 0 || p_from >= len || p_chars <= 0) {
		return String();
	}
	if (p_from == 0 && p_chars >= len) {
		return *this;
	}
	if (p_chars > len - p_from) {
		p_chars = len - p_from;
	}
	return string_from_range(get_data() + p_from, p_chars);
}

String String::left(int p_len) const {
	const int len = length();
	if (p_len < 0) {
		p_len += len;
	}
	if (p_len <= 0) {
		return String();
	}
	if (p_len >= len) {
		return *this;
	}
	return string_from_range(get_data(), p_len);
}

String String::right(int p_len) const {
	const int len = length();
	if (p_len < 0) {
		p_len += len;
	}
	if (p_len <= 0) {
		return String();
	}
	if (p_len >= len) {
		return *this;
	}
	return string_from_range(get_data() + len - p_len, p_len);
}

String String::get_slice(const String &p_splitter, int p_slice) const {
	if (is_empty() || p_splitter.is_empty() || p_slice < 0) {
		return String();
	}
	int pos = find(p_splitter);
	if (pos == -1) {
		return *this;
	}
	const int splitter_len = p_splitter.length();
	int start = 0;
	for (int i = 0;; i++) {
		if (i == p_slice) {
			const int end = pos == -1 ? length() : pos;
			return substr(start, end - start);
		}
		if (pos == -1) {
			return String();
		}
		start = pos + splitter_len;
		pos = find(p_splitter, start);
	}
}

String String::get_slicec(char32_t p_splitter, int p_slice) const {
	const int len = length();
	if (len == 0 || p_slice < 0) {
		return String();
	}
	const char32_t *text = get_data();
	int start = 0;
	int slice = 0;
	for (int i = 0; i <= len; i++) {
		if (i == len || text[i] == p_splitter) {
			if (slice == p_slice) {
				return substr(start, i - start);
			}
			slice++;
			start = i + 1;
		}
	}
	return String();
}

int String::get_slice_count(const String &p_splitter) const {
	if (is_empty() || p_splitter.is_empty()) {
		return 0;
	}
	const int splitter_len = p_splitter.length();
	int slices = 1;
	int pos = find(p_splitter);
	while (pos != -1) {
		slices++;
		pos = find(p_splitter, pos + splitter_len);
	}
	return slices;
}

// Splitting ------------------------------------------------------------------

Vector<String> String::split(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return split_common(*this, p_splitter, p_allow_empty, p_maxsplit);
}

Vector<String> String::split(const char *p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return split_common(*this, p_splitter, p_allow_empty, p_maxsplit);
}

Vector<String> String::rsplit(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	Vector<String> pieces;
	const int splitter_len = p_splitter.length();
	int remaining = length();
	while (true) {
		if (remaining < splitter_len || (p_maxsplit > 0 && pieces.size() == p_maxsplit)) {
			if (p_allow_empty || remaining > 0) {
				pieces.push_back(left(remaining));
			}
			break;
		}
		int split_at;
		if (splitter_len == 0) {
			split_at = remaining - 1;
			if (remaining <= 1) {
				split_at = -1;
			}
		} else {
			split_at = rfind(p_splitter, remaining - splitter_len);
		}
		if (split_at < 0) {
			// The empty text with an empty separator: no piece without allow_empty, as for `split`.
			if (p_allow_empty || remaining > 0) {
				pieces.push_back(left(remaining));
			}
			break;
		}
		const int piece_from = split_at + splitter_len;
		if (p_allow_empty || remaining > piece_from) {
			pieces.push_back(substr(piece_from, remaining - piece_from));
		}
		remaining = split_at;
	}
	// Pieces were collected right to left.
	const int64_t count = pieces.size();
	for (int64_t i = 0; i < count / 2; i++) {
		const String tmp = pieces[i];
		pieces.set(i, pieces[count - 1 - i]);
		pieces.set(count - 1 - i, tmp);
	}
	return pieces;
}

Vector<String> String::split_spaces(int p_maxsplit) const {
	Vector<String> words;
	const int len = length();
	const char32_t *text = get_data();
	int i = 0;
	while (i < len) {
		while (i < len && is_blank(text[i])) {
			i++;
		}
		if (i == len) {
			break;
		}
		const int start = i;
		while (i < len && !is_blank(text[i])) {
			i++;
		}
		if (p_maxsplit > 0 && words.size() >= p_maxsplit) {
			words.push_back(substr(start));
			break;
		}
		words.push_back(substr(start, i - start));
	}
	return words;
}

Vector<String> String::bigrams() const {
	Vector<String> pairs;
	const int len = length();
	if (len < 2 || pairs.resize(len - 1) != OK) {
		return pairs;
	}
	const char32_t *text = get_data();
	String *w = pairs.ptrw();
	for (int i = 0; i < len - 1; i++) {
		w[i] = string_from_range(text + i, 2);
	}
	return pairs;
}

// Joining and inserting ------------------------------------------------------

String String::join(const Vector<String> &p_parts) const {
	const int64_t count = p_parts.size();
	if (count == 0) {
		return String();
	}
	if (count == 1) {
		return p_parts[0];
	}
	const int separator_len = length();
	int64_t total = int64_t(separator_len) * (count - 1);
	for (int64_t i = 0; i < count; i++) {
		total += p_parts[i].length();
	}
	ERR_FAIL_COND_V_MSG(total > INT32_MAX, String(), "Joined text would be too long.");
	String result;
	if (total == 0 || result.resize(total + 1) != OK) {
		return String();
	}
	char32_t *w = result.ptrw();
	for (int64_t i = 0; i < count; i++) {
		if (i > 0 && separator_len > 0) {
			memcpy(w, get_data(), size_t(separator_len) * sizeof(char32_t));
			w += separator_len;
		}
		const int part_len = p_parts[i].length();
		if (part_len > 0) {
			memcpy(w, p_parts[i].get_data(), size_t(part_len) * sizeof(char32_t));
			w += part_len;
		}
	}
	*w = 0;
	return result;
}

String String::insert(int p_position, const String &p_what) const {
	const int what_len = p_what.length();
	if (what_len == 0 || p_position < 0) {
		return *this;
	}
	const int len = length();
	if (len == 0) {
		return p_what;
	}
	if (p_position > len) {
		p_position = len;
	}
	ERR_FAIL_COND_V_MSG(int64_t(len) + what_len > INT32_MAX, *this, "Inserted text would be too long.");
	String result;
	if (result.resize(int64_t(len) + what_len + 1) != OK) {
		return *this;
	}
	char32_t *w = result.ptrw();
	const char32_t *text = get_data();
	memcpy(w, text, size_t(p_position) * sizeof(char32_t));
	memcpy(w + p_position, p_what.get_data(), size_t(what_len) * sizeof(char32_t));
	memcpy(w + p_position + what_len, text + p_position, size_t(len - p_position) * sizeof(char32_t));
	w[len + what_len] = 0;
	return result;
}

String String::erase(int p_position, int p_chars) const {
	ERR_FAIL_COND_V_MSG(p_position < 0, *this, "Erase position must not be negative.");
	ERR_FAIL_COND_V_MSG(p_chars < 0, *this, "Erase count must not be negative.");
	const int len = length();
	if (p_chars == 0 || p_position >= len) {
		return *this;
	}
	if (p_chars > len - p_position) {
		p_chars = len - p_position;
	}
	if (p_position == 0) {
		return substr(p_chars);
	}
	if (p_position + p_chars == len) {
		return left(p_position);
	}
	String result;
	if (result.resize(int64_t(len) - p_chars + 1) != OK) {
		return *this;
	}
	char32_t *w = result.ptrw();
	const char32_t *text = get_data();
	memcpy(w, text, size_t(p_position) * sizeof(char32_t));
	memcpy(w + p_position, text + p_position + p_chars, size_t(len - p_position - p_chars) * sizeof(char32_t));
	w[len - p_chars] = 0;
	return result;
}

// Trimming -------------------------------------------------------------------

String String::strip_edges(bool p_left, bool p_right) const {
	const int len = length();
	const char32_t *text = get_data();
	int begin = 0;
	int end = len;
	if (p_left) {
		while (begin < len && is_blank(text[begin])) {
			begin++;
		}
	}
	if (p_right) {
		while (end > begin && is_blank(text[end - 1])) {
			end--;
		}
	}
	return substr(begin, end - begin);
}

String String::lstrip(const String &p_chars) const {
	const int len = length();
	const int set_len = p_chars.length();
	const char32_t *text = get_data();
	int begin = 0;
	while (begin < len && set_has(p_chars.get_data(), set_len, text[begin])) {
		begin++;
	}
	return substr(begin);
}

String String::rstrip(const String &p_chars) const {
	const int set_len = p_chars.length();
	const char32_t *text = get_data();
	int end = length();
	while (end > 0 && set_has(p_chars.get_data(), set_len, text[end - 1])) {
		end--;
	}
	return left(end);
}

String String::trim_prefix(const String &p_prefix) const {
	return trim_prefix_common(*this, p_prefix);
}

String String::trim_prefix(const char *p_prefix) const {
	return trim_prefix_common(*this, p_prefix);
}

String String::trim_suffix(const String &p_suffix) const {
	return trim_suffix_common(*this, p_suffix);
}

String String::trim_suffix(const char *p_suffix) const {
	return trim_suffix_common(*this, p_suffix);
}
