#pragma once

// Character classification and case mapping of single code points.
//
// The ASCII helpers are constexpr and inline; the Unicode ones search the
// generated Unicode 16.0 tables by binary search (at most 11 probes) and
// live in char_utils.cpp, so only one object file carries the tables.
// All functions are pure and safe to call from any thread.

/// Upper-case form of `c` by the simple uppercase mapping; `c` itself when it has none.
char32_t _find_upper(char32_t c);
/// Lower-case form of `c` by the simple lowercase mapping; `c` itself when it has none.
char32_t _find_lower(char32_t c);

/// True when `c` has the Unicode Uppercase property (Lu and Other_Uppercase).
bool is_unicode_upper_case(char32_t c);
/// True when `c` has the Unicode Lowercase property (Ll and Other_Lowercase).
bool is_unicode_lower_case(char32_t c);
/// True when `c` may start an identifier: XID_Start, or "_".
bool is_unicode_identifier_start(char32_t c);
/// True when `c` may continue an identifier: XID_Continue.
bool is_unicode_identifier_continue(char32_t c);

/// ASCII "0" to "9".
constexpr bool is_digit(char32_t c) {
	return c >= '0' && c <= '9';
}

/// ASCII "0" to "9", "a" to "f" and "A" to "F".
constexpr bool is_hex_digit(char32_t c) {
	return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Value 0 to 15 of a hexadecimal digit; -1 for any other character.
constexpr int hex_digit_value(char32_t c) {
	if (is_digit(c)) {
		return int(c - '0');
	}
	if (c >= 'a' && c <= 'f') {
		return int(c - 'a') + 10;
	}
	if (c >= 'A' && c <= 'F') {
		return int(c - 'A') + 10;
	}
	return -1;
}

/// ASCII "0" or "1".
constexpr bool is_binary_digit(char32_t c) {
	return c == '0' || c == '1';
}

/// ASCII "A" to "Z".
constexpr bool is_ascii_upper_case(char32_t c) {
	return c >= 'A' && c <= 'Z';
}

/// ASCII "a" to "z".
constexpr bool is_ascii_lower_case(char32_t c) {
	return c >= 'a' && c <= 'z';
}

/// ASCII letter, either case.
constexpr bool is_ascii_alphabet_char(char32_t c) {
	return is_ascii_upper_case(c) || is_ascii_lower_case(c);
}

/// ASCII letter or digit.
constexpr bool is_ascii_alphanumeric_char(char32_t c) {
	return is_ascii_alphabet_char(c) || is_digit(c);
}

/// The underscore "_".
constexpr bool is_underscore(char32_t c) {
	return c == '_';
}

/// ASCII letter, digit or "_": a character of an ASCII identifier.
constexpr bool is_ascii_identifier_char(char32_t c) {
	return is_ascii_alphanumeric_char(c) || is_underscore(c);
}

/// ASCII punctuation: "!" to "/", ":" to "@", "[" to "`" and "{" to "~".
constexpr bool is_punct(char32_t c) {
	return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

/// White space, exactly these 26 code points: U+0009 to U+000D, U+0020, U+0085,
/// U+00A0, U+1680, U+2000 to U+200B, U+2028, U+2029, U+202F, U+205F and U+3000.
constexpr bool is_whitespace(char32_t c) {
	return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
			(c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

/// Line breaks: U+000A to U+000D, U+0085, U+2028 and U+2029 (all of them white space too).
constexpr bool is_linebreak(char32_t c) {
	return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}
