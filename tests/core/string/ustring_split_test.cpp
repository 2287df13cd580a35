#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "tests/core/report_capture.h"
#include "tests/core/string/string_ops_test_helpers.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

struct SplitRow {
	const char *text;
	const char *splitter;
	bool allow_empty;
	int maxsplit;
	Pieces split;
	Pieces rsplit;
};

const SplitRow SPLIT_ROWS[] = {
	{ "a,b,,c", ",", true, 0, { "a", "b", "", "c" }, { "a", "b", "", "c" } },
	{ "a,b,,c", ",", false, 0, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "a,b,,c", ",", true, 1, { "a", "b,,c" }, { "a,b,", "c" } },
	{ "a,b,c", ",", true, 1, { "a", "b,c" }, { "a,b", "c" } },
	{ "a,b,c", ",", true, -1, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "a,b,c", ",", true, 2, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "a,", ",", true, 0, { "a", "" }, { "a", "" } },
	{ "a,", ",", false, 0, { "a" }, { "a" } },
	{ ",a", ",", false, 0, { "a" }, { "a" } },
	{ ",a", ",", true, 0, { "", "a" }, { "", "a" } },
	{ ",", ",", true, 0, { "", "" }, { "", "" } },
	{ ",", ",", false, 0, {}, {} },
	{ "abc", "", true, 0, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "abc", "", true, 1, { "a", "bc" }, { "ab", "c" } },
	{ "abc", "", false, 0, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "", ",", true, 0, { "" }, { "" } },
	{ "", ",", false, 0, {}, {} },
	{ "", "", true, 0, { "" }, { "" } },
	{ "", "", false, 0, {}, {} },
	{ "abc", ",", true, 0, { "abc" }, { "abc" } },
	{ "a--b----c", "--", true, 0, { "a", "b", "", "c" }, { "a", "b", "", "c" } },
	{ "a--b----c", "--", false, 0, { "a", "b", "c" }, { "a", "b", "c" } },
	{ "aaa", "aa", true, 0, { "", "a" }, { "a", "" } },
	{ "a,,b", ",", false, 1, { "a", "b" }, { "a,", "b" } },
	{ "\xC3\xA9\xE2\x82\xAC\xC3\xA9", "\xE2\x82\xAC", true, 0, { "\xC3\xA9", "\xC3\xA9" }, { "\xC3\xA9", "\xC3\xA9" } },
};

TEST(StringSplit, SplitAndRsplitTable) {
	for (const SplitRow &row : SPLIT_ROWS) {
		const String text = u8s(row.text);
		const String splitter = u8s(row.splitter);
		EXPECT_EQ(std_pieces(text.split(splitter, row.allow_empty, row.maxsplit)), row.split)
				<< "split '" << row.text << "' at '" << row.splitter << "' " << row.allow_empty << " " << row.maxsplit;
		EXPECT_EQ(std_pieces(text.rsplit(splitter, row.allow_empty, row.maxsplit)), row.rsplit)
				<< "rsplit '" << row.text << "' at '" << row.splitter << "' " << row.allow_empty << " " << row.maxsplit;
	}
}

TEST(StringSplit, EightBitSeparators) {
	EXPECT_EQ(std_pieces(String("a,b,,c").split(",")), (Pieces{ "a", "b", "", "c" }));
	EXPECT_EQ(std_pieces(String("a,b,,c").split(",", false)), (Pieces{ "a", "b", "c" }));
	EXPECT_EQ(std_pieces(String("abc").split("", true, 1)), (Pieces{ "a", "bc" }));
	// A separator byte of 0x80 or above never matches.
	const String text = u8s("a\xC3\xA9" "b");
	EXPECT_EQ(std_pieces(text.split("\xE9")), (Pieces{ "a\xC3\xA9" "b" }));
	EXPECT_EQ(std_pieces(text.split(u8s("\xC3\xA9"))), (Pieces{ "a", "b" }));
}

