#include "core/string/ustring.h"
#include "tests/core/string/string_ops_test_helpers.h"

#include <gtest/gtest.h>

namespace {

enum class Search {
	FIND,
	FIND_8BIT,
	FINDN,
	FINDN_8BIT,
	RFIND,
	RFIND_8BIT,
	RFINDN,
};

struct SearchRow {
	Search kind;
	const char *text; // UTF-8
	const char *key; // UTF-8 for String keys, raw bytes for 8-bit keys
	int from;
	int expected;
};

constexpr SearchRow SEARCH_ROWS[] = {
	{ Search::FIND, "hello", "l", 0, 2 },
	{ Search::FIND, "hello", "l", 3, 3 },
	{ Search::FIND, "hello", "lo", 3, 3 },
	{ Search::FIND, "hello", "lo", 4, -1 },
	{ Search::FIND, "hello", "h", -1, -1 },
	{ Search::FIND, "hello", "o", 5, -1 },
	{ Search::FIND, "hello", "o", 99, -1 },
	{ Search::FIND, "hello", "", 0, -1 },
	{ Search::FIND, "", "a", 0, -1 },
	{ Search::FIND, "hello", "hello!", 0, -1 },
	{ Search::FIND, "aaab", "aab", 0, 1 },
	{ Search::FIND, "caf\xC3\xA9", "\xC3\xA9", 0, 3 },
	{ Search::FIND_8BIT, "hello", "l", 0, 2 },
	{ Search::FIND_8BIT, "hello", "lo", 0, 3 },
	{ Search::FIND_8BIT, "hello", "h", -1, -1 },
	{ Search::FIND_8BIT, "hello", "", 0, -1 },
	// A key byte of 0x80 or above never matches, even the Latin-1 character of that value.
	{ Search::FIND_8BIT, "caf\xC3\xA9", "\xE9", 0, -1 },
	{ Search::FIND_8BIT, "caf\xC3\xA9", "f\xE9", 0, -1 },
	{ Search::FINDN, "Hello", "hELLO", 0, 0 },
	{ Search::FINDN, "xxabcx", "ABC", 0, 2 },
	{ Search::FINDN, "xxabcx", "B", 0, 3 },
	{ Search::FINDN, "stra\xC3\x9F" "e", "SS", 0, -1 }, // simple case mapping only
	{ Search::FINDN, "\xCE\xA3\xCE\xB9", "\xCF\x83", 0, 0 }, // Greek capital sigma lowers to small sigma
	{ Search::FINDN, "abc", "A", -1, -1 },
	{ Search::FINDN_8BIT, "xxABCx", "abc", 0, 2 },
	{ Search::FINDN_8BIT, "\xC3\x89", "\xE9", 0, -1 },
	{ Search::RFIND, "hello", "l", -1, 3 },
	{ Search::RFIND, "hello", "l", 2, 2 },
	{ Search::RFIND, "hello", "l", -5, 3 },
	{ Search::RFIND, "hello", "l", 99, 3 },
	{ Search::RFIND, "hello", "hello!", -1, -1 },
	{ Search::RFIND, "hello", "he", 0, 0 },
	{ Search::RFIND, "hello", "", -1, -1 },
	{ Search::RFIND, "", "a", -1, -1 },
	{ Search::RFIND, "abab", "ab", -1, 2 },
	{ Search::RFIND, "abab", "ab", 1, 0 },
	{ Search::RFIND_8BIT, "hello", "l", -1, 3 },
	{ Search::RFIND_8BIT, "hello", "l", 2, 2 },
	{ Search::RFIND_8BIT, "hello", "l", -5, 3 },
	{ Search::RFIND_8BIT, "hello", "hello!", -1, -1 },
	{ Search::RFIND_8BIT, "caf\xC3\xA9", "\xE9", -1, -1 },
	{ Search::RFINDN, "aXbx", "X", -1, 3 },
	{ Search::RFINDN, "HeLLo", "ll", -1, 2 },
};

int run_search(const SearchRow &p_row) {
	const String text = u8s(p_row.text);
	switch (p_row.kind) {
		case Search::FIND:
			return text.find(u8s(p_row.key), p_row.from);
		case Search::FIND_8BIT:
			return text.find(p_row.key, p_row.from);
		case Search::FINDN:
			return text.findn(u8s(p_row.key), p_row.from);
		case Search::FINDN_8BIT:
			return text.findn(p_row.key, p_row.from);
		case Search::RFIND:
			return text.rfind(u8s(p_row.key), p_row.from);
		case Search::RFIND_8BIT:
			return text.rfind(p_row.key, p_row.from);
		case Search::RFINDN:
			return text.rfindn(u8s(p_row.key), p_row.from);
	}
	return -2;
}

TEST(StringSearch, SubstringTable) {
	for (const SearchRow &row : SEARCH_ROWS) {
		EXPECT_EQ(run_search(row), row.expected) << "kind " << int(row.kind) << " text '" << row.text << "' key '" << row.key << "' from " << row.from;
	}
}

TEST(StringSearch, NullEightBitKeysFindNothing) {
	const String text = "abc";
	EXPECT_EQ(text.find(static_cast<const char *>(nullptr)), -1);
	EXPECT_EQ(text.rfind(static_cast<const char *>(nullptr)), -1);
	EXPECT_EQ(text.findn(static_cast<const char *>(nullptr)), -1);
}

TEST(StringSearch, FindChar) {
	const String hello = "hello";
	EXPECT_EQ(hello.find_char('l'), 2);
	EXPECT_EQ(hello.find_char('l', -2), 3); // the start becomes 3
	EXPECT_EQ(hello.find_char('h', -6), -1);
	EXPECT_EQ(hello.find_char('h', -5), 0);
	EXPECT_EQ(hello.find_char('o', 5), -1);
	EXPECT_EQ(hello.find_char('z'), -1);
	EXPECT_EQ(String().find_char('a'), -1);
	EXPECT_EQ(hello.rfind_char('l'), 3);
	EXPECT_EQ(hello.rfind_char('h'), 0);
	EXPECT_EQ(hello.rfind_char('z'), -1);
	EXPECT_EQ(String().rfind_char('a'), -1);
}

TEST(StringSearch, PrefixAndSuffix) {
	const String empty;
	EXPECT_TRUE(empty.begins_with(""));
	EXPECT_TRUE(empty.ends_with(""));
	EXPECT_TRUE(empty.begins_with(String()));
	EXPECT_FALSE(empty.begins_with("a"));
	EXPECT_TRUE(String("abc").begins_with("ab"));
	EXPECT_FALSE(String("abc").begins_with("abcd"));
	EXPECT_FALSE(String("ab").ends_with("abc"));
	EXPECT_TRUE(String("abc").ends_with("bc"));
	EXPECT_TRUE(String("abc").ends_with(""));
	EXPECT_FALSE(String("abc").ends_with("b"));
	// 8-bit keys: bytes of 0x80 and above never match.
	const String cafe = u8s("caf\xC3\xA9");
	EXPECT_FALSE(cafe.ends_with("\xE9"));
	EXPECT_TRUE(cafe.ends_with(u8s("\xC3\xA9")));
	EXPECT_FALSE(u8s("\xC3\xA9t\xC3\xA9").begins_with("\xE9"));
}

TEST(StringSearch, Count) {
	EXPECT_EQ(String("aaaa").count("aa"), 2);
	EXPECT_EQ(String("aaaa").count("aa", 1), 1);
	EXPECT_EQ(String("aaa").count("aa"), 1);
	EXPECT_EQ(String("abcabc").count("abc", 0, 5), 1);
	EXPECT_EQ(String("abcabc").count("abc", 0, 6), 2);
	EXPECT_EQ(String("abcabc").count("abc", 0, 100), 2);
	EXPECT_EQ(String("abcabc").count("bc", 2, 1), 0);
	EXPECT_EQ(String("abcabc").count("bc", 5, 5), 0);
	EXPECT_EQ(String("abcabc").count("bc", 10), 0);
	EXPECT_EQ(String("abc").count("a", -1), 0);
	EXPECT_EQ(String("abc").count("a", 0, -1), 0);
	EXPECT_EQ(String("abc").count(""), 0);
	EXPECT_EQ(String("ab").count("abc"), 0);
	EXPECT_EQ(String("banana").countn("A"), 3);
	EXPECT_EQ(String("BaNaNa").countn("na"), 2);
	EXPECT_EQ(String("banana").count("A"), 0);
}

struct MatchRow {
	const char *text;
	const char *pattern;
	bool match;
	bool matchn;
};

constexpr MatchRow MATCH_ROWS[] = {
	{ "file.txt", "*.txt", true, true },
	{ "FILE.TXT", "*.txt", false, true },
	{ "a.b", "a?b", false, false }, // "?" never matches "."
	{ "axb", "a?b", true, true },
	{ "abc", "a*", true, true },
	{ "abc", "*", true, true },
	{ "abc", "**", true, true },
	{ "abc", "*c*", true, true },
	{ "abc", "*d*", false, false },
	{ "abc", "ab", false, false },
	{ "ab", "abc", false, false },
	{ "abc", "a*b*c", true, true },
	{ "abc", "a*b*c?", false, false },
	{ "", "*", false, false }, // the empty text matches nothing
	{ "abc", "", false, false },
	{ "mississippi", "m*iss*ppi", true, true },
	{ "mississippi", "m*iss*ppx", false, false },
	{ "\xC3\xA9T\xC3\xA9", "\xC3\x89t\xC3\x89", false, true },
	// Would take exponential time with naive backtracking.
	{ "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*a*c", false, false },
};

TEST(StringSearch, WildcardMatch) {
	for (const MatchRow &row : MATCH_ROWS) {
		EXPECT_EQ(u8s(row.text).match(u8s(row.pattern)), row.match) << row.text << " ~ " << row.pattern;
		EXPECT_EQ(u8s(row.text).matchn(u8s(row.pattern)), row.matchn) << row.text << " ~n " << row.pattern;
	}
}

TEST(StringSearch, Subsequence) {
	EXPECT_TRUE(String("ace").is_subsequence_of("abcde"));
	EXPECT_FALSE(String("aec").is_subsequence_of("abcde"));
	EXPECT_FALSE(String("ACE").is_subsequence_of("abcde"));
	EXPECT_TRUE(String("ACE").is_subsequence_ofn("abcde"));
	EXPECT_TRUE(String().is_subsequence_of("abc"));
	EXPECT_TRUE(String().is_subsequence_of(String()));
	EXPECT_FALSE(String("abcd").is_subsequence_of("abc"));
	EXPECT_FALSE(String("aa").is_subsequence_of("ab"));
}

TEST(StringSearch, Similarity) {
	EXPECT_FLOAT_EQ(String("night").similarity("nacht"), 0.25f);
	EXPECT_FLOAT_EQ(String("a").similarity("a"), 1.0f);
	EXPECT_FLOAT_EQ(String().similarity(String()), 1.0f);
	EXPECT_FLOAT_EQ(String("a").similarity("b"), 0.0f);
	EXPECT_FLOAT_EQ(String("abc").similarity(String()), 0.0f);
	EXPECT_FLOAT_EQ(String("aa").similarity("aaa"), 2.0f / 3.0f);
}

} // namespace
