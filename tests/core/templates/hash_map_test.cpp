#include "core/templates/hash_map.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

/// Hashes every key to 0 (stored as 1): all keys share one home slot.
struct ZeroHasher {
	static uint32_t hash(int) { return 0; }
};

/// Hashes to the key itself, so home slots are predictable.
struct IdentityHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key); }
};

template <typename M>
std::vector<int> keys_of(const M &p_map) {
	std::vector<int> keys;
	for (const auto &kv : p_map) {
		keys.push_back(kv.key);
	}
	return keys;
}

TEST(HashMap, NewMapIsEmptyAndAnswersLookups) {
	HashMap<int, int> map;
	EXPECT_EQ(map.size(), 0u);
	EXPECT_TRUE(map.is_empty());
	EXPECT_FALSE(map.has(3));
	EXPECT_EQ(map.getptr(3), nullptr);
	EXPECT_FALSE(map.erase(3));
	EXPECT_EQ(map.begin(), map.end());
	EXPECT_EQ(map.get_capacity(), 23u);
}

TEST(HashMap, GrowsBeforePassingThreeQuarters) {
	// (count at which the table grows, capacity after it).
	struct Step {
		uint32_t key_count;
		uint32_t capacity;
	};
	const Step steps[] = { { 17, 23 }, { 18, 47 }, { 35, 47 }, { 36, 97 }, { 72, 97 }, { 73, 193 }, { 144, 193 }, { 145, 389 } };
	HashMap<int, int> map;
	int inserted = 0;
	for (const Step &s : steps) {
		while (inserted < int(s.key_count)) {
			map.insert(inserted, inserted * 2);
			inserted++;
		}
		EXPECT_EQ(map.get_capacity(), s.capacity) << "after " << s.key_count << " keys";
	}
	for (int i = 0; i < inserted; i++) {
		ASSERT_NE(map.getptr(i), nullptr);
		EXPECT_EQ(*map.getptr(i), i * 2);
	}
}

TEST(HashMap, SmallInitialCapacityGrowsToTheMinimumIndex) {
	// A map sized for 5 slots grows on its 4th key (4 > 3.75) straight to 23 slots, not 13.
	HashMap<int, int> map(5);
	EXPECT_EQ(map.get_capacity(), 5u);
	for (int i = 0; i < 3; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(map.get_capacity(), 5u);
	map.insert(3, 3);
	EXPECT_EQ(map.get_capacity(), 23u);
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(map.has(i));
	}
	HashSet<int> set(5);
	for (int i = 0; i < 4; i++) {
		set.insert(i);
	}
	EXPECT_EQ(set.get_capacity(), 23u);
}

TEST(HashMap, HashZeroIsStoredAsOneAndFound) {
	HashMap<int, int, ZeroHasher> map;
	for (int i = 0; i < 10; i++) {
		map[i] = i + 100;
	}
	for (int i = 0; i < 10; i++) {
		ASSERT_TRUE(map.has(i));
		EXPECT_EQ(map.get(i), i + 100);
	}
	EXPECT_FALSE(map.has(10));
	EXPECT_TRUE(map.erase(4));
	EXPECT_FALSE(map.has(4));
	for (int i = 0; i < 10; i++) {
		EXPECT_EQ(map.has(i), i != 4);
	}
}

TEST(HashMap, InsertExistingKeyKeepsPositionAndSize) {
	HashMap<int, int> map;
	map.insert(1, 10);
	map.insert(2, 20);
	map.insert(3, 30);
	auto it = map.insert(2, 99);
	EXPECT_EQ(it->value, 99);
	EXPECT_EQ(map.size(), 3u);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_EQ(map[2], 99);
}

TEST(HashMap, InsertMovedTakesNewEntriesAndOnlyTheValueOfAnExistingKey) {
	HashMap<String, String> map;
	for (int i = 0; i < 40; i++) { // Past two growths.
		String key = String("key") + String::num_int64(i);
		String value = String("value") + String::num_int64(i);
		const auto entry = map.insert_moved(std::move(key), std::move(value));
		ASSERT_NE(entry, map.end());
		EXPECT_EQ(entry->key, String("key") + String::num_int64(i));
		EXPECT_TRUE(key.is_empty()); // Taken, not copied.
	}
	String existing("key3");
	String replacement("new");
	map.insert_moved(std::move(existing), std::move(replacement));
	EXPECT_EQ(map.size(), 40u);
	EXPECT_EQ(map[String("key3")], String("new"));
	EXPECT_EQ(existing, String("key3")); // The stored key stays; the caller's is untouched.
	int index = 0;
	for (const auto &kv : map) {
		EXPECT_EQ(kv.key, String("key") + String::num_int64(index++));
	}
}

TEST(HashMap, BracketOperatorInsertsDefault) {
	HashMap<int, int> map;
	EXPECT_EQ(map[5], 0);
	EXPECT_EQ(map.size(), 1u);
	EXPECT_TRUE(map.has(5));
}

