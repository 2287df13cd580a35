// Quoting, percent-encoding, and safe file and node names.

#include "core/string/ustring.h"

#include "core/string/char_utils.h"
#include "core/string/ustring_scan.h"

using namespace string_scan;

namespace {

const char *filename_char(char32_t p_char, char *) {
	switch (p_char) {
		case ':':
		case '/':
		case '\\':
		case '?':
		case '*':
		case '"':
		case '|':
		case '%':
		case '<':
		case '>':
			return "_";
		default:
			return nullptr;
	}
}

const char *node_name_char(char32_t p_char, char *) {
	switch (p_char) {
		case '.':
		case ':':
		case '@':
		case '/':
		case '"':
		case '%':
			return "_";
		default:
			return nullptr;
	}
}

} // namespace

String String::quote(const String &p_quotechar) const {
	return p_quotechar + *this + p_quotechar;
}

String String::uri_encode() const {
	static const char hex[] = "0123456789ABCDEF";
	const CharString bytes = utf8();
	const char *src = bytes.get_data();
	const int len = int(bytes.length());
	String result;
	bool changed = false;
	for (int i = 0; i < len; i++) {
		const uint8_t c = uint8_t(src[i]);
		const bool unreserved = is_ascii_alphanumeric_char(c) || c == '-' || c == '.' || c == '_' || c == '~';
		if (unreserved) {
			result += char32_t(c);
		} else {
			const char encoded[4] = { '%', hex[c >> 4], hex[c & 0xf], '\0' };
			result += encoded;
			changed = true;
		}
	}
	return changed ? result : *this;
}

String String::validate_filename() const {
	const char32_t *str = get_data();
	int begin = 0;
	int end = length();
	while (begin < end && is_blank(str[begin])) {
		begin++;
	}
	while (end > begin && is_blank(str[end - 1])) {
		end--;
	}
	return escape_each(range(*this, begin, end), filename_char);
}

String String::validate_node_name() const {
	return escape_each(*this, node_name_char);
}
