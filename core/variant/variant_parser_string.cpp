// Whole-text conversions between values and their text form.

#include "core/variant/variant_parser.h"

Error VariantParser::parse_string(const String &p_text, Variant &r_value, String &r_err_str, int &r_line, bool p_allow_objects) {
	StreamString stream(p_text);
	Token token;
	Error err = read_token(&stream, token, r_line, r_err_str);
	if (err) {
		return err;
	}
	if (token.type == TOKEN_EOF) {
		r_value = Variant();
		return OK;
	}
	return read_value(token, r_value, &stream, r_line, r_err_str, nullptr, p_allow_objects);
}

Variant str_to_var(const String &p_text, bool p_allow_objects) {
	Variant value;
	String error_text;
	int line = 1;
	if (VariantParser::parse_string(p_text, value, error_text, line, p_allow_objects) != OK) {
		return Variant();
	}
	return value;
}

String var_to_str(const Variant &p_value) {
	return VariantWriter::write_to_string(p_value, nullptr, nullptr, true);
}
