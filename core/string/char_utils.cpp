#include "core/string/char_utils.h"

#include "core/string/char_range_tables.gen.h"

#include <cstddef>

namespace {

// Binary search of a sorted pair table; a code point without a row maps to itself.
template <size_t N>
char32_t map_through(const CharPair (&table)[N], char32_t c) {
	int low = 0;
	int high = int(N) - 1;
	while (low <= high) {
		const int mid = (low + high) / 2;
		if (c < table[mid].key) {
			high = mid - 1;
		} else if (c > table[mid].key) {
			low = mid + 1;
		} else {
			return table[mid].value;
		}
	}
	return c;
}

// Binary search of sorted, disjoint, inclusive ranges.
template <size_t N>
bool in_ranges(const CharRange (&table)[N], char32_t c) {
	int low = 0;
	int high = int(N) - 1;
	while (low <= high) {
		const int mid = (low + high) / 2;
		if (c < table[mid].first) {
			high = mid - 1;
		} else if (c > table[mid].last) {
			low = mid + 1;
		} else {
			return true;
		}
	}
	return false;
}

} // namespace

char32_t _find_upper(char32_t c) {
	return map_through(upper_case_table, c);
}

char32_t _find_lower(char32_t c) {
	return map_through(lower_case_table, c);
}

bool is_unicode_upper_case(char32_t c) {
	return in_ranges(uppercase_ranges, c);
}

bool is_unicode_lower_case(char32_t c) {
	return in_ranges(lowercase_ranges, c);
}

bool is_unicode_identifier_start(char32_t c) {
	return in_ranges(xid_start_ranges, c);
}

bool is_unicode_identifier_continue(char32_t c) {
	return in_ranges(xid_continue_ranges, c);
}