TEST(HashMap, EraseOnlyEntryClearsListEndsKeepsCapacity) {
	HashMap<int, int> map;
	map.insert(1, 1);
	EXPECT_TRUE(map.erase(1));
	EXPECT_EQ(map.begin(), map.end());
	EXPECT_EQ(map.last(), map.end());
	EXPECT_EQ(map.get_capacity(), 23u);
	map.insert(2, 2);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 2 }));
}

TEST(HashMap, EraseInsideDisplacedRunShiftsBack) {
	// Keys 0, 23, 46, 69 share home slot 0 of the 23-slot table, 1 and 24 home 1.
	HashMap<int, int, IdentityHasher> map;
	const int keys[] = { 0, 23, 1, 46, 24, 69, 2 };
	for (int k : keys) {
		map.insert(k, k);
	}
	EXPECT_TRUE(map.erase(23));
	EXPECT_TRUE(map.erase(1));
	for (int k : keys) {
		EXPECT_EQ(map.has(k), k != 23 && k != 1) << k;
	}
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 0, 46, 24, 69, 2 }));
}

TEST(HashMap, IterationFollowsInsertionOrderAfterMixedOperations) {
	std::mt19937 rng(1234);
	HashMap<int, int> map;
	std::vector<int> order; // expected keys, in insertion order
	for (int step = 0; step < 5000; step++) {
		const int key = int(rng() % 700);
		const int action = int(rng() % 3);
		const bool present = std::find(order.begin(), order.end(), key) != order.end();
		if (action < 2) {
			map.insert(key, step);
			if (!present) {
				order.push_back(key);
			}
		} else {
			EXPECT_EQ(map.erase(key), present);
			if (present) {
				order.erase(std::find(order.begin(), order.end(), key));
			}
		}
	}
	EXPECT_EQ(map.size(), order.size());
	EXPECT_EQ(keys_of(map), order);
	for (int k : order) {
		EXPECT_TRUE(map.has(k));
	}
	// Backwards from the tail as well.
	std::vector<int> backwards;
	for (auto it = map.last(); it; --it) {
		backwards.push_back(it->key);
	}
	std::reverse(backwards.begin(), backwards.end());
	EXPECT_EQ(backwards, order);
}

TEST(HashMap, EraseWhileIteratingWithSavedNext) {
	HashMap<int, int> map;
	for (int i = 0; i < 50; i++) {
		map.insert(i, i);
	}
	for (auto it = map.begin(); it;) {
		auto current = it;
		++it;
		if (current->key % 2 == 0) {
			map.remove(current);
		}
	}
	EXPECT_EQ(map.size(), 25u);
	int expected = 1;
	for (const auto &kv : map) {
		EXPECT_EQ(kv.key, expected);
		expected += 2;
	}
}

TEST(HashMap, ValuesDoNotMoveWhileTheTableGrows) {
	HashMap<int, int> map;
	map.insert(0, 42);
	int *value = map.getptr(0);
	for (int i = 1; i < 1000; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(value, map.getptr(0));
	EXPECT_EQ(*value, 42);
}

TEST(HashMap, ReplaceKey) {
	HashMap<int, int> map;
	map.insert(1, 10);
	map.insert(2, 20);
	map.insert(3, 30);
	int *value = map.getptr(2);
	EXPECT_TRUE(map.replace_key(2, 7));
	EXPECT_FALSE(map.has(2));
	EXPECT_EQ(map.getptr(7), value);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 1, 7, 3 }));

	ErrorCapture capture;
	EXPECT_FALSE(map.replace_key(1, 3));
	EXPECT_TRUE(capture.has("Condition \"_lookup_pos_unchecked(p_new_key, new_hash, pos)\" is true. Returning: false"));
	EXPECT_EQ(map[1], 10);
	EXPECT_EQ(map[3], 30);
	EXPECT_FALSE(map.replace_key(99, 100));
	EXPECT_TRUE(capture.has("Condition \"!_lookup_pos(p_old_key, pos)\" is true. Returning: false"));
	HashMap<int, int> empty;
	EXPECT_FALSE(empty.replace_key(1, 2));
	EXPECT_TRUE(capture.has("Condition \"elements == nullptr || num_elements == 0\" is true. Returning: false"));
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 1, 7, 3 }));
}

TEST(HashMap, ReserveBeforeFirstInsertionRecordsCapacity) {
	HashMap<int, int> map;
	map.reserve(100);
	EXPECT_EQ(map.get_capacity(), 193u);
	map.insert(1, 1);
	EXPECT_EQ(map.get_capacity(), 193u);
	map.reserve(10); // never shrinks
	EXPECT_EQ(map.get_capacity(), 193u);
	for (int i = 0; i < 100; i++) {
		map.insert(i, i);
	}
	map.reserve(1000);
	EXPECT_EQ(map.get_capacity(), 1543u);
	for (int i = 0; i < 100; i++) {
		EXPECT_TRUE(map.has(i));
	}
}

