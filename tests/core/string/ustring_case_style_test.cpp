#include "core/string/ustring.h"

#include <gtest/gtest.h>

namespace {

struct StyleRow {
	const char32_t *input;
	const char32_t *split;
	const char32_t *caption;
	const char32_t *camel;
	const char32_t *pascal;
	const char32_t *snake;
	const char32_t *kebab;
};

constexpr StyleRow STYLE_ROWS[] = {
	{ U"XMLParser_v2", U"xml parser v 2", U"Xml Parser V 2", U"xmlParserV2", U"XmlParserV2", U"xml_parser_v_2", U"xml-parser-v-2" },
	{ U"fooBar", U"foo bar", U"Foo Bar", U"fooBar", U"FooBar", U"foo_bar", U"foo-bar" },
	{ U"fooBar2", U"foo bar 2", U"Foo Bar 2", U"fooBar2", U"FooBar2", U"foo_bar_2", U"foo-bar-2" },
	{ U"Foo_Bar", U"foo bar", U"Foo Bar", U"fooBar", U"FooBar", U"foo_bar", U"foo-bar" },
	{ U"foo  bar", U"foo  bar", U"Foo Bar", U"fooBar", U"FooBar", U"foo__bar", U"foo--bar" },
	{ U"  x", U"  x", U"X", U"x", U"X", U"__x", U"--x" },
	{ U" a", U" a", U"A", U"a", U"A", U"_a", U"-a" },
	{ U"abc123", U"abc 123", U"Abc 123", U"abc123", U"Abc123", U"abc_123", U"abc-123" },
	{ U"123ab", U"123 ab", U"123 Ab", U"123Ab", U"123Ab", U"123_ab", U"123-ab" },
	{ U"123a", U"123a", U"123a", U"123a", U"123a", U"123a", U"123a" },
	{ U"ABC", U"abc", U"Abc", U"abc", U"Abc", U"abc", U"abc" },
	{ U"kebab-case_name", U"kebab case name", U"Kebab Case Name", U"kebabCaseName", U"KebabCaseName", U"kebab_case_name", U"kebab-case-name" },
	{ U"a\u2010b\u3000c", U"a b c", U"A B C", U"aBC", U"ABC", U"a_b_c", U"a-b-c" },
	{ U"\u00e9t\u00c9", U"\u00e9t \u00e9", U"\u00c9t \u00c9", U"\u00e9t\u00c9", U"\u00c9t\u00c9", U"\u00e9t_\u00e9", U"\u00e9t-\u00e9" },
	{ U"_", U" ", U"", U"", U"", U"_", U"-" },
	{ U"", U"", U"", U"", U"", U"", U"" },
};

std::string utf8_of(const String &s) {
	const CharString bytes = s.utf8();
	return std::string(bytes.get_data(), size_t(bytes.length()));
}

TEST(StringCaseStyle, ConversionsOfCompoundNames) {
	for (const StyleRow &row : STYLE_ROWS) {
		const String input(row.input);
		SCOPED_TRACE(utf8_of(input));
		EXPECT_EQ(utf8_of(input._split_compound_words()), utf8_of(String(row.split)));
		EXPECT_EQ(utf8_of(input.capitalize()), utf8_of(String(row.caption)));
		EXPECT_EQ(utf8_of(input.to_camel_case()), utf8_of(String(row.camel)));
		EXPECT_EQ(utf8_of(input.to_pascal_case()), utf8_of(String(row.pascal)));
		EXPECT_EQ(utf8_of(input.to_snake_case()), utf8_of(String(row.snake)));
		EXPECT_EQ(utf8_of(input.to_kebab_case()), utf8_of(String(row.kebab)));
	}
}

struct IdentifierRow {
	const char32_t *text;
	bool ascii;
	bool unicode;
	const char32_t *validated;
};

constexpr IdentifierRow IDENTIFIER_ROWS[] = {
	{ U"_a1", true, true, U"_a1" },
	{ U"1a", false, false, U"_1a" },
	{ U"a-b", false, false, U"a_b" },
	{ U"\u00e9", false, true, U"\u00e9" },
	{ U"\u00e9x", false, true, U"\u00e9x" },
	{ U"", false, false, U"_" },
	{ U"_", true, true, U"_" },
	{ U"a b", false, false, U"a_b" },
	{ U"-", false, false, U"__" },
	{ U"x\u0301", false, true, U"x\u0301" }, // combining mark continues but cannot start
	{ U"\u0301x", false, false, U"_\u0301x" },
	{ U"\u4e2d\u6587", false, true, U"\u4e2d\u6587" },
	{ U"a\U0001F600", false, false, U"a_" },
};

TEST(StringCaseStyle, IdentifierChecksAndRepair) {
	for (const IdentifierRow &row : IDENTIFIER_ROWS) {
		const String text(row.text);
		SCOPED_TRACE(utf8_of(text));
		EXPECT_EQ(text.is_valid_ascii_identifier(), row.ascii);
		EXPECT_EQ(text.is_valid_unicode_identifier(), row.unicode);
		EXPECT_EQ(utf8_of(text.validate_unicode_identifier()), utf8_of(String(row.validated)));
		EXPECT_TRUE(text.validate_unicode_identifier().is_valid_unicode_identifier());
	}
}

} // namespace
