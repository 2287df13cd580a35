#include "core/string/ustring.h"
#include "tests/core/report_capture.h"
#include "tests/core/string/string_ops_test_helpers.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceRow {
	const char *text;
	const char *key;
	const char *with;
	const char *replace;
	const char *replacen;
	const char *replace_first;
};

constexpr ReplaceRow REPLACE_ROWS[] = {
	{ "aaaa", "aa", "b", "bb", "bb", "baa" },
	{ "aaa", "aa", "b", "ba", "ba", "ba" },
	{ "Hello hello", "hello", "bye", "Hello bye", "bye bye", "Hello bye" },
	{ "Hello hello", "HELLO", "bye", "Hello hello", "bye bye", "Hello hello" },
	{ "a.b.c", ".", "/", "a/b/c", "a/b/c", "a/b.c" },
	{ "abc", "abc", "", "", "", "" },
	{ "abab", "ab", "", "", "", "ab" },
	{ "abc", "b", "xyz", "axyzc", "axyzc", "axyzc" },
	{ "abc", "", "x", "abc", "abc", "abc" },
	{ "", "a", "x", "", "", "" },
	{ "\xC3\xA9t\xC3\xA9", "\xC3\x89", "e", "\xC3\xA9t\xC3\xA9", "ete", "\xC3\xA9t\xC3\xA9" },
};

TEST(StringReplace, SubstringTable) {
	for (const ReplaceRow &row : REPLACE_ROWS) {
		const String text = u8s(row.text);
		EXPECT_EQ(std_str(text.replace(u8s(row.key), u8s(row.with))), row.replace) << row.text << " / " << row.key;
		EXPECT_EQ(std_str(text.replacen(u8s(row.key), u8s(row.with))), row.replacen) << row.text << " / " << row.key;
		EXPECT_EQ(std_str(text.replace_first(u8s(row.key), u8s(row.with))), row.replace_first) << row.text << " / " << row.key;
	}
}

TEST(StringReplace, UnchangedResultsShareTheBuffer) {
	const String abc = "abc";
	EXPECT_TRUE(same_buffer(abc.replace("d", "x"), abc));
	EXPECT_TRUE(same_buffer(abc.replace(String("d"), String("x")), abc));
	EXPECT_TRUE(same_buffer(abc.replace(String(), String("x")), abc));
	EXPECT_TRUE(same_buffer(abc.replacen("D", "x"), abc));
	EXPECT_TRUE(same_buffer(abc.replace_first("d", "x"), abc));
	EXPECT_TRUE(same_buffer(abc.replace_first(String("d"), String("x")), abc));
	EXPECT_TRUE(same_buffer(abc.replace_char('d', 'x'), abc));
	EXPECT_TRUE(same_buffer(abc.replace_chars("de", 'x'), abc));
	EXPECT_TRUE(same_buffer(abc.remove_char('d'), abc));
	EXPECT_TRUE(same_buffer(abc.remove_chars(String("de")), abc));
	EXPECT_TRUE(same_buffer(abc.remove_chars("de"), abc));
}

TEST(StringReplace, EightBitKeysAndReplacements) {
	EXPECT_EQ(String("a.b.c").replace(".", "/"), "a/b/c");
	EXPECT_EQ(String("a.b.c").replace_first(".", "/"), "a/b.c");
	// Replacement bytes widen as Latin-1.
	EXPECT_EQ(String("cafe").replace_first("e", "\xE9"), u8s("caf\xC3\xA9"));
	EXPECT_EQ(String("cafe").replace("e", "\xE9"), u8s("caf\xC3\xA9"));
	// Key bytes of 0x80 and above never match.
	const String cafe = u8s("caf\xC3\xA9");
	EXPECT_TRUE(same_buffer(cafe.replace("\xE9", "e"), cafe));
	EXPECT_TRUE(same_buffer(cafe.replace_first("\xE9", "e"), cafe));
}

TEST(StringReplace, Characters) {
	EXPECT_EQ(String("a-b-c").replace_char('-', '_'), "a_b_c");
	EXPECT_EQ(String("a-b_c").replace_chars("-_", ' '), "a b c");
	EXPECT_EQ(String("a-b-c").replace_chars("-", '+'), "a+b+c");
	EXPECT_EQ(String("banana").remove_char('a'), "bnn");
	EXPECT_EQ(String("banana").remove_chars(String("an")), "b");
	EXPECT_EQ(String("banana").remove_chars("an"), "b");
	EXPECT_EQ(String("banana").remove_chars("a"), "bnn");
	EXPECT_EQ(String("aaa").remove_char('a'), "");
	EXPECT_EQ(String("aaa").remove_chars("ab"), "");
	const String banana = "banana";
	EXPECT_TRUE(same_buffer(banana.remove_char(0), banana));
	EXPECT_TRUE(same_buffer(banana.replace_char(0, 'x'), banana));
	// 8-bit removal sets only reach characters below U+0080.
	const String cafe = u8s("caf\xC3\xA9!");
	EXPECT_EQ(cafe.remove_chars("\xE9!"), u8s("caf\xC3\xA9"));
	EXPECT_TRUE(same_buffer(cafe.remove_chars("\xE9"), cafe));
}

TEST(StringReplace, NulReplacementIsRefused) {
	ReportCapture capture;
	const String text = "a-b";
	EXPECT_TRUE(same_buffer(text.replace_char('-', 0), text));
	EXPECT_TRUE(same_buffer(text.replace_chars("-_", 0), text));
	EXPECT_TRUE(same_buffer(text.replace_chars("-", 0), text));
	ASSERT_EQ(capture.errors.size(), 3u);
	for (const std::string &error : capture.errors) {
		EXPECT_EQ(error, "`with` must not be the NUL character.");
	}
	EXPECT_EQ(capture.functions[0], "replace_char");
	EXPECT_EQ(capture.functions[1], "_replace_chars_common");
	EXPECT_EQ(capture.functions[2], "_replace_chars_common");
}

} // namespace
