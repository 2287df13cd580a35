#pragma once

// The two printf shapes the `Time` texts are made of, "%0Nd" for a signed
// 64-bit integer and "%s" for a sign, with the output the engine's general
// formatter gives for them. The general formatter (`String::sprintf` behind
// `vformat`) does not exist yet; once it does, these become forwarders.

#include "core/string/ustring.h"

#include <cstdint>

/// `p_value` in decimal, padded with zeros on the left so the text, its "-"
/// included, is at least `p_width` characters long: "%04d" of −1 is "-001",
/// of 12345 is "12345". The most negative value prints in full.
String time_format_zero_padded(int64_t p_value, int p_width);
