#include "core/templates/hash_set.h"

#include "error_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

struct ZeroHasher {
	static uint32_t hash(int) { return 0; }
};

template <typename S>
std::vector<int> keys_of(const S &p_set) {
	std::vector<int> keys;
	for (const int &k : p_set) {
		keys.push_back(k);
	}
	return keys;
}

TEST(HashSet, NewSetAndGrowth) {
	HashSet<int> set;
	EXPECT_FALSE(set.has(1));
	EXPECT_EQ(set.begin(), set.end());
	for (int i = 0; i < 17; i++) {
		set.insert(i);
	}
	EXPECT_EQ(set.get_capacity(), 23u);
	set.insert(17);
	EXPECT_EQ(set.get_capacity(), 47u);
	for (int i = 0; i < 18; i++) {
		EXPECT_TRUE(set.has(i));
	}
	EXPECT_EQ(keys_of(set).size(), 18u);
}

TEST(HashSet, InsertPresentKeyReturnsItsPosition) {
	HashSet<int> set;
	set.insert(5);
	set.insert(6);
	auto it = set.insert(5);
	EXPECT_EQ(it.get_index(), 0);
	EXPECT_EQ(*it, 5);
	EXPECT_EQ(set.size(), 2u);
}

TEST(HashSet, EraseMovesLastKeyIntoPlace) {
	HashSet<int> set;
	set.insert(1); // a
	set.insert(2); // b
	set.insert(3); // c
	EXPECT_TRUE(set.erase(1));
	EXPECT_EQ(keys_of(set), (std::vector<int>{ 3, 2 }));
	EXPECT_TRUE(set.erase(2)); // the last key: nothing moves
	EXPECT_EQ(keys_of(set), (std::vector<int>{ 3 }));
	EXPECT_FALSE(set.erase(2));
}

TEST(HashSet, HashZeroAndCollisions) {
	HashSet<int, ZeroHasher> set;
	for (int i = 0; i < 12; i++) {
		set.insert(i);
	}
	for (int i = 0; i < 12; i += 3) {
		EXPECT_TRUE(set.erase(i));
	}
	for (int i = 0; i < 12; i++) {
		EXPECT_EQ(set.has(i), i % 3 != 0);
	}
}

TEST(HashSet, RandomAgainstStdSet) {
	std::mt19937 rng(7);
	HashSet<uint64_t> set;
	std::set<uint64_t> reference;
	for (int i = 0; i < 20000; i++) {
		const uint64_t key = (uint64_t(rng() % 2000) << 33) | 5;
		if (rng() % 3 == 0) {
			EXPECT_EQ(set.erase(key), reference.erase(key) == 1);
		} else {
			set.insert(key);
			reference.insert(key);
		}
	}
	ASSERT_EQ(set.size(), reference.size());
	for (uint64_t k : reference) {
		EXPECT_TRUE(set.has(k));
	}
	size_t walked = 0;
	for (uint64_t k : set) {
		EXPECT_TRUE(reference.count(k));
		walked++;
	}
	EXPECT_EQ(walked, reference.size());
}

TEST(HashSet, CopyIsStructural) {
	HashSet<int> set;
	for (int i = 0; i < 100; i++) {
		set.insert(i * 3);
	}
	set.erase(0);
	set.erase(51);
	HashSet<int> copy(set);
	EXPECT_EQ(keys_of(copy), keys_of(set));
	EXPECT_EQ(copy.get_capacity(), set.get_capacity());
	EXPECT_TRUE(copy == set);
	HashSet<int> empty;
	HashSet<int> empty_copy(empty);
	EXPECT_EQ(empty_copy.size(), 0u);
	empty_copy.insert(1);
	EXPECT_TRUE(empty_copy.has(1));
}

TEST(HashSet, ClearKeepsCapacity) {
	HashSet<int> set;
	for (int i = 0; i < 100; i++) {
		set.insert(i);
	}
	const uint32_t capacity = set.get_capacity();
	set.clear();
	EXPECT_EQ(set.size(), 0u);
	EXPECT_FALSE(set.has(5));
	EXPECT_EQ(set.get_capacity(), capacity);
	set.insert(5);
	EXPECT_TRUE(set.has(5));
}

/// A key with an owned reference, to check that keys are released and moved, never leaked.
struct CountedKey {
	std::shared_ptr<int> ref;
	int id = 0;
	bool operator==(const CountedKey &p_other) const { return id == p_other.id; }
	uint32_t hash() const { return hash_fmix32(uint32_t(id)); }
};

TEST(HashSet, ErasingReleasesTheKeyAndMovingKeepsCounts) {
	auto a = std::make_shared<int>(1);
	auto b = std::make_shared<int>(2);
	auto c = std::make_shared<int>(3);
	{
		HashSet<CountedKey> set;
		set.insert({ a, 1 });
		set.insert({ b, 2 });
		set.insert({ c, 3 });
		for (int i = 10; i < 40; i++) { // force growth with non-trivial keys
			set.insert({ nullptr, i });
		}
		EXPECT_EQ(a.use_count(), 2);
		set.erase({ nullptr, 1 });
		EXPECT_EQ(a.use_count(), 1);
		EXPECT_EQ(c.use_count(), 2);
		EXPECT_TRUE(set.has({ nullptr, 3 }));
	}
	EXPECT_EQ(b.use_count(), 1);
	EXPECT_EQ(c.use_count(), 1);
}

} // namespace
