#include "core/string/vformat.h"

#include "core/error/error_macros.h"

String vformat_values(const String &p_format, const Array &p_values) {
	bool error = false;
	const String result = p_format.sprintf(p_values, &error);
	if (error) {
		report_error("vformat", __FILE__, __LINE__, "Condition \"error\" is true. Returning: String()",
				"Formatting error in string \"" + p_format + "\": " + result + ".");
		return String();
	}
	return result;
}
