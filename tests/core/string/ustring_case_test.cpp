#include "core/string/ustring.h"

#include <gtest/gtest.h>

namespace {

TEST(StringCase, ToUpperAndToLowerUseSimpleMappings) {
	EXPECT_TRUE(String("Hello, World 42").to_upper() == String("HELLO, WORLD 42"));
	EXPECT_TRUE(String("Hello, World 42").to_lower() == String("hello, world 42"));
	// Sharp s has no one-character upper form and stays.
	EXPECT_TRUE(String(U"stra\u00dfe").to_upper() == String(U"STRA\u00dfE"));
	// Dotted capital I lowers to a plain i, without a combining dot.
	const String dotted_lower = String(U"\u0130").to_lower();
	ASSERT_EQ(dotted_lower.length(), 1);
	EXPECT_EQ(uint32_t(dotted_lower.unicode_at(0)), 0x69u);
	EXPECT_TRUE(String(U"\u01c5").to_upper() == String(U"\u01c4"));
	EXPECT_TRUE(String(U"\u01c5").to_lower() == String(U"\u01c6"));
	EXPECT_TRUE(String(U"\u03c2\u00b5").to_upper() == String(U"\u03a3\u039c"));
	EXPECT_TRUE(String(U"\u2126\u212a").to_lower() == String(U"\u03c9k"));
	EXPECT_TRUE(String(U"\U0001E921").to_lower() == String(U"\U0001E943"));
}

TEST(StringCase, CaseOfEmptyStringIsEmpty) {
	EXPECT_TRUE(String().to_upper().is_empty());
	EXPECT_TRUE(String("").to_lower().is_empty());
}

TEST(StringCase, CaseConversionLeavesReceiverAlone) {
	const String original("MiXeD");
	const String copy = original;
	EXPECT_TRUE(original.to_lower() == String("mixed"));
	EXPECT_TRUE(original == copy);
	EXPECT_TRUE(original == String("MiXeD"));
}

enum Order {
	CASE,
	NOCASE,
	NATURAL,
	NATURAL_NOCASE,
	FILE_CASE,
	FILE_NOCASE,
};

struct CompareRow {
	Order order;
	const char32_t *a;
	const char32_t *b;
	int expected;
};

constexpr CompareRow COMPARE_ROWS[] = {
	// Plain code-point order.
	{ CASE, U"a", U"B", 1 },
	{ CASE, U"", U"a", -1 },
	{ CASE, U"a", U"", 1 },
	{ CASE, U"", U"", 0 },
	{ CASE, U"ab", U"a", 1 },
	{ CASE, U"a", U"ab", -1 },
	{ CASE, U"abc", U"abc", 0 },
	{ CASE, U"z", U"\u00e9", -1 },
	// Upper-case forms compared.
	{ NOCASE, U"abc", U"ABC", 0 },
	{ NOCASE, U"a", U"B", -1 },
	{ NOCASE, U"_", U"a", 1 },
	{ NOCASE, U"\u00e9", U"\u00c9", 0 },
	{ NOCASE, U"\u03c2", U"\u03a3", 0 },
	{ NOCASE, U"abc", U"ABCD", -1 },
	{ NOCASE, U"", U"", 0 },
	// Natural order.
	{ NATURAL_NOCASE, U"Item2", U"item10", -1 },
	{ NATURAL_NOCASE, U"x007", U"x7", 0 },
	{ NATURAL_NOCASE, U".b", U"a", -1 },
	{ NATURAL_NOCASE, U"a", U".b", 1 },
	{ NATURAL_NOCASE, U"", U".b", 1 },
	{ NATURAL_NOCASE, U"ABC", U"abc", 0 },
	{ NATURAL, U"a1", U"a", 1 },
	{ NATURAL, U"1", U"a", -1 },
	{ NATURAL, U"B", U"a", -1 },
	{ NATURAL, U"file2", U"file10", -1 },
	{ NATURAL, U"file10", U"file2", 1 },
	{ NATURAL, U"file01", U"file1", 0 },
	{ NATURAL, U"a0", U"a00", 0 },
	{ NATURAL, U"a19b", U"a20a", -1 },
	{ NATURAL, U"a12b", U"a12c", -1 },
	{ NATURAL, U"99999999999999999999999", U"100000000000000000000000", -1 }, // runs longer than any integer
	{ NATURAL, U"", U"", 0 },
	{ NATURAL, U"", U"a", -1 },
	{ NATURAL, U"..a", U".b", -1 },
	{ NATURAL, U".a", U".", 1 },
	{ NATURAL, U".", U".a", -1 },
	// Identical dot names compare equal.
	{ NATURAL, U".", U".", 0 },
	{ NATURAL_NOCASE, U"..", U"..", 0 },
	{ FILE_NOCASE, U".", U".", 0 },
	// File-name order: "." before "_" before anything else.
	{ FILE_NOCASE, U"_b", U"a", -1 },
	{ FILE_NOCASE, U"a", U"_b", 1 },
	{ FILE_NOCASE, U".a", U"_a", -1 },
	{ FILE_NOCASE, U"_a", U".a", 1 },
	{ FILE_NOCASE, U"__a", U"_b", -1 },
	{ FILE_NOCASE, U"_a", U"_.a", 1 },
	{ FILE_NOCASE, U"_A", U"_a", 0 },
	{ FILE_NOCASE, U"Img10", U"img9", 1 },
	{ FILE_CASE, U"_A", U"_a", -1 },
	{ FILE_CASE, U"b", U"B", 1 },
	{ FILE_CASE, U"_", U"_", 0 },
};

int compare(Order order, const String &a, const String &b) {
	switch (order) {
		case CASE:
			return a.casecmp_to(b);
		case NOCASE:
			return a.nocasecmp_to(b);
		case NATURAL:
			return a.naturalcasecmp_to(b);
		case NATURAL_NOCASE:
			return a.naturalnocasecmp_to(b);
		case FILE_CASE:
			return a.filecasecmp_to(b);
		case FILE_NOCASE:
			return a.filenocasecmp_to(b);
	}
	return 2;
}

TEST(StringCase, ThreeWayComparisons) {
	for (const CompareRow &row : COMPARE_ROWS) {
		const String a(row.a);
		const String b(row.b);
		SCOPED_TRACE(testing::Message() << "order " << int(row.order) << ", row " << (&row - COMPARE_ROWS));
		EXPECT_EQ(compare(row.order, a, b), row.expected);
	}
}

TEST(StringCase, NullAndTerminatorOnlyEmptyFormsCompareAlike) {
	String cleared("x");
	cleared.clear();
	const String null_form;
	for (Order order : { CASE, NOCASE, NATURAL, NATURAL_NOCASE, FILE_CASE, FILE_NOCASE }) {
		EXPECT_EQ(compare(order, null_form, cleared), 0);
		EXPECT_EQ(compare(order, null_form, String("a")), -1);
		EXPECT_EQ(compare(order, String("a"), cleared), 1);
	}
}

} // namespace
