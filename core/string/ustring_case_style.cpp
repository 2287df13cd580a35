// Case-style conversions of compound names (captions, camel, pascal, snake and
// kebab case) and the identifier checks.

#include "core/string/ustring.h"

#include "core/string/char_utils.h"

namespace {

// Characters that separate the words of a compound name: white space plus
// "-", "_" and the Unicode hyphens U+2010 and U+2011.
constexpr bool is_word_separator(char32_t c) {
	return is_whitespace(c) || c == '-' || c == '_' || c == 0x2010 || c == 0x2011;
}

// Builds a String of `count` code points filled by `fill(char32_t *out)`.
template <class Fill>
String build_text(int count, Fill fill) {
	String text;
	if (count <= 0) {
		return text;
	}
	if (text.resize(count + 1) != OK) {
		return String(); // the buffer has reported the failed allocation
	}
	char32_t *out = text.ptrw();
	fill(out);
	out[count] = 0;
	return text;
}

enum class WordStyle {
	CAPTION, // "Foo Bar"
	CAMEL, // "fooBar"
	PASCAL, // "FooBar"
};

// Joins the words of _split_compound_words() in one of the styles; the words
// are already lower-case, so only their first letters change.
String join_words(const String &split, WordStyle style) {
	const char32_t *text = split.ptr();
	int begin = 0;
	int end = split.length();
	// Strip every character up to U+0020 from both ends first.
	while (begin < end && text[begin] <= 0x20) {
		begin++;
	}
	while (end > begin && text[end - 1] <= 0x20) {
		end--;
	}

	// The result is never longer than the stripped text.
	String joined;
	if (begin == end) {
		return joined;
	}
	if (joined.resize(end - begin + 1) != OK) {
		return String();
	}
	char32_t *out = joined.ptrw();
	int written = 0;
	bool first_word = true;
	int i = begin;
	while (i < end) {
		if (text[i] == ' ') {
			i++;
			continue;
		}
		if (!first_word && style == WordStyle::CAPTION) {
			out[written++] = ' ';
		}
		const bool lower_first = first_word && style == WordStyle::CAMEL;
		out[written++] = lower_first ? _find_lower(text[i]) : _find_upper(text[i]);
		i++;
		while (i < end && text[i] != ' ') {
			out[written++] = text[i++];
		}
		first_word = false;
	}
	out[written] = 0;
	joined.resize(written + 1);
	return joined;
}

// _split_compound_words() with every space replaced by `joiner`.
String replace_spaces(const String &split, char32_t joiner) {
	const int count = split.length();
	const char32_t *text = split.ptr();
	return build_text(count, [&](char32_t *out) {
		for (int i = 0; i < count; i++) {
			out[i] = text[i] == ' ' ? joiner : text[i];
		}
	});
}

} // namespace

String String::_split_compound_words() const {
	const int count = length();
	if (count == 0) {
		return *this;
	}
	const char32_t *text = ptr();

	// Each break adds one space; count them first so the result is allocated once.
	auto breaks_before = [&](int i) {
		const char32_t previous = text[i - 1];
		const char32_t c = text[i];
		const char32_t next = i + 1 < count ? text[i + 1] : 0;
		const bool previous_upper = is_unicode_upper_case(previous);
		const bool previous_lower = is_unicode_lower_case(previous);
		const bool previous_digit = is_digit(previous);
		const bool c_upper = is_unicode_upper_case(c);
		const bool c_lower = is_unicode_lower_case(c);
		const bool next_lower = next != 0 && is_unicode_lower_case(next);
		if ((previous_upper || previous_lower) && is_digit(c)) {
			return true; // "abc123": letters then digits
		}
		if (previous_lower && c_upper) {
			return true; // "fooBar"
		}
		if (previous_upper && c_upper && next_lower) {
			return true; // "XMLParser": the acronym's last capital starts the next word
		}
		if (previous_digit && (c_upper || c_lower) && next_lower) {
			return true; // "123ab", but not "123a"
		}
		return false;
	};

	int break_count = 0;
	for (int i = 1; i < count; i++) {
		break_count += breaks_before(i) ? 1 : 0;
	}

	return build_text(count + break_count, [&](char32_t *out) {
		int written = 0;
		for (int i = 0; i < count; i++) {
			if (i > 0 && breaks_before(i)) {
				out[written++] = ' ';
			}
			const char32_t c = text[i];
			out[written++] = is_word_separator(c) ? U' ' : _find_lower(c);
		}
	});
}

String String::capitalize() const {
	return join_words(_split_compound_words(), WordStyle::CAPTION);
}

String String::to_camel_case() const {
	return join_words(_split_compound_words(), WordStyle::CAMEL);
}

String String::to_pascal_case() const {
	return join_words(_split_compound_words(), WordStyle::PASCAL);
}

String String::to_snake_case() const {
	return replace_spaces(_split_compound_words(), '_');
}

String String::to_kebab_case() const {
	return replace_spaces(_split_compound_words(), '-');
}

bool String::is_valid_ascii_identifier() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = ptr();
	if (is_digit(text[0])) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		if (!is_ascii_identifier_char(text[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_unicode_identifier() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = ptr();
	if (!is_unicode_identifier_start(text[0])) {
		return false;
	}
	for (int i = 1; i < count; i++) {
		if (!is_unicode_identifier_continue(text[i])) {
			return false;
		}
	}
	return true;
}

String String::validate_unicode_identifier() const {
	const int count = length();
	if (count == 0) {
		return String("_");
	}
	const char32_t *text = ptr();
	const int prefix = is_unicode_identifier_start(text[0]) ? 0 : 1;
	return build_text(count + prefix, [&](char32_t *out) {
		if (prefix) {
			out[0] = '_';
		}
		for (int i = 0; i < count; i++) {
			out[prefix + i] = is_unicode_identifier_continue(text[i]) ? text[i] : U'_';
		}
	});
}
