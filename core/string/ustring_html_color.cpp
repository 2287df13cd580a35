// String's colour-code test lives apart so the rest of String does not depend on Color.

#include "core/math/color.h"
#include "core/string/ustring.h"

bool String::is_valid_html_color() const {
	return Color::html_is_valid(*this);
}
