// The slot pool with per-thread caches: exact use counts through refills
// and page growth, slots returned on another thread, and no slot handed out
// twice while many threads take and return slots at once.

#include "core/templates/thread_cached_slot_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

// One record type per pool: the per-thread caches belong to the type.
struct SingleThreadSlot {
	uint64_t payload[3];
};
struct CrossThreadSlot {
	uint64_t payload[6];
};
struct SharedSlot {
	std::atomic<uint64_t> owner;
	uint64_t payload[3];
};

ThreadCachedSlotPool<SingleThreadSlot, 64, 8> single_pool;
ThreadCachedSlotPool<CrossThreadSlot, 128, 16> cross_pool;
ThreadCachedSlotPool<SharedSlot, 256, 16> shared_pool;

TEST(ThreadCachedSlotPool, CountsStayExactThroughRefillsAndNewPages) {
	const uint32_t before = single_pool.get_used_count();
	std::vector<SingleThreadSlot *> taken;
	for (uint32_t i = 0; i < 300; i++) { // several pages of 64
		taken.push_back(single_pool.alloc());
		EXPECT_EQ(single_pool.get_used_count(), before + i + 1);
	}
	EXPECT_EQ(std::set<SingleThreadSlot *>(taken.begin(), taken.end()).size(), taken.size());
	for (uint32_t i = 0; i < taken.size(); i++) {
		single_pool.free(taken[i]);
		EXPECT_EQ(single_pool.get_used_count(), before + 300 - i - 1);
	}
	// A slot just returned is the next one handed out on this thread.
	SingleThreadSlot *again = single_pool.alloc();
	EXPECT_EQ(again, taken.back());
	single_pool.free(again);
	EXPECT_EQ(single_pool.get_used_count(), before);
}

TEST(ThreadCachedSlotPool, SlotsTakenOnOneThreadMayBeReturnedOnAnother) {
	std::vector<CrossThreadSlot *> taken;
	std::thread producer([&taken] {
		for (int i = 0; i < 1000; i++) {
			CrossThreadSlot *slot = cross_pool.alloc();
			slot->payload[0] = uint64_t(i);
			taken.push_back(slot);
		}
	});
	producer.join(); // the producer's cached free slots went back at its exit
	EXPECT_EQ(cross_pool.get_used_count(), 1000u);
	std::thread consumer([&taken] {
		for (CrossThreadSlot *slot : taken) {
			cross_pool.free(slot);
		}
	});
	consumer.join();
	EXPECT_EQ(cross_pool.get_used_count(), 0u);
	// Everything returned elsewhere is available here.
	std::set<CrossThreadSlot *> known(taken.begin(), taken.end());
	std::vector<CrossThreadSlot *> reused;
	for (int i = 0; i < 1000; i++) {
		reused.push_back(cross_pool.alloc());
	}
	size_t from_before = 0;
	for (CrossThreadSlot *slot : reused) {
		from_before += known.count(slot);
	}
	// Eight pages of 128 held the first 1000: apart from their 24 untouched
	// slots, the second round is served by the slots returned elsewhere.
	EXPECT_GE(from_before, 1000u - 24u);
	EXPECT_EQ(std::set<CrossThreadSlot *>(reused.begin(), reused.end()).size(), reused.size());
	for (CrossThreadSlot *slot : reused) {
		cross_pool.free(slot);
	}
	EXPECT_EQ(cross_pool.get_used_count(), 0u);
}

TEST(ThreadCachedSlotPool, NoSlotIsHandedOutTwiceUnderConcurrentUse) {
	constexpr int THREADS = 8;
	constexpr int ROUNDS = 2000;
	constexpr int HELD = 40;
	std::atomic<int> duplicates{ 0 };
	// Each thread keeps a window of slots, marks them as its own, checks the
	// marks before returning them, and passes every eighth slot to the
	// next thread's mailbox to be returned there.
	std::vector<std::vector<SharedSlot *>> mailboxes(THREADS);
	std::vector<std::atomic<bool>> mailbox_busy(THREADS);
	auto worker = [&](int p_index) {
		std::vector<SharedSlot *> held;
		for (int round = 0; round < ROUNDS; round++) {
			SharedSlot *slot = shared_pool.alloc();
			uint64_t expected = 0;
			if (!slot->owner.compare_exchange_strong(expected, uint64_t(p_index + 1))) {
				duplicates++;
			}
			held.push_back(slot);
			if (int(held.size()) == HELD) {
				for (size_t i = 0; i < held.size(); i++) {
					SharedSlot *s = held[i];
					if (s->owner.load() != uint64_t(p_index + 1)) {
						duplicates++;
					}
					s->owner.store(0);
					if (i % 8 == 0) {
						const int next = (p_index + 1) % THREADS;
						bool idle = false;
						while (!mailbox_busy[next].compare_exchange_weak(idle, true)) {
							idle = false;
						}
						mailboxes[next].push_back(s);
						mailbox_busy[next].store(false);
					} else {
						shared_pool.free(s);
					}
				}
				held.clear();
				bool idle = false;
				while (!mailbox_busy[p_index].compare_exchange_weak(idle, true)) {
					idle = false;
				}
				std::vector<SharedSlot *> mail;
				mail.swap(mailboxes[p_index]);
				mailbox_busy[p_index].store(false);
				for (SharedSlot *s : mail) {
					shared_pool.free(s);
				}
			}
		}
		for (SharedSlot *s : held) {
			s->owner.store(0);
			shared_pool.free(s);
		}
	};
	std::vector<std::thread> threads;
	for (int i = 0; i < THREADS; i++) {
		threads.emplace_back(worker, i);
	}
	for (std::thread &t : threads) {
		t.join();
	}
	for (std::vector<SharedSlot *> &mail : mailboxes) {
		for (SharedSlot *s : mail) {
			shared_pool.free(s);
		}
	}
	EXPECT_EQ(duplicates.load(), 0);
	EXPECT_EQ(shared_pool.get_used_count(), 0u);
}

} // namespace
