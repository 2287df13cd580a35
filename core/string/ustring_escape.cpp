// Escaping and quoting on String: C escapes, JSON string contents, XML
// entities, percent-encoding, quotes and safe file and node names.
//
// Every escaper is one pass over the text that maps single characters to
// their escaped forms; a text with nothing to escape is returned sharing the
// receiver's buffer.

#include "core/string/ustring.h"

#include "core/string/char_utils.h"
#include "core/string/ustring_report.h"
#include "core/string/ustring_scan.h"

using namespace string_scan;

namespace {

const char *c_escape_char(char32_t p_char, char *) {
	switch (p_char) {
		case '\\':
			return "\\\\";
		case '\a':
			return "\\a";
		case '\b':
			return "\\b";
		case '\f':
			return "\\f";
		case '\n':
			return "\\n";
		case '\r':
			return "\\r";
		case '\t':
			return "\\t";
		case '\v':
			return "\\v";
		case '\'':
			return "\\'";
		case '"':
			return "\\\"";
		default:
			return nullptr;
	}
}

const char *c_escape_quotes_char(char32_t p_char, char *) {
	switch (p_char) {
		case '\\':
			return "\\\\";
		case '"':
			return "\\\"";
		default:
			return nullptr;
	}
}

// JSON allows only these short escapes; every other control character must
// be written as \u00XX or the output is not JSON.
const char *json_escape_char(char32_t p_char, char *r_buffer) {
	switch (p_char) {
		case '\\':
			return "\\\\";
		case '"':
			return "\\\"";
		case '\b':
			return "\\b";
		case '\f':
			return "\\f";
		case '\n':
			return "\\n";
		case '\r':
			return "\\r";
		case '\t':
			return "\\t";
		default:
			break;
	}
	if (p_char < 0x20) {
		static const char hex[] = "0123456789abcdef";
		r_buffer[0] = '\\';
		r_buffer[1] = 'u';
		r_buffer[2] = '0';
		r_buffer[3] = '0';
		r_buffer[4] = hex[p_char >> 4];
		r_buffer[5] = hex[p_char & 0xf];
		r_buffer[6] = '\0';
		return r_buffer;
	}
	return nullptr;
}

const char *xml_escape_char(char32_t p_char, char *) {
	switch (p_char) {
		case '&':
			return "&amp;";
		case '<':
			return "&lt;";
		case '>':
			return "&gt;";
		default:
			return nullptr;
	}
}

const char *xml_escape_quotes_char(char32_t p_char, char *p_buffer) {
	switch (p_char) {
		case '\'':
			return "&apos;";
		case '"':
			return "&quot;";
		default:
			return xml_escape_char(p_char, p_buffer);
	}
}

/// Reads the numeric character reference at `p_at` ("&#...;" or "&#x...;").
/// Returns its length and sets `r_value`, or returns 0 when it is not one.
/// Hexadecimal takes 1 to 8 digits; decimal any number, saturating above 2^32 - 1.
int read_numeric_reference(const char32_t *p_str, int p_len, int p_at, uint64_t &r_value) {
	int i = p_at + 2; // After "&#".
	const bool hex = i < p_len && p_str[i] == 'x';
	uint64_t value = 0;
	int digits = 0;
	if (hex) {
		i++;
		while (i < p_len && hex_digit_value(p_str[i]) >= 0) {
			if (++digits > 8) {
				return 0;
			}
			value = value * 16 + uint64_t(hex_digit_value(p_str[i]));
			i++;
		}
	} else {
		while (i < p_len && is_digit(p_str[i])) {
			digits++;
			value = value * 10 + uint64_t(p_str[i] - '0');
			if (value > 0xffffffffULL) {
				value = 0xffffffffULL + 1; // Out of range; stop growing.
			}
			i++;
		}
	}
	if (digits == 0 || i >= p_len || p_str[i] != ';') {
		return 0;
	}
	r_value = value;
	return i + 1 - p_at;
}

/// Decodes percent sequences of the UTF-8 bytes; with `p_plus_is_space` "+" becomes a space.
String percent_decode(const String &p_text, bool p_plus_is_space) {
	const CharString src = p_text.utf8();
	const char *bytes = src.get_data();
	const int len = int(src.length());
	CharString decoded;
	decoded.resize(len + 1);
	char *out = decoded.ptrw();
	int n = 0;
	for (int i = 0; i < len; i++) {
		const char c = bytes[i];
		if (c == '%' && i + 2 < len) {
			const int high = hex_digit_value(uint8_t(bytes[i + 1]));
			const int low = hex_digit_value(uint8_t(bytes[i + 2]));
			if (high >= 0 && low >= 0) {
				out[n++] = char(high * 16 + low);
				i += 2;
				continue;
			}
		}
		out[n++] = (p_plus_is_space && c == '+') ? ' ' : c;
	}
	String result;
	result.parse_utf8(out, n);
	return result;
}

} // namespace

