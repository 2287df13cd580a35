// The identifier table of the text value notation.

#include "core/variant/variant_parser_words.h"

#include "core/templates/hash_map.h"

namespace variant_parser_internal {

namespace {

struct ValueWordRow {
	const char *text;
	ValueWordInfo info;
};

constexpr ValueWordRow value_word_rows[] = {
#define ORMEL_VALUE_WORD_ROWS
#define ORMEL_VALUE_WORD_ROW(m_text, m_kind, m_count, m_integer) { m_text, { ValueWord::m_kind, m_count, m_integer } },
#include "core/variant/variant_parser_words.gen.inc"
#undef ORMEL_VALUE_WORD_ROW
#undef ORMEL_VALUE_WORD_ROWS
};

HashMap<String, ValueWordInfo> build_value_words() {
	HashMap<String, ValueWordInfo> words;
	for (const ValueWordRow &row : value_word_rows) {
		words.insert(String(row.text), row.info);
	}
	return words;
}

} // namespace

const ValueWordInfo *find_value_word(const String &p_identifier) {
	// Built on first use; C++ guarantees the initialisation runs once even
	// with parses starting on several threads.
	static const HashMap<String, ValueWordInfo> words = build_value_words();
	return words.getptr(p_identifier);
}

} // namespace variant_parser_internal
