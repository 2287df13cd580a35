#include "core/templates/vector.h"

#include "core/string/ustring.h"
#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

namespace {
Vector<int> make(std::initializer_list<int> p_values) {
	return Vector<int>(p_values);
}
} // namespace

TEST(Vector, PushBackOnSharedBufferForks) {
	Vector<int> a = make({ 1, 2 });
	Vector<int> b = a;
	EXPECT_FALSE(b.push_back(3));
	EXPECT_EQ(a, make({ 1, 2 }));
	EXPECT_EQ(b, make({ 1, 2, 3 }));
	EXPECT_NE(a.ptr(), b.ptr());
}

TEST(Vector, AppendArrayOfItselfDoublesOnce) {
	Vector<int> a = make({ 1, 2, 3 });
	a.append_array(a);
	EXPECT_EQ(a, make({ 1, 2, 3, 1, 2, 3 }));
}

TEST(Vector, AppendEmptyArrayKeepsSharing) {
	Vector<int> a = make({ 1 });
	Vector<int> b = a;
	a.append_array(Vector<int>());
	EXPECT_EQ(a.ptr(), b.ptr());
}

TEST(Vector, SliceCountsFromEndAndReportsReversedRange) {
	const Vector<int> v = make({ 1, 2, 3, 4, 5 });
	EXPECT_EQ(v.slice(-2, 5), make({ 4, 5 }));
	EXPECT_EQ(v.slice(1, 3), make({ 2, 3 }));
	EXPECT_EQ(v.slice(0), v);
	ReportCapture capture;
	EXPECT_TRUE(v.slice(3, 1).is_empty());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"begin > end\" is true. Returning: result");
}

TEST(Vector, EraseRemovesFirstOccurrenceOnly) {
	Vector<int> v = make({ 1, 2, 1, 3 });
	EXPECT_TRUE(v.erase(1));
	EXPECT_EQ(v, make({ 2, 1, 3 }));
	EXPECT_FALSE(v.erase(9));
}

TEST(Vector, StringElements) {
	Vector<String> v;
	v.push_back("a");
	v.push_back("b");
	v.push_back("a");
	EXPECT_TRUE(v.erase("a"));
	ASSERT_EQ(v.size(), 2);
	EXPECT_EQ(v[0], "b");
	EXPECT_EQ(v[1], "a");
	Vector<String> copy = v;
	copy.write[0] = "c";
	EXPECT_EQ(v[0], "b");
	EXPECT_EQ(copy[0], "c");
}

TEST(Vector, IndexErrorsReportAndKeepContents) {
	ReportCapture capture;
	Vector<int> v = make({ 1, 2, 3 });
	v.set(5, 0);
	v.remove_at(-1);
	EXPECT_EQ(v.insert(9, 0), ERR_INVALID_PARAMETER);
	EXPECT_EQ(v, make({ 1, 2, 3 }));
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Index p_index = 5 is out of bounds (size() = 3).");
	EXPECT_EQ(capture.errors[1], "Index p_index = -1 is out of bounds (size() = 3).");
	EXPECT_EQ(capture.errors[2], "Index p_pos = 9 is out of bounds (new_size = 4).");
}

TEST(VectorDeathTest, ReadIndexCheckIsFatal) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const Vector<int> v = make({ 1 });
	EXPECT_DEATH((void)v[1], "FATAL: Index p_index = 1 is out of bounds");
}
