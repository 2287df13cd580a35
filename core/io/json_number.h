#pragma once
// Number text shared by the JSON reader, writer and native conversion.

#include <cstdint>

/// Reads a JSON number at `p_chars` (which must be terminated by a U+0000).
/// The accepted form: an optional "-", digits with at most one "." among them
/// (leading zeros, a trailing point and a point right after the sign are
/// allowed), then optionally "e" or "E", an optional sign and at least one
/// digit. Returns the number of characters consumed; 0 when no digit follows
/// the optional sign, with `r_value` then 0.0 (-0.0 after a minus sign).
/// The value is the double nearest to the decimal text; magnitudes beyond
/// the double range give an infinity, below it zero.
int64_t json_read_number(const char32_t *p_chars, double &r_value);

/// Longest text `json_format_double` writes, terminator excluded.
constexpr int JSON_DOUBLE_TEXT_MAX = 32;

/// Writes the shortest decimal text that reads back to exactly `p_value`,
/// with ".0" added when it would otherwise look like an integer. Non-finite
/// values give "nan", "inf" and "-inf" (the caller decides whether those are
/// allowed). Returns the length; `r_buffer` needs `JSON_DOUBLE_TEXT_MAX` + 1
/// bytes and is terminated.
int json_format_double(double p_value, char *r_buffer);