TEST(StringSplit, SplitSpaces) {
	EXPECT_EQ(std_pieces(String("  a\tb ").split_spaces()), (Pieces{ "a", "b" }));
	EXPECT_EQ(std_pieces(String("a b c").split_spaces(1)), (Pieces{ "a", "b c" }));
	EXPECT_EQ(std_pieces(String("a  b c  ").split_spaces(1)), (Pieces{ "a", "b c  " }));
	EXPECT_EQ(std_pieces(String(" \n\t ").split_spaces()), Pieces{});
	EXPECT_EQ(std_pieces(String().split_spaces()), Pieces{});
	EXPECT_EQ(std_pieces(String("one").split_spaces(1)), (Pieces{ "one" }));
}

TEST(StringSplit, Slices) {
	const String abc = "a,b,c";
	EXPECT_EQ(abc.get_slice(",", 1), "b");
	EXPECT_EQ(abc.get_slice(",", 0), "a");
	EXPECT_EQ(abc.get_slice(",", 2), "c");
	EXPECT_EQ(String("a,b").get_slice(",", 5), "");
	EXPECT_EQ(String("abc").get_slice(",", 5), "abc"); // no splitter at all: the whole text
	EXPECT_EQ(abc.get_slice(",", -1), "");
	EXPECT_EQ(abc.get_slice("", 0), "");
	EXPECT_EQ(String().get_slice(",", 0), "");
	EXPECT_EQ(String("a::b::c").get_slice("::", 2), "c");
	EXPECT_EQ(String("a,").get_slice(",", 1), "");

	EXPECT_EQ(String("a/b/c").get_slicec('/', 1), "b");
	EXPECT_EQ(String("a/b").get_slicec('/', 1), "b");
	EXPECT_EQ(String("a/b").get_slicec('/', 2), "");
	EXPECT_EQ(String("a,b").get_slicec(',', 3), "");
	EXPECT_EQ(String("abc").get_slicec('/', 0), "abc");
	EXPECT_EQ(String("/a").get_slicec('/', 0), "");
	EXPECT_EQ(String("abc").get_slicec('/', -1), "");
	EXPECT_EQ(String().get_slicec('/', 0), "");

	EXPECT_EQ(abc.get_slice_count(","), 3);
	EXPECT_EQ(String("abc").get_slice_count(","), 1);
	EXPECT_EQ(String().get_slice_count(","), 0);
	EXPECT_EQ(abc.get_slice_count(""), 0);
	EXPECT_EQ(String("aaa").get_slice_count("aa"), 2);
}

TEST(StringSplit, SubstrLeftRight) {
	const String abc = "abc";
	EXPECT_EQ(abc.substr(1), "bc");
	EXPECT_EQ(abc.substr(1, 1), "b");
	EXPECT_EQ(abc.substr(1, 99), "bc");
	EXPECT_EQ(abc.substr(5, 1), "");
	EXPECT_EQ(abc.substr(3), "");
	EXPECT_EQ(abc.substr(-1, 2), "");
	EXPECT_EQ(abc.substr(0, 0), "");
	EXPECT_EQ(abc.substr(0, -2), "");
	EXPECT_EQ(abc.substr_to_end(2), "c");
	EXPECT_EQ(abc.left(-1), "ab");
	EXPECT_EQ(abc.left(2), "ab");
	EXPECT_EQ(abc.left(-3), "");
	EXPECT_EQ(abc.left(0), "");
	EXPECT_EQ(abc.right(-1), "bc");
	EXPECT_EQ(abc.right(1), "c");
	EXPECT_EQ(abc.right(-5), "");
	// Whole-text results share the receiver's buffer.
	EXPECT_TRUE(same_buffer(abc.substr(0), abc));
	EXPECT_TRUE(same_buffer(abc.substr(0, 10), abc));
	EXPECT_TRUE(same_buffer(abc.left(3), abc));
	EXPECT_TRUE(same_buffer(abc.left(10), abc));
	EXPECT_TRUE(same_buffer(abc.right(3), abc));
	EXPECT_FALSE(same_buffer(abc.substr(1), abc));
}

TEST(StringSplit, BigramsAndJoin) {
	EXPECT_EQ(std_pieces(String("abc").bigrams()), (Pieces{ "ab", "bc" }));
	EXPECT_EQ(std_pieces(String("a").bigrams()), Pieces{});

	const String sep = ", ";
	EXPECT_EQ(sep.join({ "a", "b", "c" }), "a, b, c");
	EXPECT_EQ(sep.join({ "a", "", "b" }), "a, , b");
	EXPECT_EQ(sep.join({}), "");
	const String x = "x";
	EXPECT_TRUE(same_buffer(sep.join({ x }), x));
	EXPECT_EQ(String().join({ "a", "b" }), "ab");
	EXPECT_EQ(String("-").join({ "", "" }), "-");
}

