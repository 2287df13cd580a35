// The tokenizer of the text value notation.

#include "core/math/color.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_internal.h"

using variant_parser_internal::TextBuffer;

const char *const VariantParser::token_names[VariantParser::TOKEN_MAX] = {
	"'{'",
	"'}'",
	"'['",
	"']'",
	"'('",
	"')'",
	"identifier",
	"string",
	"string_name",
	"number",
	"color",
	"':'",
	"','",
	"'.'",
	"'='",
	"EOF",
	"ERROR",
};

String TextBuffer::decode_utf8() const {
	// Code points here are bytes (0-255) of a UTF-8 stream.
	char stack_bytes[256];
	char *bytes = count <= sizeof(stack_bytes) ? stack_bytes : static_cast<char *>(Memory::alloc_static(count));
	for (uint32_t i = 0; i < count; i++) {
		bytes[i] = char(uint8_t(data[i]));
	}
	String text;
	text.append_utf8(bytes, int(count));
	if (bytes != stack_bytes) {
		Memory::free_static(bytes);
	}
	return text;
}

namespace {

_FORCE_INLINE_ bool is_ascii_letter(char32_t c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

_FORCE_INLINE_ bool is_digit(char32_t c) {
	return c >= '0' && c <= '9';
}

_FORCE_INLINE_ int hex_value(char32_t c) {
	if (c >= '0' && c <= '9') {
		return int(c - '0');
	}
	if (c >= 'a' && c <= 'f') {
		return int(c - 'a') + 10;
	}
	if (c >= 'A' && c <= 'F') {
		return int(c - 'A') + 10;
	}
	return -1;
}

Error token_error(VariantParser::Token &r_token, String &r_err_str, const char *p_message) {
	r_err_str = p_message;
	r_token.type = VariantParser::TOKEN_ERROR;
	return ERR_PARSE_ERROR;
}

/// The literal after its opening quote, up to and including the closing one.
Error read_string_literal(VariantParser::Stream *p_stream, VariantParser::Token &r_token, int &r_line, String &r_err_str,
		bool p_string_name) {
	static const char *const UNPAIRED_LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
	static const char *const UNPAIRED_TRAIL = "Invalid UTF-16 sequence in string, unpaired trail surrogate";

	const bool utf8 = p_stream->yields_utf8_bytes();
	String text;
	// Pending literal characters; from a UTF-8 stream these are bytes that
	// are decoded as one run before each escape and at the end.
	TextBuffer pending;
	char32_t lead = 0;

	auto flush = [&]() {
		if (pending.size() == 0) {
			return;
		}
		if (utf8) {
			text += pending.decode_utf8();
		} else {
			text.append_utf32(Span<char32_t>(pending.ptr(), pending.size()));
		}
		pending.clear();
	};

	while (true) {
		char32_t ch = p_stream->next_char();
		if (ch == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		if (ch == '"') {
			if (lead) {
				return token_error(r_token, r_err_str, UNPAIRED_LEAD);
			}
			break;
		}
		if (ch != '\\') {
			if (lead) {
				return token_error(r_token, r_err_str, UNPAIRED_LEAD);
			}
			if (ch == '\n') {
				r_line++;
			}
			pending.push_back(ch);
			continue;
		}

		// An escape.
		char32_t code = p_stream->next_char();
		if (code == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		char32_t value = code;
		switch (code) {
			case 'b':
				value = 8;
				break;
			case 't':
				value = 9;
				break;
			case 'n':
				value = 10;
				break;
			case 'f':
				value = 12;
				break;
			case 'r':
				value = 13;
				break;
			case 'u':
			case 'U': {
				const int digits = code == 'u' ? 4 : 6;
				value = 0;
				for (int i = 0; i < digits; i++) {
					const char32_t c = p_stream->next_char();
					if (c == 0) {
						return token_error(r_token, r_err_str, "Unterminated string");
					}
					const int v = hex_value(c);
					if (v < 0) {
						return token_error(r_token, r_err_str, "Malformed hex constant in string");
					}
					value = (value << 4) | char32_t(v);
				}
			} break;
			default:
				break; // The character stands for itself.
		}

		if (value >= 0xd800 && value <= 0xdbff) {
			if (lead) {
				return token_error(r_token, r_err_str, UNPAIRED_LEAD);
			}
			lead = value;
			continue;
		}
		if (value >= 0xdc00 && value <= 0xdfff) {
			if (!lead) {
				return token_error(r_token, r_err_str, UNPAIRED_TRAIL);
			}
			value = 0x10000 + ((lead - 0xd800) << 10) + (value - 0xdc00);
			lead = 0;
		} else if (lead) {
			return token_error(r_token, r_err_str, UNPAIRED_LEAD);
		}
		flush();
		text.append_utf32(Span<char32_t>(&value, 1));
	}
	flush();

	if (p_string_name) {
		r_token.type = VariantParser::TOKEN_STRING_NAME;
		r_token.value = StringName(text);
	} else {
		r_token.type = VariantParser::TOKEN_STRING;
		r_token.value = text;
	}
	return OK;
}

} // namespace

Error VariantParser::read_token(Stream *p_stream, Token &r_token, int &r_line, String &r_err_str) {
	r_token.value = Variant(); // Punctuation carries no value.
	while (true) {
		char32_t ch;
		if (p_stream->pushback != 0) {
			ch = p_stream->pushback;
			p_stream->pushback = 0;
		} else {
			ch = p_stream->next_char();
			if (p_stream->at_end()) {
				r_token.type = TOKEN_EOF;
				return OK;
			}
		}

		switch (ch) {
			case 0:
				r_token.type = TOKEN_EOF;
				return OK;
			case '\n':
				r_line++;
				continue;
			case ';': {
				// A comment runs to the end of its line.
				while (true) {
					const char32_t c = p_stream->next_char();
					if (p_stream->at_end()) {
						r_token.type = TOKEN_EOF;
						return OK;
					}
					if (c == '\n') {
						r_line++;
						break;
					}
				}
				continue;
			}
			case '{':
				r_token.type = TOKEN_BRACE_OPEN;
				return OK;
			case '}':
				r_token.type = TOKEN_BRACE_CLOSE;
				return OK;
			case '[':
				r_token.type = TOKEN_BRACKET_OPEN;
				return OK;
			case ']':
				r_token.type = TOKEN_BRACKET_CLOSE;
				return OK;
			case '(':
				r_token.type = TOKEN_PAREN_OPEN;
				return OK;
			case ')':
				r_token.type = TOKEN_PAREN_CLOSE;
				return OK;
			case ':':
				r_token.type = TOKEN_COLON;
				return OK;
			case ',':
				r_token.type = TOKEN_COMMA;
				return OK;
			case '.':
				r_token.type = TOKEN_PERIOD;
				return OK;
			case '=':
				r_token.type = TOKEN_EQUAL;
				return OK;
			case '"':
				return read_string_literal(p_stream, r_token, r_line, r_err_str, false);
			case '&':
			case '@': {
				if (p_stream->next_char() != '"') {
					return token_error(r_token, r_err_str, ch == '&' ? "Expected '\"' after '&'" : "Expected '\"' after '@'");
				}
				return read_string_literal(p_stream, r_token, r_line, r_err_str, true);
			}
			case '#': {
				TextBuffer text;
				text.push_back('#');
				while (true) {
					const char32_t c = p_stream->next_char();
					if (p_stream->at_end()) {
						// A colour that ends the input is still a colour.
						break;
					}
					if (hex_value(c) < 0) {
						p_stream->pushback = c;
						break;
					}
					text.push_back(c);
				}
				r_token.type = TOKEN_COLOR;
				r_token.value = Color::html(text.as_string());
				return OK;
			}
			default:
				break;
		}

		if (ch <= 32) {
			continue; // White space and other control characters.
		}

		// A number or an identifier.
		TextBuffer text;
		if (ch == '-') {
			text.push_back('-');
			ch = p_stream->next_char();
		}
		if (is_ascii_letter(ch) || ch == '_') {
			while (is_ascii_letter(ch) || ch == '_' || is_digit(ch)) {
				text.push_back(ch);
				ch = p_stream->next_char();
			}
			p_stream->pushback = ch;
			r_token.type = TOKEN_IDENTIFIER;
			r_token.value = text.as_string();
			return OK;
		}
		if (is_digit(ch)) {
			enum { READING_INT,
				READING_DEC,
				READING_EXP } state = READING_INT;
			bool is_float = false;
			bool exp_sign = false;
			bool exp_digits = false;
			while (true) {
				bool accept = false;
				switch (state) {
					case READING_INT:
						if (is_digit(ch)) {
							accept = true;
						} else if (ch == '.') {
							accept = true;
							state = READING_DEC;
							is_float = true;
						} else if (ch == 'e' || ch == 'E') {
							accept = true;
							state = READING_EXP;
							is_float = true;
						}
						break;
					case READING_DEC:
						if (is_digit(ch)) {
							accept = true;
						} else if (ch == 'e' || ch == 'E') {
							accept = true;
							state = READING_EXP;
						}
						break;
					case READING_EXP:
						if (is_digit(ch)) {
							accept = true;
							exp_digits = true;
						} else if ((ch == '+' || ch == '-') && !exp_sign && !exp_digits) {
							accept = true;
							exp_sign = true;
						}
						break;
				}
				if (!accept) {
					break;
				}
				text.push_back(ch);
				ch = p_stream->next_char();
			}
			p_stream->pushback = ch;
			text.push_back(0);
			r_token.type = TOKEN_NUMBER;
			if (is_float) {
				r_token.value = String::built_in_strtod(text.ptr());
			} else {
				r_token.value = String::to_int(text.ptr(), int(text.size() - 1), false);
			}
			return OK;
		}
		return token_error(r_token, r_err_str, "Unexpected character");
	}
}
