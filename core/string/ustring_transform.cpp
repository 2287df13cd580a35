// Small whole-text transforms: reversal, repetition, padding, indentation
// and control-character removal.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/ustring_range.h"

#include <cstring>

String String::reverse() const {
	const int len = length();
	if (len < 2) {
		return *this;
	}
	String out;
	if (out.resize(int64_t(len) + 1) != OK) {
		return *this;
	}
	char32_t *w = out.ptrw();
	const char32_t *text = get_data();
	for (int i = 0; i < len; i++) {
		w[i] = text[len - 1 - i];
	}
	w[len] = 0;
	return out;
}

String String::repeat(int p_count) const {
	ERR_FAIL_COND_V_MSG(p_count < 0, "", "Parameter count should be a positive number.");
	if (p_count == 0 || is_empty()) {
		return String();
	}
	if (p_count == 1) {
		return *this;
	}
	const int64_t len = length();
	const int64_t total = len * p_count;
	ERR_FAIL_COND_V_MSG(total > INT32_MAX, String(), "Repeated text would be too long.");
	String out;
	if (out.resize(total + 1) != OK) {
		return String();
	}
	char32_t *w = out.ptrw();
	memcpy(w, get_data(), size_t(len) * sizeof(char32_t));
	// Double the filled prefix until the buffer is full: log2(count) copies.
	int64_t copies = 1;
	while (copies < p_count) {
		const int64_t step = copies < p_count - copies ? copies : p_count - copies;
		memcpy(w + copies * len, w, size_t(step * len) * sizeof(char32_t));
		copies += step;
	}
	w[total] = 0;
	return out;
}

String String::pad_zeros(int p_digits) const {
	const int len = length();
	int end = find_char('.');
	if (end == -1) {
		end = len;
	}
	if (end == 0) {
		return *this;
	}
	const char32_t *text = get_data();
	int begin = 0;
	while (begin < end && !(text[begin] >= '0' && text[begin] <= '9')) {
		begin++;
	}
	const int missing = p_digits - (end - begin);
	if (missing <= 0) {
		return *this;
	}
	return insert(begin, String("0").repeat(missing));
}

String String::pad_decimals(int p_digits) const {
	int point = find_char('.');
	String text = *this;
	if (point == -1) {
		if (p_digits <= 0) {
			return *this;
		}
		text += '.';
		point = text.length() - 1;
	} else if (p_digits <= 0) {
		return left(point);
	}
	const int decimals = text.length() - point - 1;
	if (decimals > p_digits) {
		return text.left(point + 1 + p_digits);
	}
	return text + String("0").repeat(p_digits - decimals);
}

String String::lpad(int p_min_length, const String &p_character) const {
	const int missing = p_min_length - length();
	if (missing <= 0) {
		return *this;
	}
	return p_character.repeat(missing) + *this;
}

String String::rpad(int p_min_length, const String &p_character) const {
	const int missing = p_min_length - length();
	if (missing <= 0) {
		return *this;
	}
	return *this + p_character.repeat(missing);
}

String String::indent(const String &p_prefix) const {
	const int len = length();
	const char32_t *text = get_data();
	String out;
	int line_start = 0;
	for (int i = 0; i < len; i++) {
		if (text[i] == '\n') {
			if (i > line_start) {
				out += p_prefix;
			}
			out += string_from_range(text + line_start, i + 1 - line_start);
			line_start = i + 1;
		}
	}
	if (line_start < len) {
		out += p_prefix;
		out += string_from_range(text + line_start, len - line_start);
	}
	return out;
}

String String::strip_escapes() const {
	const int len = length();
	const char32_t *text = get_data();
	int first = 0;
	while (first < len && uint32_t(text[first]) >= 0x20) {
		first++;
	}
	if (first == len) {
		return *this;
	}
	String out;
	if (out.resize(int64_t(len) + 1) != OK) {
		return *this;
	}
	char32_t *w = out.ptrw();
	memcpy(w, text, size_t(first) * sizeof(char32_t));
	int kept = first;
	for (int i = first + 1; i < len; i++) {
		if (uint32_t(text[i]) >= 0x20) {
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
