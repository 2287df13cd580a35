#pragma once

// `vformat`: the engine's message formatter, printf-style over values. Nearly
// every error, warning and log message is built with it.

#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

/// `p_format.sprintf(p_values)`; a formatting fault is reported once
/// ("Formatting error in string ...") and gives the empty string.
String vformat_values(const String &p_format, const Array &p_values);

/// Formats the arguments, each wrapped in a `Variant` (integers as int, C
/// strings as Latin-1 text), into `p_format` as `String::sprintf` does.
/// A formatting fault is reported once and gives the empty string.
template <class... Args>
String vformat(const String &p_format, const Args &...p_args) {
	Array values;
	(values.push_back(Variant(p_args)), ...);
	return vformat_values(p_format, values);
}
