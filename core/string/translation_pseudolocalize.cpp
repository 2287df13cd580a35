// Pseudolocalization of a translation domain: texts altered so that layouts
// can be tested for longer, accented, right-to-left or unreadable text
// without a real translation.

#include "core/string/translation_domain.h"

namespace {

// Accented look-alikes of A..Z then a..z; some are a letter with a combining mark.
const char32_t *const ACCENTED_LETTERS[52] = {
	U"\u00C5", U"\u00DF", U"\u00C7", U"\u00D0", U"\u00C9", U"F\u0301", U"\u011C", U"\u0124", U"\u0128", U"\u0134", U"\u0138", U"\u0141", U"\u1E3E",
	U"\u0439", U"\u00D6", U"\u1E54", U"Q\u0301", U"\u0158", U"\u015C", U"\u0166", U"\u0168", U"\u1E7C", U"\u0174", U"X\u0301", U"\u0178", U"\u017D",
	U"\u00E1", U"\u1E05", U"\u0107", U"d\u0301", U"\u00E9", U"f\u0301", U"\u01F5", U"h\u0300", U"\u00ED", U"\u01F0", U"\u1E31", U"\u0142", U"m\u0300",
	U"\u1F75", U"\u00F4", U"\u1E55", U"q\u0301", U"\u0155", U"\u0161", U"\u0167", U"\u00FC", U"\u1E7D", U"\u0175", U"x\u0301", U"\u00FD", U"\u017A",
};

// A printf placeholder starts at `p_index`: "%" before one of s c d o x X f.
bool is_placeholder(const String &p_text, int p_index) {
	if (p_index >= p_text.length() - 1 || p_text[p_index] != '%') {
		return false;
	}
	const char32_t next = p_text[p_index + 1];
	return next == 's' || next == 'c' || next == 'd' || next == 'o' || next == 'x' || next == 'X' || next == 'f';
}

bool is_vowel(char32_t p_char) {
	switch (p_char) {
		case 'A': case 'E': case 'I': case 'O': case 'U':
		case 'a': case 'e': case 'i': case 'o': case 'u':
			return true;
		default:
			return false;
	}
}

String append_placeholder(String p_out, const String &p_text, int p_index) {
	return p_out + p_text[p_index] + p_text[p_index + 1];
}

String override_characters(const String &p_text, bool p_skip_placeholders) {
	String out;
	for (int i = 0; i < p_text.length(); i++) {
		if (p_skip_placeholders && is_placeholder(p_text, i)) {
			out = append_placeholder(out, p_text, i++);
		} else {
			out += U'*';
		}
	}
	return out;
}

String double_vowels(const String &p_text, bool p_skip_placeholders) {
	String out;
	for (int i = 0; i < p_text.length(); i++) {
		if (p_skip_placeholders && is_placeholder(p_text, i)) {
			out = append_placeholder(out, p_text, i++);
			continue;
		}
		out += p_text[i];
		if (is_vowel(p_text[i])) {
			out += p_text[i];
		}
	}
	return out;
}

String replace_with_accents(const String &p_text, bool p_skip_placeholders) {
	String out;
	for (int i = 0; i < p_text.length(); i++) {
		if (p_skip_placeholders && is_placeholder(p_text, i)) {
			out = append_placeholder(out, p_text, i++);
			continue;
		}
		const char32_t c = p_text[i];
		if (c >= 'A' && c <= 'Z') {
			out += String(ACCENTED_LETTERS[c - 'A']);
		} else if (c >= 'a' && c <= 'z') {
			out += String(ACCENTED_LETTERS[26 + c - 'a']);
		} else {
			out += c;
		}
	}
	return out;
}

String add_fake_bidi(const String &p_text, bool p_skip_placeholders) {
	String out = String() + U'\u202E';
	for (int i = 0; i < p_text.length(); i++) {
		if (p_text[i] == '\n') {
			out += String(U"\u202C\n\u202E");
		} else if (p_skip_placeholders && is_placeholder(p_text, i)) {
			out += U'\u202C';
			out = append_placeholder(out, p_text, i++);
			out += U'\u202E';
		} else {
			out += p_text[i];
		}
	}
	out += U'\u202C';
	return out;
}

} // namespace

StringName TranslationDomain::pseudolocalize(const StringName &p_message) const {
	String text = p_message;
	if (text.is_empty()) {
		return p_message;
	}
	const int length = text.length();
	const bool skip = pseudolocalization_skip_placeholders_enabled;
	if (pseudolocalization_override_enabled) {
		text = override_characters(text, skip);
	}
	if (pseudolocalization_double_vowels_enabled) {
		text = double_vowels(text, skip);
	}
	if (pseudolocalization_accents_enabled) {
		text = replace_with_accents(text, skip);
	}
	if (pseudolocalization_fake_bidi_enabled) {
		text = add_fake_bidi(text, skip);
	}
	const int padding = int(float(length) * pseudolocalization_expansion_ratio * 0.5f);
	String underscores;
	for (int i = 0; i < padding; i++) {
		underscores += U'_';
	}
	return StringName(pseudolocalization_prefix + underscores + text + underscores + pseudolocalization_suffix);
}
