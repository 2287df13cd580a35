#include "core/string/ustring.h"

#include "core/templates/vector.h"
#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

TEST(String, EmptyFormsAreAlike) {
	String from_null(static_cast<const char *>(nullptr));
	String from_empty("");
	String cleared("abc");
	cleared.clear();
	String one_element;
	one_element.resize(1);
	one_element.ptrw()[0] = 0;
	const String forms[] = { String(), from_null, from_empty, cleared, one_element };
	for (const String &a : forms) {
		EXPECT_EQ(a.length(), 0);
		EXPECT_TRUE(a.is_empty());
		EXPECT_EQ(a.hash(), 5381u);
		EXPECT_TRUE(a == "");
		for (const String &b : forms) {
			EXPECT_TRUE(a == b);
			EXPECT_FALSE(a < b);
		}
	}
	EXPECT_EQ(cleared.ptr(), nullptr);
}

TEST(String, Latin1ConstructionAndSignedByteComparison) {
	const String e_acute("\xE9");
	ASSERT_EQ(e_acute.length(), 1);
	EXPECT_EQ(e_acute[0], U'\u00E9');
	EXPECT_FALSE(e_acute == "\xE9");
	EXPECT_TRUE(e_acute == U"\u00E9");
	EXPECT_TRUE(String("abc") == "abc");
	EXPECT_FALSE(String("abc") == "ab");
	EXPECT_TRUE("abc" == String("abc"));
}

TEST(String, Latin1SpanWithNulIsRepaired) {
	ReportCapture capture;
	String s;
	s.append_latin1(Span<char>("a\0b", 3));
	EXPECT_EQ(s, U"a\uFFFDb");
	ASSERT_EQ(capture.lines.size(), 1u);
	EXPECT_EQ(capture.lines[0], critical_line("Unexpected NUL character"));
}

TEST(String, Utf32ConstructionRepairsAndReports) {
	ReportCapture capture;
	const char32_t text[] = { 0x41, 0xD800, 0x110000, 0x42, 0 };
	const String s(text);
	EXPECT_EQ(s, U"A\uFFFD\uFFFDB");
	ASSERT_EQ(capture.lines.size(), 2u);
	EXPECT_EQ(capture.lines[0], critical_line("Unpaired surrogate (d800)"));
	EXPECT_EQ(capture.lines[1], critical_line("Invalid unicode codepoint (110000)"));

	capture.lines.clear();
	String with_nul;
	const char32_t nul_text[] = { 'x', 0, 'y' };
	with_nul.append_utf32(Span<char32_t>(nul_text, 3));
	EXPECT_EQ(with_nul, U"x\uFFFDy");
	ASSERT_EQ(capture.lines.size(), 1u);
	EXPECT_EQ(capture.lines[0], critical_line("Unexpected NUL character"));
}

TEST(String, Utf32ClippedConstruction) {
	EXPECT_EQ(String(U"abcdef", 3), "abc");
	EXPECT_EQ(String(U"ab\0cd", 5), "ab");
	EXPECT_TRUE(String(U"abc", 0).is_empty());
}

TEST(String, Order) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		bool less;
	};
	const Case cases[] = {
		{ U"ab", U"abc", true },
		{ U"", U"a", true },
		{ U"abc", U"abd", true },
		{ U"a", U"a", false },
		{ U"a", U"", false },
		{ U"", U"", false },
		{ U"z", U"\u00E9", true },
		{ U"\u00E9", U"z", false },
		{ U"\U0010FFFF", U"a", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.a) < String(c.b), c.less) << String(c.a).utf8().get_data();
	}
}

TEST(String, PrefixAndSuffix) {
	EXPECT_TRUE(String().begins_with(String()));
	EXPECT_TRUE(String().ends_with(String()));
	EXPECT_TRUE(String("abc").ends_with("bc"));
	EXPECT_FALSE(String("bc").ends_with("abc"));
	EXPECT_TRUE(String("abc").begins_with("ab"));
	EXPECT_FALSE(String("abc").begins_with("b"));
	EXPECT_FALSE(String("ab").begins_with("abc"));
}

TEST(String, HashIsDjb2OverCodePoints) {
	EXPECT_EQ(String().hash(), 5381u);
	EXPECT_EQ(String("a").hash(), 177670u);
	EXPECT_EQ(String("abc").hash(), 193485963u);
	EXPECT_EQ(String::hash("abc"), 193485963u);
	EXPECT_EQ(String("\xE9t\xE9").hash(), String::hash("\xE9t\xE9"));
	EXPECT_EQ(String::hash(U"abc", 2), String("ab").hash());
}

TEST(String, UnicodeAtReportsBadIndex) {
	ReportCapture capture;
	const String s("ab");
	EXPECT_EQ(s.unicode_at(1), U'b');
	EXPECT_EQ(s.unicode_at(-1), 0u);
	EXPECT_EQ(s.unicode_at(2), 0u);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Index p_idx = -1 is out of bounds (length() = 2).");
	EXPECT_EQ(capture.errors[1], "Index p_idx = 2 is out of bounds (length() = 2).");
	EXPECT_EQ(capture.functions[0], "unicode_at");
}

TEST(String, TerminatorIndexReadsZero) {
	const String s("ab");
	EXPECT_EQ(s[2], 0u);
	EXPECT_EQ(String()[0], 0u);
}

TEST(String, ConcatenationSharesIntoEmptyReceiver) {
	const String tail("tail");
	String s;
	s += tail;
	EXPECT_EQ(s.ptr(), tail.ptr());
	s += "!";
	EXPECT_EQ(s, "tail!");
	EXPECT_EQ(tail, "tail");
	EXPECT_EQ(String("a") + "b" + String("c") + U'd', "abcd");
	EXPECT_EQ("x" + String("y"), "xy");
	EXPECT_EQ(U'\u00E9' + String("t"), U"\u00E9t");
}

TEST(String, AppendToItself) {
	String s("abc");
	s += s;
	EXPECT_EQ(s, "abcabc");
}

TEST(String, CopiesShareUntilWritten) {
	String a("hello");
	String b = a;
	EXPECT_EQ(a.ptr(), b.ptr());
	b.set(0, U'j');
	EXPECT_EQ(a, "hello");
	EXPECT_EQ(b, "jello");
}

TEST(String, ConcatenationValidatesAppendedCodePoints) {
	ReportCapture capture;
	String s("a");
	s += char32_t(0xDC00);
	EXPECT_EQ(s, U"a\uFFFD");
	EXPECT_EQ(capture.lines.size(), 1u);
}
