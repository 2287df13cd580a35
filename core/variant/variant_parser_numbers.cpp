// The parenthesised number lists of the text value notation: the arguments of
// math constructors and packed arrays.

#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_internal.h"

#include <mbedtls/base64.h>

#include <cmath>
#include <limits>

using namespace variant_parser_internal;

bool variant_parser_internal::special_float_identifier(const VariantParser::Token &p_token, double &r_value) {
	if (p_token.type != VariantParser::TOKEN_IDENTIFIER) {
		return false;
	}
	const String &id = token_text(p_token);
	if (id == "inf") {
		r_value = std::numeric_limits<double>::infinity();
	} else if (id == "-inf" || id == "inf_neg") {
		r_value = -std::numeric_limits<double>::infinity();
	} else if (id == "nan") {
		r_value = std::numeric_limits<double>::quiet_NaN();
	} else {
		return false;
	}
	return true;
}

namespace {

/// Truncation toward zero that gives the lowest value of the type for NaN,
/// infinities and values out of range (what the processor's truncating
/// conversion gives), instead of leaving it undefined.
template <class T>
T truncate_float(double p_value) {
	constexpr double low = double(std::numeric_limits<T>::min());
	constexpr double high = -low; // 2^(bits-1): the first value out of range.
	if (!(p_value > low - 1.0 && p_value < high)) {
		return std::numeric_limits<T>::min();
	}
	return T(p_value);
}

struct FloatElement {
	typedef float Type;
	static float from_int(int64_t p_value) { return float(p_value); }
	static float from_float(double p_value) { return float(p_value); }
};
struct DoubleElement {
	typedef double Type;
	static double from_int(int64_t p_value) { return double(p_value); }
	static double from_float(double p_value) { return p_value; }
};
struct Int32Element {
	typedef int32_t Type;
	static int32_t from_int(int64_t p_value) { return int32_t(uint32_t(uint64_t(p_value))); }
	static int32_t from_float(double p_value) { return truncate_float<int32_t>(p_value); }
};
struct Int64Element {
	typedef int64_t Type;
	static int64_t from_int(int64_t p_value) { return p_value; }
	static int64_t from_float(double p_value) { return truncate_float<int64_t>(p_value); }
};
struct ByteElement {
	typedef uint8_t Type;
	static uint8_t from_int(int64_t p_value) { return uint8_t(uint64_t(p_value)); }
	static uint8_t from_float(double p_value) { return uint8_t(uint32_t(truncate_float<int32_t>(p_value))); }
};

/// Converts a number token or a special identifier; false for anything else.
template <class E>
bool element_from_token(const VariantParser::Token &p_token, typename E::Type &r_element) {
	if (p_token.type == VariantParser::TOKEN_NUMBER) {
		if (p_token.value.get_type() == Variant::INT) {
			r_element = E::from_int(int64_t(p_token.value));
		} else {
			r_element = E::from_float(double(p_token.value));
		}
		return true;
	}
	double special = 0.0;
	if (special_float_identifier(p_token, special)) {
		r_element = E::from_float(special);
		return true;
	}
	return false;
}

/// The list after its first element token. The tokenizer's own result is
/// not looked at: a token it could not read fails the type test below.
template <class E>
Error read_elements(VariantParser::Stream *p_stream, Vector<typename E::Type> &r_values, int &r_line, String &r_err_str,
		VariantParser::Token &r_token, const char *p_element_message) {
	while (true) {
		typename E::Type element;
		if (!element_from_token<E>(r_token, element)) {
			r_err_str = p_element_message;
			return ERR_PARSE_ERROR;
		}
		r_values.push_back(element);

		VariantParser::read_token(p_stream, r_token, r_line, r_err_str);
		if (r_token.type == VariantParser::TOKEN_PAREN_CLOSE) {
			return OK;
		}
		if (r_token.type != VariantParser::TOKEN_COMMA) {
			r_err_str = "Expected ',' or ')' in constructor";
			return ERR_PARSE_ERROR;
		}
		VariantParser::read_token(p_stream, r_token, r_line, r_err_str);
	}
}

template <class E>
Error read_list(VariantParser::Stream *p_stream, Vector<typename E::Type> &r_values, int &r_line, String &r_err_str) {
	VariantParser::Token token;
	VariantParser::read_token(p_stream, token, r_line, r_err_str);
	if (token.type != VariantParser::TOKEN_PAREN_OPEN) {
		r_err_str = "Expected '(' in constructor";
		return ERR_PARSE_ERROR;
	}
	VariantParser::read_token(p_stream, token, r_line, r_err_str);
	if (token.type == VariantParser::TOKEN_PAREN_CLOSE) {
		return OK;
	}
	return read_elements<E>(p_stream, r_values, r_line, r_err_str, token, "Expected float in constructor");
}

} // namespace

Error VariantParser::read_number_list(Stream *p_stream, Vector<float> &r_values, int &r_line, String &r_err_str) {
	return read_list<FloatElement>(p_stream, r_values, r_line, r_err_str);
}

Error VariantParser::read_number_list(Stream *p_stream, Vector<int32_t> &r_values, int &r_line, String &r_err_str) {
	return read_list<Int32Element>(p_stream, r_values, r_line, r_err_str);
}

Error VariantParser::read_number_list(Stream *p_stream, Vector<int64_t> &r_values, int &r_line, String &r_err_str) {
	return read_list<Int64Element>(p_stream, r_values, r_line, r_err_str);
}

Error VariantParser::read_number_list(Stream *p_stream, Vector<double> &r_values, int &r_line, String &r_err_str) {
	return read_list<DoubleElement>(p_stream, r_values, r_line, r_err_str);
}

Error VariantParser::read_byte_list(Stream *p_stream, Vector<uint8_t> &r_values, int &r_line, String &r_err_str) {
	Token token;
	read_token(p_stream, token, r_line, r_err_str);
	if (token.type != TOKEN_PAREN_OPEN) {
		r_err_str = "Expected '(' in constructor";
		return ERR_PARSE_ERROR;
	}
	read_token(p_stream, token, r_line, r_err_str);
	if (token.type == TOKEN_PAREN_CLOSE) {
		return OK;
	}
	if (token.type == TOKEN_STRING) {
		const String &text = token_text(token);
		const int n = text.length();
		if (n > 0) {
			// Characters from 128 up cannot be base64 and become spaces
			// (reported), which the decoder then refuses.
			const CharString latin1 = text.latin1();
			size_t capacity = size_t(n) / 4 * 3 + 1;
			r_values.resize(int64_t(capacity));
			size_t decoded = 0;
			const int result = mbedtls_base64_decode(r_values.ptrw(), capacity, &decoded,
					reinterpret_cast<const unsigned char *>(latin1.get_data()), size_t(n));
			if (result != 0) {
				r_values.clear();
				r_err_str = "Invalid base64-encoded string";
				return ERR_PARSE_ERROR;
			}
			r_values.resize(int64_t(decoded));
		}
		read_token(p_stream, token, r_line, r_err_str);
		if (token.type != TOKEN_PAREN_CLOSE) {
			r_err_str = "Expected ')' in constructor";
			return ERR_PARSE_ERROR;
		}
		return OK;
	}
	if (token.type != TOKEN_NUMBER && token.type != TOKEN_IDENTIFIER) {
		r_err_str = "Expected base64 string, or list of numbers in constructor";
		return ERR_PARSE_ERROR;
	}
	return read_elements<ByteElement>(p_stream, r_values, r_line, r_err_str, token, "Expected number in constructor");
}