TEST(HashMap, ReserveBeyondTheLadderIsRefused) {
	HashMap<int, int> map;
	ErrorCapture capture;
	map.reserve(2000000000u);
	EXPECT_TRUE(capture.has("Condition \"new_index + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true."));
	EXPECT_EQ(map.get_capacity(), 23u);
}

TEST(HashMap, ReserveBelowSizeWarnsOnlyWhenVerbose) {
	HashMap<int, int> map;
	for (int i = 0; i < 10; i++) {
		map.insert(i, i);
	}
	const char *warning = "reserve() called with a capacity smaller than the current size. This is likely a mistake.";
	const bool was_verbose = is_verbose_output();
	set_verbose_output(false);
	{
		ErrorCapture capture;
		map.reserve(3);
		EXPECT_FALSE(capture.has(warning));
	}
	set_verbose_output(true);
	{
		ErrorCapture capture;
		map.reserve(3);
		EXPECT_TRUE(capture.has(warning));
	}
	set_verbose_output(was_verbose);
	EXPECT_EQ(map.size(), 10u);
}

TEST(HashMap, CopyKeepsOrderClearKeepsCapacity) {
	HashMap<int, int> map;
	for (int i = 999; i >= 0; i--) {
		map.insert(i * 7, i);
	}
	EXPECT_EQ(map.get_capacity(), 1543u);
	HashMap<int, int> copy(map);
	EXPECT_EQ(keys_of(copy), keys_of(map));
	EXPECT_TRUE(copy == map);
	HashMap<int, int> assigned;
	assigned.insert(-1, -1);
	assigned = map;
	EXPECT_EQ(keys_of(assigned), keys_of(map));
	EXPECT_FALSE(assigned.has(-1));

	map.clear();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.get_capacity(), 1543u);
	EXPECT_EQ(copy.size(), 1000u);
	HashMap<int, int> moved(std::move(copy));
	EXPECT_EQ(moved.size(), 1000u);
	EXPECT_EQ(copy.size(), 0u);
}

TEST(HashMap, CopyOfMapOfMaps) {
	HashMap<int, HashMap<int, int>> outer;
	outer[1][2] = 3;
	HashMap<int, HashMap<int, int>> copy = outer;
	outer[1][2] = 4;
	EXPECT_EQ(copy[1][2], 3);
}

TEST(HashMap, FloatKeysNanAndSignedZero) {
	HashMap<double, int> map;
	map[std::nan("")] = 1;
	map[0.0] = 2;
	EXPECT_EQ(map[std::nan("1")], 1);
	EXPECT_EQ(map[-0.0], 2);
	EXPECT_EQ(map.size(), 2u);
}

TEST(HashMap, RandomAgainstStdMap) {
	std::mt19937 rng(99);
	HashMap<uint32_t, uint32_t> map;
	std::map<uint32_t, uint32_t> reference;
	for (int i = 0; i < 20000; i++) {
		const uint32_t key = rng() % 3000;
		if (rng() % 4 == 0) {
			EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
		} else {
			map[key] = uint32_t(i);
			reference[key] = uint32_t(i);
		}
	}
	ASSERT_EQ(map.size(), reference.size());
	for (const auto &[k, v] : reference) {
		ASSERT_NE(map.getptr(k), nullptr);
		EXPECT_EQ(*map.getptr(k), v);
	}
}

TEST(HashMap, StringKeysHashWithDjb2) {
	EXPECT_EQ(HashMapHasherDefault::hash(String()), 5381u);
	EXPECT_EQ(HashMapHasherDefault::hash(String("ab")), (5381u * 33 + 'a') * 33 + 'b');
	EXPECT_EQ(HashMapHasherDefault::hash(String(U"\u00E9")), HashMapHasherDefault::hash(String("\xE9")));
	HashMap<String, String> map;
	map["one"] = "1";
	map["two"] = "2";
	map[""] = "empty";
	EXPECT_EQ(map["one"], String("1"));
	EXPECT_EQ(map[""], String("empty"));
	EXPECT_TRUE(map.erase("two"));
	EXPECT_FALSE(map.has("two"));
	HashSet<String> set;
	set.insert("a");
	set.insert("b");
	set.insert("a");
	EXPECT_EQ(set.size(), 2u);
	EXPECT_TRUE(set.has("b"));
}

using HashMapDeathTest = testing::Test;

TEST_F(HashMapDeathTest, GetMissingKeyIsFatal) {
	HashMap<int, int> map;
	map.insert(1, 1);
	EXPECT_DEATH(map.get(2), "HashMap key not found.");
	const HashMap<int, int> &cmap = map;
	EXPECT_DEATH(cmap[2], "FATAL: Condition \"!exists\" is true.");
}

} // namespace
