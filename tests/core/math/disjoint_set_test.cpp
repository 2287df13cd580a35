#include "core/math/disjoint_set.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

TEST(DisjointSetTest, EmptyHasNoRepresentatives) {
	DisjointSet<int32_t> set;
	Vector<int32_t> reps;
	set.get_representatives(reps);
	EXPECT_TRUE(reps.is_empty());
}

TEST(DisjointSetTest, RepresentativesAndMembers) {
	DisjointSet<int32_t> set;
	set.create_union(1, 2);
	set.create_union(3, 4);
	set.insert(5);
	Vector<int32_t> reps;
	set.get_representatives(reps);
	EXPECT_EQ(reps, Vector<int32_t>({ 1, 3, 5 }));

	Vector<int32_t> members;
	set.get_members(members, 1);
	EXPECT_EQ(members, Vector<int32_t>({ 1, 2 }));

	// Joining two sets of equal rank keeps the first one's root.
	set.create_union(4, 2);
	reps.clear();
	set.get_representatives(reps);
	EXPECT_EQ(reps, Vector<int32_t>({ 3, 5 }));
	members.clear();
	set.get_members(members, 3);
	EXPECT_EQ(members, Vector<int32_t>({ 1, 2, 3, 4 }));
	// The rank-1 root absorbs a single element.
	set.create_union(5, 1);
	reps.clear();
	set.get_representatives(reps);
	EXPECT_EQ(reps, Vector<int32_t>({ 3 }));
}

TEST(DisjointSetTest, MembersOfNonRepresentativeOrMissingValue) {
	DisjointSet<int32_t> set;
	set.create_union(1, 2);
	ErrorCapture capture;
	Vector<int32_t> out({ 42 });
	set.get_members(out, 2);
	EXPECT_TRUE(capture.has("Condition \"rep_element->parent != rep_element\" is true."));
	set.get_members(out, 9);
	EXPECT_TRUE(capture.has("Parameter \"rep_itr\" is null."));
	EXPECT_EQ(out, Vector<int32_t>({ 42 }));
}

TEST(DisjointSetTest, LongChainsCompress) {
	DisjointSet<int32_t> set;
	for (int32_t i = 1; i < 5000; i++) {
		set.create_union(i - 1, i);
	}
	Vector<int32_t> reps;
	set.get_representatives(reps);
	ASSERT_EQ(reps.size(), 1);
	Vector<int32_t> members;
	set.get_members(members, reps[0]);
	EXPECT_EQ(members.size(), 5000);
}
