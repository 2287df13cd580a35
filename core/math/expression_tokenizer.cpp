// The tokenizer of `Expression`: one token per call from the read position.

#include "core/math/expression.h"

#include "core/math/expression_services.h"
#include "core/math/math_defs.h"
#include "core/string/char_utils.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

int hex_value(char32_t c) {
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

bool is_identifier_start(char32_t c) {
	return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c > 127 && is_unicode_identifier_start(c));
}

bool is_identifier_continue(char32_t c) {
	return is_ascii_identifier_char(c) || (c > 127 && is_unicode_identifier_continue(c));
}

/// The built-in type named `p_name` (never nil), or `VARIANT_MAX`.
Variant::Type basic_type_named(const String &p_name) {
	for (int i = Variant::NIL + 1; i < Variant::VARIANT_MAX; i++) {
		if (Variant::get_type_name(Variant::Type(i)) == p_name) {
			return Variant::Type(i);
		}
	}
	return Variant::VARIANT_MAX;
}

} // namespace

Error Expression::_get_token(Token &r_token) {
	const int length = expression.length();
	const char32_t *text = expression.ptr();
	// Characters past the end read as 0, so look-ahead needs no bounds tests.
	auto at = [&](int p_index) -> char32_t { return p_index < length ? text[p_index] : 0; };

	auto single = [&](TokenType p_type, int p_advance) {
		r_token.type = p_type;
		r_token.value = Variant();
		str_ofs += p_advance;
		return OK;
	};
	auto fail = [&](const String &p_message) {
		_set_error(p_message);
		r_token.type = TK_ERROR;
		r_token.value = Variant();
		return ERR_PARSE_ERROR;
	};

	while (str_ofs < length && (at(str_ofs) == ' ' || at(str_ofs) == '\t' || at(str_ofs) == '\n' || at(str_ofs) == '\r')) {
		str_ofs++;
	}
	if (str_ofs >= length) {
		return single(TK_EOF, 0);
	}

	const char32_t c = at(str_ofs);
	const char32_t next = at(str_ofs + 1);
	switch (c) {
		case '{':
			return single(TK_CURLY_BRACKET_OPEN, 1);
		case '}':
			return single(TK_CURLY_BRACKET_CLOSE, 1);
		case '[':
			return single(TK_BRACKET_OPEN, 1);
		case ']':
			return single(TK_BRACKET_CLOSE, 1);
		case '(':
			return single(TK_PARENTHESIS_OPEN, 1);
		case ')':
			return single(TK_PARENTHESIS_CLOSE, 1);
		case ',':
			return single(TK_COMMA, 1);
		case ':':
			return single(TK_COLON, 1);
		case '=':
			if (next == '=') {
				return single(TK_OP_EQUAL, 2);
			}
			str_ofs++;
			return fail("Expected '='");
		case '!':
			return next == '=' ? single(TK_OP_NOT_EQUAL, 2) : single(TK_OP_NOT, 1);
		case '<':
			if (next == '<') {
				return single(TK_OP_SHIFT_LEFT, 2);
			}
			return next == '=' ? single(TK_OP_LESS_EQUAL, 2) : single(TK_OP_LESS, 1);
		case '>':
			if (next == '>') {
				return single(TK_OP_SHIFT_RIGHT, 2);
			}
			return next == '=' ? single(TK_OP_GREATER_EQUAL, 2) : single(TK_OP_GREATER, 1);
		case '&':
			return next == '&' ? single(TK_OP_AND, 2) : single(TK_OP_BIT_AND, 1);
		case '|':
			return next == '|' ? single(TK_OP_OR, 2) : single(TK_OP_BIT_OR, 1);
		case '^':
			return single(TK_OP_BIT_XOR, 1);
		case '~':
			return single(TK_OP_BIT_INVERT, 1);
		case '+':
			return single(TK_OP_ADD, 1);
		case '-':
			return single(TK_OP_SUB, 1);
		case '*':
			return next == '*' ? single(TK_OP_POW, 2) : single(TK_OP_MUL, 1);
		case '/':
			return single(TK_OP_DIV, 1);
		case '%':
			return single(TK_OP_MOD, 1);
		case '$': {
			int ofs = str_ofs + 1;
			if (!is_digit(at(ofs))) {
				str_ofs = ofs;
				return fail("Expected number after '$'");
			}
			int64_t index = 0;
			while (is_digit(at(ofs))) {
				index = index * 10 + int64_t(at(ofs) - '0');
				if (index > std::numeric_limits<int32_t>::max()) {
					str_ofs = ofs;
					return fail("Input index is too large.");
				}
				ofs++;
			}
			str_ofs = ofs;
			r_token.type = TK_INPUT;
			r_token.value = Variant(index);
			return OK;
		}
		case '"':
		case '\'': {
			const char32_t quote = c;
			int ofs = str_ofs + 1;
			String text_value;
			for (;;) {
				if (ofs >= length) {
					str_ofs = ofs;
					return fail("Unterminated string");
				}
				const char32_t ch = at(ofs);
				if (ch == quote) {
					ofs++;
					break;
				}
				if (ch != '\\') {
					text_value += ch;
					ofs++;
					continue;
				}
				const char32_t escape = at(ofs + 1);
				ofs += 2;
				char32_t decoded = 0;
				switch (escape) {
					case 'n':
						decoded = '\n';
						break;
					case 't':
						decoded = '\t';
						break;
					case 'r':
						decoded = '\r';
						break;
					case 'a':
						decoded = '\a';
						break;
					case 'b':
						decoded = '\b';
						break;
					case 'f':
						decoded = '\f';
						break;
					case 'v':
						decoded = '\v';
						break;
					case '\\':
					case '"':
					case '\'':
						decoded = escape;
						break;
					case 'u':
					case 'U': {
						const int digits = escape == 'u' ? 4 : 6;
						uint32_t code = 0;
						for (int i = 0; i < digits; i++) {
							const int v = hex_value(at(ofs));
							if (v < 0) {
								str_ofs = ofs;
								return fail("Malformed hex constant in string");
							}
							code = (code << 4) | uint32_t(v);
							ofs++;
						}
						// Never let a string carry a surrogate half, a zero or
						// a value past the last code point.
						if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
							str_ofs = ofs;
							return fail("Invalid Unicode escape in string");
						}
						decoded = char32_t(code);
					} break;
					default:
						str_ofs = ofs;
						return fail("Invalid escape sequence");
				}
				text_value += decoded;
			}
			str_ofs = ofs;
			r_token.type = TK_CONSTANT;
			r_token.value = Variant(text_value);
			return OK;
		}
		default:
			break;
	}

	if (is_digit(c) || (c == '.' && is_digit(next))) {
		int ofs = str_ofs;
		if (c == '0' && (next == 'x' || next == 'X' || next == 'b' || next == 'B')) {
			const bool hex = next == 'x' || next == 'X';
			const int base = hex ? 16 : 2;
			ofs += 2;
			uint64_t value = 0;
			int digits = 0;
			for (;; ofs++) {
				const char32_t d = at(ofs);
				if (d == '_') {
					continue;
				}
				const int v = hex_value(d);
				if (v < 0 || v >= base) {
					break;
				}
				if (value > (std::numeric_limits<uint64_t>::max() >> (hex ? 4 : 1))) {
					str_ofs = ofs;
					return fail("Integer constant is too large.");
				}
				value = value * uint64_t(base) + uint64_t(v);
				digits++;
			}
			if (digits == 0) {
				str_ofs = ofs;
				return fail("Malformed number");
			}
			str_ofs = ofs;
			r_token.type = TK_CONSTANT;
			// Full 64-bit patterns keep their bits, as in scripts.
			r_token.value = Variant(int64_t(value));
			return OK;
		}

		// Decimal: digits, an optional fraction, an optional exponent.
		std::string digits_text;
		bool is_float = false;
		auto take_digits = [&]() {
			int count = 0;
			while (is_digit(at(ofs)) || (at(ofs) == '_' && count > 0)) {
				if (at(ofs) != '_') {
					digits_text += char(at(ofs));
					count++;
				}
				ofs++;
			}
			return count;
		};
		take_digits();
		if (at(ofs) == '.') {
			is_float = true;
			digits_text += '.';
			ofs++;
			take_digits();
		}
		if (at(ofs) == 'e' || at(ofs) == 'E') {
			is_float = true;
			digits_text += 'e';
			ofs++;
			if (at(ofs) == '+' || at(ofs) == '-') {
				digits_text += char(at(ofs));
				ofs++;
			}
			if (take_digits() == 0) {
				str_ofs = ofs;
				return fail("Malformed number");
			}
		}
		str_ofs = ofs;
		r_token.type = TK_CONSTANT;
		if (is_float) {
			r_token.value = Variant(std::strtod(digits_text.c_str(), nullptr));
			return OK;
		}
		uint64_t value = 0;
		for (const char *d = digits_text.c_str(); *d != '\0'; d++) {
			const uint64_t digit = uint64_t(*d - '0');
			if (value > (uint64_t(std::numeric_limits<int64_t>::max()) - digit) / 10) {
				return fail("Integer constant is too large.");
			}
			value = value * 10 + digit;
		}
		r_token.value = Variant(int64_t(value));
		return OK;
	}

	if (c == '.') {
		return single(TK_PERIOD, 1);
	}

	if (is_identifier_start(c)) {
		int ofs = str_ofs + 1;
		while (is_identifier_continue(at(ofs))) {
			ofs++;
		}
		const String word = expression.substr(str_ofs, ofs - str_ofs);
		str_ofs = ofs;
		r_token.value = Variant();
		struct Keyword {
			const char *text;
			TokenType type;
		};
		static const Keyword keywords[] = {
			{ "in", TK_OP_IN },
			{ "and", TK_OP_AND },
			{ "or", TK_OP_OR },
			{ "not", TK_OP_NOT },
			{ "self", TK_SELF },
		};
		for (const Keyword &keyword : keywords) {
			if (word == keyword.text) {
				r_token.type = keyword.type;
				return OK;
			}
		}
		struct NamedConstant {
			const char *text;
			Variant (*value)();
		};
		static const NamedConstant constants[] = {
			{ "true", [] { return Variant(true); } },
			{ "false", [] { return Variant(false); } },
			{ "null", [] { return Variant(); } },
			{ "PI", [] { return Variant(Math_PI_DOUBLE); } },
			{ "TAU", [] { return Variant(Math_PI_DOUBLE * 2.0); } },
			{ "INF", [] { return Variant(std::numeric_limits<double>::infinity()); } },
			{ "NAN", [] { return Variant(std::numeric_limits<double>::quiet_NaN()); } },
		};
		for (const NamedConstant &constant : constants) {
			if (word == constant.text) {
				r_token.type = TK_CONSTANT;
				r_token.value = constant.value();
				return OK;
			}
		}
		const Variant::Type type = basic_type_named(word);
		if (type != Variant::VARIANT_MAX) {
			r_token.type = TK_BASIC_TYPE;
			r_token.value = Variant(int64_t(type));
			return OK;
		}
		const ExpressionServices &services = expression_services();
		int argument_count = 0;
		bool is_vararg = false;
		if (services.find_utility != nullptr && services.find_utility(StringName(word), argument_count, is_vararg)) {
			r_token.type = TK_BUILTIN_FUNC;
			r_token.value = Variant(word);
			return OK;
		}
		r_token.type = TK_IDENTIFIER;
		r_token.value = Variant(word);
		return OK;
	}

	str_ofs++;
	return fail("Unexpected character.");
}
