// printf-style formatting of dynamic values. The formatter never throws and
// never prints a formatting fault itself: a bad pattern or argument list
// gives a short description in place of the result and raises the error
// flag, so that `vformat` can turn it into one report.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/span.h"
#include "core/variant/variant.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

/// Widths and precisions above this fail: the text they ask for could not be
/// allocated (and the digit accumulation would overflow).
constexpr int MAX_WIDTH_OR_PRECISION = 1 << 20;

const char *const TOO_LARGE = "width or precision too large";

/// The shared one-character pad and sign pieces.
struct Pieces {
	String zero = "0";
	String space = " ";
	String minus = "-";
	String plus = "+";
};

const Pieces &pieces() {
	static const Pieces shared;
	return shared;
}

bool is_number(Variant::Type p_type) {
	return p_type == Variant::INT || p_type == Variant::FLOAT;
}

int vector_components(Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
			return 2;
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			return 3;
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			return 4;
		default:
			return 0;
	}
}

/// The components of a vector value as 32-bit floats (integer components
/// converted).
void vector_floats(const Variant &p_value, float r_out[4]) {
	r_out[0] = r_out[1] = r_out[2] = r_out[3] = 0.0f;
	switch (p_value.get_type()) {
		case Variant::VECTOR2: {
			const Vector2 v = p_value;
			r_out[0] = v.x;
			r_out[1] = v.y;
		} break;
		case Variant::VECTOR2I: {
			const Vector2i v = p_value;
			r_out[0] = float(v.x);
			r_out[1] = float(v.y);
		} break;
		case Variant::VECTOR3: {
			const Vector3 v = p_value;
			r_out[0] = v.x;
			r_out[1] = v.y;
			r_out[2] = v.z;
		} break;
		case Variant::VECTOR3I: {
			const Vector3i v = p_value;
			r_out[0] = float(v.x);
			r_out[1] = float(v.y);
			r_out[2] = float(v.z);
		} break;
		case Variant::VECTOR4: {
			const Vector4 v = p_value;
			r_out[0] = v.x;
			r_out[1] = v.y;
			r_out[2] = v.z;
			r_out[3] = v.w;
		} break;
		case Variant::VECTOR4I: {
			const Vector4i v = p_value;
			r_out[0] = float(v.x);
			r_out[1] = float(v.y);
			r_out[2] = float(v.z);
			r_out[3] = float(v.w);
		} break;
		default:
			break;
	}
}

/// The settings of one conversion, reset by each opening "%".
struct Conversion {
	int width = 0;
	int precision = 6;
	bool zero_pad = false;
	bool left_justify = false;
	bool show_sign = false;
	bool in_precision = false;
	bool as_unsigned = false;
};

String pad(const String &p_text, const Conversion &p_conv, int p_count, const String &p_with) {
	return p_conv.left_justify ? p_text.rpad(p_count, p_with) : p_text.lpad(p_count, p_with);
}

/// Places `p_sign` on a padded number whose last `p_digits` characters are
/// the number itself.
String place_sign(const String &p_text, const Conversion &p_conv, bool p_zero_padded, int p_digits, const String &p_sign) {
	if (p_conv.left_justify || p_zero_padded) {
		return p_text.insert(0, p_sign);
	}
	return p_text.insert(p_text.length() - p_digits, p_sign);
}

String format_integer(int64_t p_value, int p_base, bool p_upper, const Conversion &p_conv) {
	String digits;
	if (!p_conv.as_unsigned) {
		const uint64_t magnitude = p_value < 0 ? uint64_t(0) - uint64_t(p_value) : uint64_t(p_value);
		digits = String::num_uint64(magnitude, p_base, p_upper);
	} else {
		uint64_t bits = uint64_t(p_value);
		if (p_base == 16 && p_value < 0 && p_value >= INT32_MIN) {
			// Small negative values show as 32-bit words: -1 is "ffffffff".
			bits &= 0xFFFFFFFFu;
		}
		digits = String::num_uint64(bits, p_base, p_upper);
	}
	const int digit_count = digits.length();
	const bool negative = p_value < 0 && !p_conv.as_unsigned;
	const bool signed_text = negative || p_conv.show_sign;
	const bool zero_padded = p_conv.zero_pad && !p_conv.left_justify;
	String text = pad(digits, p_conv, signed_text ? p_conv.width - 1 : p_conv.width, zero_padded ? pieces().zero : pieces().space);
	if (signed_text) {
		text = place_sign(text, p_conv, zero_padded, digit_count, negative ? pieces().minus : pieces().plus);
	}
	return text;
}

/// One float as "%f" writes it; `p_negative` and `p_show_sign` decide the
/// sign, which the callers work out differently.
String format_float(double p_value, bool p_negative, bool p_show_sign, const Conversion &p_conv) {
	const double magnitude = std::fabs(p_value);
	String number = String::num(magnitude, p_conv.precision);
	const bool finite = magnitude <= DBL_MAX;
	if (finite) {
		number = number.pad_decimals(p_conv.precision);
	}
	const int number_length = number.length();
	const bool signed_text = p_negative || p_show_sign;
	const bool zero_padded = p_conv.zero_pad && !p_conv.left_justify && finite;
	String text = pad(number, p_conv, signed_text ? p_conv.width - 1 : p_conv.width, zero_padded ? pieces().zero : pieces().space);
	if (signed_text) {
		text = place_sign(text, p_conv, zero_padded, number_length, p_negative ? pieces().minus : pieces().plus);
	}
	return text;
}

/// The outcome of one conversion: its text, or a failure description.
struct Step {
	String text;
	const char *failure = nullptr;
};