TEST(StringSplit, InsertAndErase) {
	const String abc = "abc";
	EXPECT_EQ(abc.insert(1, "XY"), "aXYbc");
	EXPECT_EQ(abc.insert(0, "XY"), "XYabc");
	EXPECT_EQ(abc.insert(3, "!"), "abc!");
	EXPECT_EQ(abc.insert(10, "!"), "abc!");
	EXPECT_TRUE(same_buffer(abc.insert(-1, "!"), abc));
	EXPECT_TRUE(same_buffer(abc.insert(1, ""), abc));
	EXPECT_EQ(String().insert(0, "x"), "x");

	EXPECT_EQ(abc.erase(1), "ac");
	EXPECT_EQ(abc.erase(0, 2), "c");
	EXPECT_EQ(abc.erase(1, 99), "a");
	EXPECT_EQ(abc.erase(0, 3), "");
	EXPECT_TRUE(same_buffer(abc.erase(3), abc));
	EXPECT_TRUE(same_buffer(abc.erase(1, 0), abc));
	EXPECT_EQ(String("abcde").erase(1, 3), "ae");
}

TEST(StringSplit, EraseRefusesNegativeArguments) {
	ReportCapture capture;
	const String abc = "abc";
	EXPECT_TRUE(same_buffer(abc.erase(-1), abc));
	EXPECT_TRUE(same_buffer(abc.erase(0, -1), abc));
	EXPECT_EQ(capture.errors.size(), 2u);
}

TEST(StringSplit, StripAndTrim) {
	const String padded = "\t hi \n";
	EXPECT_EQ(padded.strip_edges(), "hi");
	EXPECT_EQ(padded.strip_edges(true, false), "hi \n");
	EXPECT_EQ(padded.strip_edges(false, true), "\t hi");
	EXPECT_EQ(String("   ").strip_edges(), "");
	EXPECT_EQ(String().strip_edges(), "");
	// Only U+0000 to U+0020 are blank: U+007F and U+00A0 stay.
	EXPECT_EQ(u8s("\x7F" "a\xC2\xA0").strip_edges(), u8s("\x7F" "a\xC2\xA0"));
	const String hi = "hi";
	EXPECT_TRUE(same_buffer(hi.strip_edges(), hi));

	EXPECT_EQ(String("xxhixy").lstrip("x"), "hixy");
	EXPECT_EQ(String("xxhixy").rstrip("xy"), "xxhi");
	EXPECT_EQ(String("xyx").lstrip("xy"), "");
	EXPECT_TRUE(same_buffer(hi.lstrip("x"), hi));
	EXPECT_TRUE(same_buffer(hi.rstrip("x"), hi));
	EXPECT_TRUE(same_buffer(hi.lstrip(""), hi));

	EXPECT_EQ(String("res://a").trim_prefix("res://"), "a");
	EXPECT_EQ(String("abc").trim_prefix(String("ab")), "c");
	const String abc = "abc";
	EXPECT_TRUE(same_buffer(abc.trim_prefix("x"), abc));
	EXPECT_TRUE(same_buffer(abc.trim_prefix("abcd"), abc));
	EXPECT_TRUE(same_buffer(abc.trim_prefix(""), abc));
	EXPECT_TRUE(same_buffer(abc.trim_prefix(String()), abc));
	EXPECT_EQ(abc.trim_prefix("abc"), "");
	EXPECT_EQ(String("file.txt").trim_suffix(".txt"), "file");
	EXPECT_EQ(String("file.txt").trim_suffix(String(".txt")), "file");
	const String txt = "txt";
	EXPECT_TRUE(same_buffer(txt.trim_suffix(".txt"), txt));
	EXPECT_TRUE(same_buffer(txt.trim_suffix(""), txt));
	// 8-bit prefixes with bytes of 0x80 and above never match.
	const String eacute = u8s("\xC3\xA9x");
	EXPECT_TRUE(same_buffer(eacute.trim_prefix("\xE9"), eacute));
}

} // namespace
