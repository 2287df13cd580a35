#pragma once

// Message formatting for the path finders' reports.
//
// The engine's general formatter (`vformat`, built on `String::sprintf` and
// `Variant`) is not available to the core math code yet. The path finders need
// only four shapes of it: one integer ("%d"), one float ("%f", six decimals)
// and a cell with its grid rectangle ("%s" twice, in their standard text
// forms). This file provides exactly those, with the same output `vformat`
// gives for them; once `vformat` exists these helpers become thin forwarders
// or go away.

#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"

#include <cstdint>

/// `p_format` with its one "%d" replaced by the decimal digits of `p_value`.
String path_message_format_int(const char *p_format, int64_t p_value);

/// `p_format` with its one "%f" replaced by `p_value` with six decimals
/// ("-0.500000"; "inf", "-inf" and "nan" for non-finite values).
String path_message_format_float(const char *p_format, double p_value);

/// `p_format` with its two "%s" replaced by the text forms of `p_cell`
/// ("(x, y)") and `p_region` ("[P: (x, y), S: (w, h)]").
String path_message_format_cell(const char *p_format, const Vector2i &p_cell, const Rect2i &p_region);

/// "(x, y)": the standard text form of a `Vector2i`.
String vector2i_text(const Vector2i &p_vector);

/// "[P: (x, y), S: (w, h)]": the standard text form of a `Rect2i`.
String rect2i_text(const Rect2i &p_rect);
