#include "core/string/char_utils.h"

#include <gtest/gtest.h>

namespace {

struct CaseRow {
	char32_t c;
	char32_t upper;
	char32_t lower;
};

// Rows that tell a correct simple-mapping table apart from a naive one.
constexpr CaseRow CASE_ROWS[] = {
	{ U'a', U'A', U'a' },
	{ U'Z', U'Z', U'z' },
	{ U'0', U'0', U'0' },
	{ 0x00B5, 0x039C, 0x00B5 }, // micro sign upper-cases to Greek capital mu
	{ 0x00DF, 0x00DF, 0x00DF }, // sharp s has no single-character upper form
	{ 0x00FF, 0x0178, 0x00FF },
	{ 0x0130, 0x0130, 0x0069 }, // dotted capital I lowers to a plain i
	{ 0x0131, 0x0049, 0x0131 },
	{ 0x017F, 0x0053, 0x017F },
	{ 0x01C4, 0x01C4, 0x01C6 },
	{ 0x01C5, 0x01C4, 0x01C6 }, // title-case digraph maps both ways
	{ 0x01C6, 0x01C4, 0x01C6 },
	{ 0x03C2, 0x03A3, 0x03C2 },
	{ 0x03F4, 0x03F4, 0x03B8 },
	{ 0x1E9E, 0x1E9E, 0x00DF },
	{ 0x1F80, 0x1F88, 0x1F80 },
	{ 0x2126, 0x2126, 0x03C9 },
	{ 0x212A, 0x212A, 0x006B },
	{ 0x1E921, 0x1E921, 0x1E943 },
	{ 0x1E943, 0x1E921, 0x1E943 },
	{ 0x10FFFF, 0x10FFFF, 0x10FFFF },
	{ 0, 0, 0 },
};

TEST(CharUtils, SimpleCaseMapping) {
	for (const CaseRow &row : CASE_ROWS) {
		EXPECT_EQ(uint32_t(_find_upper(row.c)), uint32_t(row.upper)) << std::hex << uint32_t(row.c);
		EXPECT_EQ(uint32_t(_find_lower(row.c)), uint32_t(row.lower)) << std::hex << uint32_t(row.c);
	}
}

struct ClassRow {
	char32_t c;
	bool upper;
	bool lower;
	bool id_start;
	bool id_continue;
};

constexpr ClassRow CLASS_ROWS[] = {
	{ U'A', true, false, true, true },
	{ U'z', false, true, true, true },
	{ U'_', false, false, true, true },
	{ U'5', false, false, false, true },
	{ U'-', false, false, false, false },
	{ U' ', false, false, false, false },
	{ 0x00AA, false, true, true, true }, // feminine ordinal: Other_Lowercase
	{ 0x00E9, false, true, true, true },
	{ 0x01C5, false, false, true, true }, // title case is neither upper nor lower
	{ 0x2160, true, false, true, true }, // Roman numeral one: Other_Uppercase
	{ 0x0300, false, false, false, true }, // combining grave accent
	{ 0x4E00, false, false, true, true },
	{ 0x1F170, true, false, false, false },
	{ 0x1F189, true, false, false, false },
	{ 0x1F18A, false, false, false, false },
	{ 0x1E943, false, true, true, true },
	{ 0x10FFFF, false, false, false, false },
};

TEST(CharUtils, UnicodePropertyTests) {
	for (const ClassRow &row : CLASS_ROWS) {
		SCOPED_TRACE(testing::Message() << std::hex << uint32_t(row.c));
		EXPECT_EQ(is_unicode_upper_case(row.c), row.upper);
		EXPECT_EQ(is_unicode_lower_case(row.c), row.lower);
		EXPECT_EQ(is_unicode_identifier_start(row.c), row.id_start);
		EXPECT_EQ(is_unicode_identifier_continue(row.c), row.id_continue);
	}
}

TEST(CharUtils, AsciiClassesOverTheFirst128) {
	for (char32_t c = 0; c < 128; c++) {
		const bool digit = c >= '0' && c <= '9';
		const bool upper = c >= 'A' && c <= 'Z';
		const bool lower = c >= 'a' && c <= 'z';
		const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
		SCOPED_TRACE(int(c));
		EXPECT_EQ(is_digit(c), digit);
		EXPECT_EQ(is_binary_digit(c), c == '0' || c == '1');
		EXPECT_EQ(is_hex_digit(c), hex);
		EXPECT_EQ(is_ascii_upper_case(c), upper);
		EXPECT_EQ(is_ascii_lower_case(c), lower);
		EXPECT_EQ(is_ascii_alphabet_char(c), upper || lower);
		EXPECT_EQ(is_ascii_identifier_char(c), upper || lower || digit || c == '_');
		// Punctuation is every printable, non-space character that is no letter or digit.
		EXPECT_EQ(is_punct(c), c > ' ' && c < 127 && !upper && !lower && !digit);
		EXPECT_EQ(is_underscore(c), c == '_');
	}
	EXPECT_EQ(hex_digit_value('0'), 0);
	EXPECT_EQ(hex_digit_value('9'), 9);
	EXPECT_EQ(hex_digit_value('a'), 10);
	EXPECT_EQ(hex_digit_value('F'), 15);
	EXPECT_EQ(hex_digit_value('g'), -1);
	EXPECT_EQ(hex_digit_value(0xFF10), -1); // full-width digit zero is no ASCII digit
	EXPECT_FALSE(is_digit(0x0660)); // Arabic-Indic zero
}

TEST(CharUtils, WhitespaceIsExactlyTheTwentySixCodePoints) {
	int whitespace = 0;
	int linebreaks = 0;
	for (char32_t c = 0; c <= 0x3000; c++) {
		whitespace += is_whitespace(c);
		linebreaks += is_linebreak(c);
		if (is_linebreak(c)) {
			EXPECT_TRUE(is_whitespace(c)) << std::hex << uint32_t(c);
		}
	}
	EXPECT_EQ(whitespace, 26);
	EXPECT_EQ(linebreaks, 7);
	EXPECT_FALSE(is_whitespace(0x200C));
	EXPECT_FALSE(is_whitespace(0xFEFF));
}

} // namespace