String String::c_escape() const {
	return escape_each(*this, c_escape_char);
}

String String::c_unescape() const {
	const char32_t *str = get_data();
	const int len = length();
	if (string_scan::find_char(str, len, '\\') < 0) {
		return *this;
	}
	// One left-to-right pass: an escaped backslash is consumed whole, so the
	// letter after it is never read as the start of another escape.
	String result;
	result.resize(len + 1);
	char32_t *out = result.ptrw();
	int n = 0;
	for (int i = 0; i < len; i++) {
		char32_t c = str[i];
		if (c == '\\' && i + 1 < len) {
			char32_t resolved = 0;
			switch (str[i + 1]) {
				case 'a':
					resolved = '\a';
					break;
				case 'b':
					resolved = '\b';
					break;
				case 'f':
					resolved = '\f';
					break;
				case 'n':
					resolved = '\n';
					break;
				case 'r':
					resolved = '\r';
					break;
				case 't':
					resolved = '\t';
					break;
				case 'v':
					resolved = '\v';
					break;
				case '\'':
					resolved = '\'';
					break;
				case '"':
					resolved = '"';
					break;
				case '\\':
					resolved = '\\';
					break;
				default:
					break;
			}
			if (resolved != 0) {
				c = resolved;
				i++;
			}
		}
		out[n++] = c;
	}
	out[n] = 0;
	result.resize(n + 1);
	return result;
}

String String::c_escape_quotes() const {
	return escape_each(*this, c_escape_quotes_char);
}

String String::json_escape() const {
	return escape_each(*this, json_escape_char);
}

String String::xml_escape(bool p_escape_quotes) const {
	return escape_each(*this, p_escape_quotes ? xml_escape_quotes_char : xml_escape_char);
}

String String::xml_unescape() const {
	const char32_t *str = get_data();
	const int len = length();
	if (string_scan::find_char(str, len, '&') < 0) {
		return *this;
	}
	// Every reference is longer than the character it stands for, so the
	// result never outgrows the text.
	String result;
	result.resize(len + 1);
	char32_t *out = result.ptrw();
	int n = 0;
	bool changed = false;
	for (int i = 0; i < len; i++) {
		if (str[i] != '&' || len - i < 4) {
			out[n++] = str[i];
			continue;
		}
		char32_t decoded = 0;
		int consumed = 0;
		uint64_t value = 0;
		if (str[i + 1] == '#') {
			consumed = read_numeric_reference(str, len, i, value);
			if (consumed > 0 && (value == 0 || value > 0xffffffffULL)) {
				consumed = 0; // "&#0;" and out-of-range decimals stay as written.
			}
			if (consumed > 0) {
				// A reference to a surrogate or beyond Unicode would put an
				// invalid code point into the String.
				if (value >= 0xd800 && value <= 0xdfff) {
					report_unicode_parse_errorf(true, "Unpaired surrogate (%x)", uint32_t(value));
					decoded = REPLACEMENT_CHAR;
				} else if (value > 0x10ffff) {
					report_unicode_parse_errorf(true, "Invalid unicode codepoint (%x)", uint32_t(value));
					decoded = REPLACEMENT_CHAR;
				} else {
					decoded = char32_t(value);
				}
			}
		} else if (matches_at(str, len, i, "&lt;")) {
			decoded = '<';
			consumed = 4;
		} else if (matches_at(str, len, i, "&gt;")) {
			decoded = '>';
			consumed = 4;
		} else if (matches_at(str, len, i, "&amp;")) {
			decoded = '&';
			consumed = 5;
		} else if (matches_at(str, len, i, "&apos;")) {
			decoded = '\'';
			consumed = 6;
		} else if (matches_at(str, len, i, "&quot;")) {
			decoded = '"';
			consumed = 6;
		}
		if (consumed == 0) {
			out[n++] = '&';
			continue;
		}
		out[n++] = decoded;
		i += consumed - 1;
		changed = true;
	}
	if (!changed) {
		return *this;
	}
	out[n] = 0;
	result.resize(n + 1);
	return result;
}

String String::uri_decode() const {
	return percent_decode(*this, true);
}

String String::uri_file_decode() const {
	return percent_decode(*this, false);
}

bool String::is_enclosed_in_quotes() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t first = get_data()[0];
	const char32_t last = get_data()[len - 1];
	return (first == '"' && last == '"') || (first == '\'' && last == '\'');
}

String String::unquote() const {
	if (!is_enclosed_in_quotes()) {
		return *this;
	}
	return range(*this, 1, length() - 1);
}

String String::quote_property_name() const {
	const char32_t *str = get_data();
	const int len = length();
	for (int i = 0; i < len; i++) {
		const char32_t c = str[i];
		if (c < 33 || c > 126 || c == '"' || c == ';' || c == '=' || c == '[' || c == ']') {
			return "\"" + c_escape_quotes() + "\"";
		}
	}
	return *this;
}
