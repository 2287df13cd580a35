#pragma once

// The identifiers that start a value in the text value notation (keywords,
// constructor names under their current and older spellings), as data:
// core/variant/tables/variant_parser_words.tsv, generated into
// variant_parser_words.gen.inc.

#include "core/string/ustring.h"

namespace variant_parser_internal {

/// What an identifier stands for.
enum class ValueWord : uint8_t {
#define ORMEL_VALUE_WORD_KINDS
#define ORMEL_VALUE_WORD_KIND(m_kind) m_kind,
#include "core/variant/variant_parser_words.gen.inc"
#undef ORMEL_VALUE_WORD_KIND
#undef ORMEL_VALUE_WORD_KINDS
};

/// One identifier row: its kind and, for math constructors, the number of
/// numbers and whether they are 32-bit integers (else single floats).
struct ValueWordInfo {
	ValueWord word;
	uint8_t count;
	bool integer;
};

/// The row of an identifier, or null when it starts no value. The table is
/// built once, thread-safely, on first use.
const ValueWordInfo *find_value_word(const String &p_identifier);

} // namespace variant_parser_internal
