#include "core/templates/a_hash_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct ZeroHasher {
	static uint32_t hash(int) { return 0; }
};

struct TextHasher {
	static uint32_t hash(const std::string &p_text) { return hash_djb2(p_text.c_str()); }
};

TEST(AHashMap, FirstTableAndDoubling) {
	AHashMap<int, int> map;
	EXPECT_FALSE(map.has(1));
	EXPECT_EQ(map.getptr(1), nullptr);
	EXPECT_EQ(map.get_capacity(), 16u);
	for (int i = 0; i < 12; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(map.get_capacity(), 16u);
	map.insert(12, 12);
	EXPECT_EQ(map.get_capacity(), 32u);
	for (int i = 0; i < 13; i++) {
		EXPECT_EQ(*map.getptr(i), i);
	}
}

TEST(AHashMap, ReserveSizesTheFirstTable) {
	struct Case {
		uint32_t reserve;
		uint32_t slots;
		uint32_t room; // entries before the first growth
	};
	const Case cases[] = { { 5, 8, 6 }, { 100, 128, 96 }, { 1, 4, 3 }, { 16, 16, 12 } };
	for (const Case &c : cases) {
		AHashMap<int, int> map;
		map.reserve(c.reserve);
		for (uint32_t i = 0; i < c.room; i++) {
			map.insert(int(i), 0);
		}
		EXPECT_EQ(map.get_capacity(), c.slots) << c.reserve;
		map.insert(-1, 0);
		EXPECT_EQ(map.get_capacity(), c.slots * 2) << c.reserve;
	}
}

TEST(AHashMap, EraseMovesLastEntry) {
	AHashMap<int, std::string> map;
	map.insert(1, "a");
	map.insert(2, "b");
	map.insert(3, "c");
	map.insert(4, "d");
	EXPECT_TRUE(map.erase(4)); // last: nothing moves
	EXPECT_TRUE(map.erase(1));
	std::vector<int> keys;
	for (const auto &kv : map) {
		keys.push_back(kv.key);
	}
	EXPECT_EQ(keys, (std::vector<int>{ 3, 2 }));
	EXPECT_EQ(map[3], "c");
	EXPECT_EQ(map.get_by_index(0).value, "c");
	EXPECT_FALSE(map.erase(1));
}

TEST(AHashMap, GetByIndexReturnsLastAppended) {
	AHashMap<int, int> map;
	for (int i = 0; i < 20; i++) {
		map[i * 11] = i;
	}
	EXPECT_EQ(map.get_by_index(map.size() - 1).key, 19 * 11);
	EXPECT_DEATH(map.get_by_index(map.size()), "FATAL: Index p_index = 20 is out of bounds \\(num_elements = 20\\)\\.");
}

TEST(AHashMap, CollidingKeysAndRandomOperations) {
	AHashMap<int, int, ZeroHasher> colliding;
	for (int i = 0; i < 30; i++) {
		colliding[i] = i;
	}
	for (int i = 0; i < 30; i += 2) {
		colliding.erase(i);
	}
	for (int i = 0; i < 30; i++) {
		EXPECT_EQ(colliding.has(i), i % 2 == 1);
	}

	std::mt19937 rng(5);
	AHashMap<uint32_t, uint32_t> map;
	std::map<uint32_t, uint32_t> reference;
	for (int i = 0; i < 20000; i++) {
		const uint32_t key = rng() % 2500;
		if (rng() % 3 == 0) {
			EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
		} else {
			map.insert(key, uint32_t(i));
			reference[key] = uint32_t(i);
		}
	}
	ASSERT_EQ(map.size(), reference.size());
	for (const auto &[k, v] : reference) {
		ASSERT_TRUE(map.has(k));
		EXPECT_EQ(map[k], v);
	}
}

TEST(AHashMap, CopyClearAndInsertOrder) {
	AHashMap<std::string, int, TextHasher> map;
	const char *names[] = { "x", "y", "z", "w" };
	for (int i = 0; i < 4; i++) {
		map[names[i]] = i;
	}
	map.insert("y", 10); // assigned in place
	AHashMap<std::string, int, TextHasher> copy(map);
	std::vector<std::string> keys;
	for (const auto &kv : copy) {
		keys.push_back(kv.key);
	}
	EXPECT_EQ(keys, (std::vector<std::string>{ "x", "y", "z", "w" }));
	EXPECT_EQ(copy["y"], 10);
	map.clear();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_FALSE(map.has("x"));
	EXPECT_EQ(copy.size(), 4u);
}

using AHashMapDeathTest = testing::Test;

TEST_F(AHashMapDeathTest, ConstBracketOnMissingKeyIsFatal) {
	AHashMap<int, int> map;
	map[1] = 1;
	const AHashMap<int, int> &cmap = map;
	EXPECT_DEATH(cmap[2], "FATAL: Condition \"!exists\" is true.");
}

} // namespace
