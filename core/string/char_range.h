#pragma once

// Row shapes of the generated Unicode tables (char_range_tables.gen.h).

/// One row of a simple case-mapping table: `key` maps to `value`.
/// Tables of these are sorted by `key`, with no key repeated.
struct CharPair {
	char32_t key;
	char32_t value;
};

/// One inclusive range of code points, `first` to `last`.
/// Tables of these are sorted and disjoint.
struct CharRange {
	char32_t first;
	char32_t last;
};
