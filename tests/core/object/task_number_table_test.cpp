// The worker pool's number table against a reference map, under the pool's
// traffic shape (numbers spaced by a stride, most erased soon after) and
// with numbers it never saw.

#include "core/object/task_number_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>

namespace {

struct Record {
	int64_t id;
};

TEST(TaskNumberTable, MatchesAReferenceMapThroughGrowthAndErasure) {
	constexpr uint32_t SHIFT = 6;
	TaskNumberTable<Record> table(SHIFT);
	std::unordered_map<int64_t, Record *> reference;
	static Record records[4096];
	uint64_t state = 12345;
	const auto next_random = [&state] {
		state = state * 6364136223846793005ull + 1442695040888963407ull;
		return uint32_t(state >> 33);
	};
	int64_t next_id = 5; // one shard's numbers: 5, 69, 133, ...
	for (int step = 0; step < 60000; step++) {
		const uint32_t choice = next_random() % 8;
		if (choice < 4 || reference.empty()) {
			Record *record = (choice == 0) ? nullptr : &records[next_id % 4096];
			table.insert(next_id, record);
			reference[next_id] = record;
			next_id += int64_t(1) << SHIFT;
		} else {
			// Erase a recent number mostly, an old one sometimes, and now
			// and then one that was never added or is already gone.
			const int64_t back = int64_t(next_random() % (choice == 7 ? 4000u : 40u)) + 1;
			const int64_t id = next_id - (back << SHIFT) + (choice == 6 ? 1 : 0);
			EXPECT_EQ(table.erase(id), reference.erase(id) == 1) << id;
		}
		if (step % 97 == 0) {
			ASSERT_EQ(table.size(), reference.size());
			for (const auto &entry : reference) {
				Record **slot = table.getptr(entry.first);
				ASSERT_NE(slot, nullptr) << entry.first;
				EXPECT_EQ(*slot, entry.second);
			}
		}
	}
	// Numbers never handed out, including the ones the table reserves.
	for (const int64_t unknown : { int64_t(0), int64_t(-1), int64_t(-2), int64_t(6), next_id }) {
		EXPECT_EQ(table.getptr(unknown), nullptr) << unknown;
		EXPECT_FALSE(table.erase(unknown)) << unknown;
	}
	uint32_t visited = 0;
	table.for_each_value([&visited](Record *) { visited++; });
	EXPECT_EQ(visited, reference.size());
	table.clear();
	EXPECT_EQ(table.size(), 0u);
	EXPECT_EQ(table.getptr(5), nullptr);
}

} // namespace
