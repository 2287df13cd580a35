#pragma once

// Reading a colour out of text for the `Variant` to `Color` conversion. The
// colour classes own the full HTML and named-colour parsing; this is the
// least the conversion needs until they provide it.

#include "core/math/color.h"
#include "core/string/ustring.h"

/// The colour of an HTML code ("#" optional; 3, 4, 6 or 8 hexadecimal digits:
/// RGB, RGBA, RRGGBB, RRGGBBAA). Any other text is reported as an invalid
/// colour name ("Invalid color name: " text ".") and gives opaque black.
Color color_from_text(const String &p_text);
