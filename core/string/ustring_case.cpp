// Case mapping and the ordered comparisons of String: plain, case-insensitive,
// natural (digit runs by value) and file-name order.

#include "core/string/ustring.h"

#include "core/string/char_utils.h"

namespace {

// The code points of `s` as a 0-terminated run; the null empty form reads as "".
const char32_t *text_of(const String &s) {
	return s.get_data();
}

int sign_of_difference(char32_t a, char32_t b) {
	return a < b ? -1 : (a > b ? 1 : 0);
}

// Shared body of casecmp_to and nocasecmp_to.
int compare_texts(const String &self, const String &other, bool fold_case) {
	if (self.is_empty()) {
		return other.is_empty() ? 0 : -1;
	}
	if (other.is_empty()) {
		return 1;
	}
	const char32_t *a = text_of(self);
	const char32_t *b = text_of(other);
	while (*b) {
		if (!*a) {
			return -1;
		}
		const char32_t ca = fold_case ? _find_upper(*a) : *a;
		const char32_t cb = fold_case ? _find_upper(*b) : *b;
		if (ca != cb) {
			return sign_of_difference(ca, cb);
		}
		a++;
		b++;
	}
	return *a ? 1 : 0;
}

// Natural order from the given positions: dot-names first, then digit runs
// compared by value with leading zeros ignored.
int natural_compare(const char32_t *a, const char32_t *b, bool fold_case) {
	// Names that start with dots order before names that do not.
	while (*a == '.') {
		if (*b != '.') {
			return -1;
		}
		a++;
		b++;
		if (!*a && !*b) {
			// Identical dot runs: equal, not "after" (a comparator must be reflexive).
			return 0;
		}
		if (!*b) {
			return 1;
		}
		if (!*a) {
			return -1;
		}
	}
	if (*b == '.') {
		return 1;
	}

	while (true) {
		if (!*a) {
			return *b ? -1 : 0;
		}
		if (!*b) {
			return 1;
		}
		if (!is_digit(*a)) {
			if (is_digit(*b)) {
				return 1;
			}
			const char32_t ca = fold_case ? _find_upper(*a) : *a;
			const char32_t cb = fold_case ? _find_upper(*b) : *b;
			if (ca != cb) {
				return sign_of_difference(ca, cb);
			}
			a++;
			b++;
			continue;
		}
		if (!is_digit(*b)) {
			return -1;
		}
		// Two digit runs: leading zeros never decide, then the longer run is the larger number.
		while (*a == '0') {
			a++;
		}
		while (*b == '0') {
			b++;
		}
		int length_a = 0;
		int length_b = 0;
		while (is_digit(a[length_a])) {
			length_a++;
		}
		while (is_digit(b[length_b])) {
			length_b++;
		}
		if (length_a != length_b) {
			return length_a < length_b ? -1 : 1;
		}
		for (int i = 0; i < length_a; i++) {
			if (a[i] != b[i]) {
				return sign_of_difference(a[i], b[i]);
			}
		}
		a += length_a;
		b += length_b;
	}
}

// File-name order: at the first difference "." sorts before "_", which sorts
// before anything else; the rest is natural order.
int file_compare(const char32_t *a, const char32_t *b, bool fold_case) {
	while (*a && *b) {
		const bool underscore_a = *a == '_';
		const bool underscore_b = *b == '_';
		if (underscore_a && underscore_b) {
			a++;
			b++;
			continue;
		}
		if (underscore_a) {
			return *b == '.' ? 1 : -1;
		}
		if (underscore_b) {
			return *a == '.' ? -1 : 1;
		}
		break;
	}
	return natural_compare(a, b, fold_case);
}

template <char32_t (*Map)(char32_t)>
String map_code_points(const String &source) {
	if (source.is_empty()) {
		return source;
	}
	const int count = source.length();
	String mapped;
	if (mapped.resize(count + 1) != OK) {
		return String(); // the buffer has reported the failed allocation
	}
	const char32_t *from = source.ptr();
	char32_t *to = mapped.ptrw();
	for (int i = 0; i < count; i++) {
		to[i] = Map(from[i]);
	}
	to[count] = 0;
	return mapped;
}

} // namespace

String String::to_upper() const {
	return map_code_points<_find_upper>(*this);
}

String String::to_lower() const {
	return map_code_points<_find_lower>(*this);
}

int String::casecmp_to(const String &p_other) const {
	return compare_texts(*this, p_other, false);
}

int String::nocasecmp_to(const String &p_other) const {
	return compare_texts(*this, p_other, true);
}

int String::naturalcasecmp_to(const String &p_other) const {
	return natural_compare(text_of(*this), text_of(p_other), false);
}

int String::naturalnocasecmp_to(const String &p_other) const {
	return natural_compare(text_of(*this), text_of(p_other), true);
}

int String::filecasecmp_to(const String &p_other) const {
	return file_compare(text_of(*this), text_of(p_other), false);
}

int String::filenocasecmp_to(const String &p_other) const {
	return file_compare(text_of(*this), text_of(p_other), true);
}
