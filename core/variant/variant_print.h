#pragma once

// `print_line` with any number of values: each argument is wrapped in a
// `Variant` and the texts are joined with single spaces into one line.

#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <type_traits>

/// The display texts of the values joined by single spaces.
String stringify_variants(const Variant *const *p_values, int p_count);

/// Prints the display texts of the arguments on one line, separated by
/// single spaces, through `print_line(const String &)`.
template <class A, class B, class... Rest>
void print_line(const A &p_first, const B &p_second, const Rest &...p_rest) {
	const Variant values[] = { Variant(p_first), Variant(p_second), Variant(p_rest)... };
	const Variant *pointers[sizeof...(Rest) + 2];
	for (size_t i = 0; i < sizeof...(Rest) + 2; i++) {
		pointers[i] = &values[i];
	}
	print_line(stringify_variants(pointers, int(sizeof...(Rest) + 2)));
}

/// One value that is not text already: printed as its display text.
template <class T>
	requires(!std::is_convertible_v<const T &, String>)
void print_line(const T &p_value) {
	print_line(Variant(p_value).stringify());
}