Step convert_character(const Variant &p_value, const Conversion &p_conv) {
	Step step;
	String character;
	if (is_number(p_value.get_type())) {
		const int32_t code = int32_t(int(p_value));
		if (code < 0) {
			step.failure = "unsigned integer is lower than minimum";
			return step;
		}
		if (code >= 0xD800 && code <= 0xDFFF) {
			step.failure = "unsigned integer is invalid Unicode character";
			return step;
		}
		if (code > 0x10FFFF) {
			step.failure = "unsigned integer is greater than maximum";
			return step;
		}
		const char32_t c = char32_t(code);
		character.append_utf32(Span<char32_t>(&c, 1));
	} else if (p_value.get_type() == Variant::STRING) {
		character = String(p_value);
		if (character.length() != 1) {
			step.failure = "%c requires number or single-character string";
			return step;
		}
	} else {
		step.failure = "%c requires number or single-character string";
		return step;
	}
	step.text = pad(character, p_conv, p_conv.width, pieces().space);
	return step;
}

Step convert_vector(const Variant &p_value, const Conversion &p_conv) {
	Step step;
	const int count = vector_components(p_value.get_type());
	if (count == 0) {
		step.failure = "%v requires a vector type (Vector2/3/4/2i/3i/4i)";
		return step;
	}
	float components[4];
	vector_floats(p_value, components);
	step.text = "(";
	for (int i = 0; i < count; i++) {
		if (i > 0) {
			step.text += ", ";
		}
		const double component = double(components[i]);
		// Only a component below zero gets a sign; "+" never shows.
		step.text += format_float(component, component < 0, false, p_conv);
	}
	step.text += ")";
	return step;
}

} // namespace

String String::sprintf(const Array &p_values, bool *r_error) const {
	bool ignored = false;
	bool &error = r_error != nullptr ? *r_error : ignored;
	error = true;

	const int64_t value_count = p_values.size();
	if (is_empty()) {
		if (value_count > 0) {
			return "not all arguments converted during string formatting";
		}
		error = false;
		return String();
	}

	String result;
	int64_t value_index = 0;
	bool in_format = false;
	Conversion conv;
	const char32_t *pattern = get_data();

	for (; *pattern != 0; pattern++) {
		const char32_t c = *pattern;
		if (!in_format) {
			if (c == '%') {
				in_format = true;
				conv = Conversion();
			} else {
				result += c;
			}
			continue;
		}
		switch (c) {
			case '%':
				result += c;
				in_format = false;
				break;
			case '+':
				conv.show_sign = true;
				break;
			case '-':
				conv.left_justify = true;
				break;
			case '.':
				if (conv.in_precision) {
					return "too many decimal points in format";
				}
				conv.in_precision = true;
				conv.precision = 0;
				break;
			case '0':
			case '1':
			case '2':
			case '3':
			case '4':
			case '5':
			case '6':
			case '7':
			case '8':
			case '9': {
				const int digit = int(c - '0');
				if (conv.in_precision) {
					conv.precision = conv.precision * 10 + digit;
					if (conv.precision > MAX_WIDTH_OR_PRECISION || conv.precision < -MAX_WIDTH_OR_PRECISION) {
						return TOO_LARGE;
					}
				} else if (c == '0' && conv.width == 0) {
					if (conv.left_justify) {
						WARN_PRINT("'0' flag ignored with '-' flag in string format");
					} else {
						conv.zero_pad = true;
					}
				} else {
					conv.width = conv.width * 10 + digit;
					if (conv.width > MAX_WIDTH_OR_PRECISION || conv.width < -MAX_WIDTH_OR_PRECISION) {
						return TOO_LARGE;
					}
				}
			} break;
			case '*': {
				if (value_index >= value_count) {
					return "not enough arguments for format string";
				}
				const Variant &value = p_values[value_index];
				int amount = 0;
				if (is_number(value.get_type())) {
					amount = int(value);
				} else if (vector_components(value.get_type()) == 0) {
					return "* wants number or vector";
				}
				// Bounded both ways, so digits that follow cannot overflow.
				if (amount > MAX_WIDTH_OR_PRECISION || amount < -MAX_WIDTH_OR_PRECISION) {
					return TOO_LARGE;
				}
				if (conv.in_precision) {
					conv.precision = amount;
				} else {
					conv.width = amount;
				}
				value_index++;
			} break;
			case 'u':
				conv.as_unsigned = true;
				break;
			case 'd':
			case 'o':
			case 'x':
			case 'X':
			case 'f':
			case 'c':
			case 's':
			case 'v': {
				if (value_index >= value_count) {
					return "not enough arguments for format string";
				}
				const Variant &value = p_values[value_index];
				Step step;
				if (c == 'd' || c == 'o' || c == 'x' || c == 'X') {
					if (!is_number(value.get_type())) {
						return "a number is required";
					}
					const int base = c == 'd' ? 10 : (c == 'o' ? 8 : 16);
					step.text = format_integer(int64_t(static_cast<long long>(value)), base, c == 'X', conv);
				} else if (c == 'f') {
					if (!is_number(value.get_type())) {
						return "a number is required";
					}
					const double number = double(value);
					step.text = format_float(number, std::signbit(number), conv.show_sign, conv);
				} else if (c == 'c') {
					step = convert_character(value, conv);
				} else if (c == 's') {
					step.text = pad(value.stringify(), conv, conv.width, pieces().space);
				} else {
					step = convert_vector(value, conv);
				}
				if (step.failure != nullptr) {
					return step.failure;
				}
				result += step.text;
				value_index++;
				in_format = false;
			} break;
			default:
				return "unsupported format character";
		}
	}

	if (in_format) {
		return "incomplete format";
	}
	if (value_index < value_count) {
		return "not all arguments converted during string formatting";
	}
	error = false;
	return result;
}
