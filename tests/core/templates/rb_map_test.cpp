#include "core/templates/rb_map.h"
#include "core/templates/rb_set.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

template <typename M>
std::vector<int> forward_keys(const M &p_map) {
	std::vector<int> keys;
	for (auto *e = p_map.front(); e != nullptr; e = e->next()) {
		keys.push_back(e->key());
	}
	return keys;
}

template <typename M>
std::vector<int> backward_keys(const M &p_map) {
	std::vector<int> keys;
	for (auto *e = p_map.back(); e != nullptr; e = e->prev()) {
		keys.insert(keys.begin(), e->key());
	}
	return keys;
}

TEST(RBMap, EmptyTreeAndSingleEntry) {
	RBMap<int, int> map;
	EXPECT_EQ(map.size(), 0);
	EXPECT_EQ(map.find(1), nullptr);
	EXPECT_EQ(map.front(), nullptr);
	EXPECT_TRUE(map.is_valid_tree());
	map.insert(1, 10);
	EXPECT_EQ(map.size(), 1);
	EXPECT_EQ(map.front(), map.back());
	EXPECT_TRUE(map.erase(1));
	EXPECT_EQ(map.size(), 0);
	EXPECT_EQ(map.front(), nullptr);
	EXPECT_TRUE(map.is_valid_tree());
	map[3] = 4;
	EXPECT_EQ(map.size(), 1);
}

TEST(RBMap, InsertAssignsExistingAndBracketInsertsDefault) {
	RBMap<int, int> map;
	map.insert(5, 1);
	map.insert(5, 2);
	EXPECT_EQ(map.size(), 1);
	EXPECT_EQ(map[5], 2);
	EXPECT_EQ(map[6], 0);
	EXPECT_EQ(map.size(), 2);
}

TEST(RBMap, EraseNodeWithTwoChildrenKeepsSuccessor) {
	RBMap<int, int> map;
	for (int k : { 50, 30, 70, 20, 40, 60, 80, 65 }) {
		map.insert(k, k * 10);
	}
	RBMap<int, int>::Element *succ = map.find(60);
	map.erase(map.find(50));
	EXPECT_EQ(map.find(60), succ); // the successor node stays, with its own entry
	EXPECT_EQ(succ->value(), 600);
	EXPECT_EQ(forward_keys(map), (std::vector<int>{ 20, 30, 40, 60, 65, 70, 80 }));
	EXPECT_TRUE(map.is_valid_tree());
}

TEST(RBMap, RandomOperationsKeepOrderAndInvariants) {
	std::mt19937 rng(42);
	RBMap<int, int> map;
	std::map<int, int> reference;
	for (int step = 0; step < 6000; step++) {
		const int key = int(rng() % 500);
		if (rng() % 3 == 0) {
			EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
		} else {
			map.insert(key, step);
			reference[key] = step;
		}
		if (step % 97 == 0) {
			ASSERT_TRUE(map.is_valid_tree()) << step;
		}
	}
	ASSERT_TRUE(map.is_valid_tree());
	std::vector<int> expected;
	for (const auto &[k, v] : reference) {
		expected.push_back(k);
		ASSERT_NE(map.find(k), nullptr);
		EXPECT_EQ(map.find(k)->value(), v);
	}
	EXPECT_EQ(map.size(), int(reference.size()));
	EXPECT_EQ(forward_keys(map), expected);
	EXPECT_EQ(backward_keys(map), expected);

	// Drain completely: the tree frees its dummy root and stays valid on reuse.
	for (int k : expected) {
		map.erase(k);
	}
	EXPECT_EQ(map.size(), 0);
	EXPECT_TRUE(map.is_valid_tree());
}

TEST(RBMap, InvariantsHoldAfterEveryOperation) {
	std::mt19937 rng(77);
	RBMap<int, int> map;
	for (int step = 0; step < 3000; step++) {
		const int key = int(rng() % 64);
		if (rng() % 2 == 0) {
			map.erase(key);
		} else {
			map[key] = step;
		}
		ASSERT_TRUE(map.is_valid_tree()) << "step " << step;
	}
}

TEST(RBMap, AscendingAndDescendingInsertions) {
	RBMap<int, int> up;
	RBMap<int, int> down;
	for (int i = 0; i < 1000; i++) {
		up.insert(i, i);
		down.insert(999 - i, i);
	}
	EXPECT_TRUE(up.is_valid_tree());
	EXPECT_TRUE(down.is_valid_tree());
	EXPECT_EQ(forward_keys(up), forward_keys(down));
	for (int i = 0; i < 1000; i += 2) {
		up.erase(i);
	}
	EXPECT_TRUE(up.is_valid_tree());
	EXPECT_EQ(up.size(), 500);
}

TEST(RBMap, CopyFindClosestAndIteration) {
	RBMap<int, int> map = { { 10, 1 }, { 20, 2 }, { 30, 3 } };
	RBMap<int, int> copy(map);
	map.clear();
	EXPECT_EQ(map.size(), 0);
	std::vector<int> keys;
	for (const auto &kv : copy) {
		keys.push_back(kv.key);
	}
	EXPECT_EQ(keys, (std::vector<int>{ 10, 20, 30 }));
	EXPECT_EQ(copy.find_closest(25)->key(), 20);
	EXPECT_EQ(copy.find_closest(30)->key(), 30);
	EXPECT_EQ(copy.find_closest(5), nullptr);
	EXPECT_EQ(copy.find_closest(99)->key(), 30);
}

TEST(RBSet, OrderAndErase) {
	std::mt19937 rng(3);
	RBSet<int> set;
	std::set<int> reference;
	for (int step = 0; step < 4000; step++) {
		const int key = int(rng() % 300);
		if (rng() % 2 == 0) {
			EXPECT_EQ(set.erase(key), reference.erase(key) == 1);
		} else {
			set.insert(key);
			reference.insert(key);
		}
	}
	EXPECT_TRUE(set.is_valid_tree());
	std::vector<int> got;
	for (int k : set) {
		got.push_back(k);
	}
	EXPECT_EQ(got, std::vector<int>(reference.begin(), reference.end()));
	auto *lb = set.lower_bound(150);
	auto ref_lb = reference.lower_bound(150);
	ASSERT_EQ(lb != nullptr, ref_lb != reference.end());
	if (lb != nullptr) {
		EXPECT_EQ(lb->get(), *ref_lb);
	}
	RBSet<int> copy = set;
	EXPECT_EQ(copy.size(), set.size());
}

using RBMapDeathTest = testing::Test;

TEST_F(RBMapDeathTest, ConstBracketNeedsTheKey) {
	const RBMap<int, int> empty;
	EXPECT_DEATH(empty[1], "FATAL: Condition \"!_data._root\" is true.");
	RBMap<int, int> map;
	map[1] = 1;
	const RBMap<int, int> &cmap = map;
	EXPECT_DEATH(cmap[2], "FATAL: Condition \"!e\" is true.");
}

} // namespace
