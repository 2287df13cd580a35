#include "core/string/char_range_tables.gen.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

template <size_t N>
void expect_sorted_unique_keys(const CharPair (&table)[N]) {
	for (size_t i = 1; i < N; i++) {
		ASSERT_LT(table[i - 1].key, table[i].key) << "row " << i;
	}
}

template <size_t N>
void expect_sorted_disjoint(const CharRange (&table)[N]) {
	for (size_t i = 0; i < N; i++) {
		ASSERT_LE(table[i].first, table[i].last) << "row " << i;
		if (i > 0) {
			// Adjacent ranges would have been merged by the generator.
			ASSERT_LT(table[i - 1].last + 1, table[i].first) << "row " << i;
		}
	}
}

void expect_pair(const CharPair &row, char32_t key, char32_t value) {
	EXPECT_EQ(uint32_t(row.key), uint32_t(key));
	EXPECT_EQ(uint32_t(row.value), uint32_t(value));
}

void expect_range(const CharRange &row, char32_t first, char32_t last) {
	EXPECT_EQ(uint32_t(row.first), uint32_t(first));
	EXPECT_EQ(uint32_t(row.last), uint32_t(last));
}

TEST(CharRangeTables, CaseMappingTablesHaveUnicode16CountsAndEnds) {
	ASSERT_EQ(std::size(upper_case_table), 1477u);
	ASSERT_EQ(std::size(lower_case_table), 1460u);
	expect_pair(upper_case_table[0], 0x61, 0x41);
	expect_pair(upper_case_table[1476], 0x1E943, 0x1E921);
	expect_pair(lower_case_table[0], 0x41, 0x61);
	expect_pair(lower_case_table[1459], 0x1E921, 0x1E943);
	expect_sorted_unique_keys(upper_case_table);
	expect_sorted_unique_keys(lower_case_table);
}

TEST(CharRangeTables, PropertyRangesHaveUnicode16CountsAndEnds) {
	ASSERT_EQ(std::size(uppercase_ranges), 656u);
	ASSERT_EQ(std::size(lowercase_ranges), 675u);
	ASSERT_EQ(std::size(xid_start_ranges), 685u);
	ASSERT_EQ(std::size(xid_continue_ranges), 800u);

	expect_range(uppercase_ranges[0], 0x41, 0x5A);
	expect_range(uppercase_ranges[655], 0x1F170, 0x1F189);
	expect_range(lowercase_ranges[0], 0x61, 0x7A);
	expect_range(lowercase_ranges[674], 0x1E922, 0x1E943);

	expect_range(xid_start_ranges[0], 0x41, 0x5A);
	expect_range(xid_start_ranges[1], 0x5F, 0x5F);
	expect_range(xid_start_ranges[2], 0x61, 0x7A);

	expect_range(xid_continue_ranges[0], 0x30, 0x39);
	expect_range(xid_continue_ranges[1], 0x41, 0x5A);
	expect_range(xid_continue_ranges[2], 0x5F, 0x5F);
	expect_range(xid_continue_ranges[3], 0x61, 0x7A);

	expect_sorted_disjoint(uppercase_ranges);
	expect_sorted_disjoint(lowercase_ranges);
	expect_sorted_disjoint(xid_start_ranges);
	expect_sorted_disjoint(xid_continue_ranges);
}

TEST(CharRangeTables, UpperAndLowerCaseSetsAreDisjoint) {
	size_t u = 0;
	size_t l = 0;
	while (u < std::size(uppercase_ranges) && l < std::size(lowercase_ranges)) {
		const CharRange &a = uppercase_ranges[u];
		const CharRange &b = lowercase_ranges[l];
		ASSERT_TRUE(a.last < b.first || b.last < a.first) << std::hex << uint32_t(a.first) << " / " << uint32_t(b.first);
		if (a.last < b.last) {
			u++;
		} else {
			l++;
		}
	}
}

} // namespace
