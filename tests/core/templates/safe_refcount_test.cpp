#include "core/templates/safe_refcount.h"

#include "core/os/thread.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeRefCount, CountsUpAndDownAndReportsTheLastRelease) {
	SafeRefCount count;
	count.init();
	EXPECT_EQ(count.get(), 1u);
	EXPECT_TRUE(count.ref());
	EXPECT_EQ(count.refval(), 3u);
	EXPECT_EQ(count.unrefval(), 2u);
	EXPECT_FALSE(count.unref());
	EXPECT_TRUE(count.unref());
	EXPECT_EQ(count.get(), 0u);
}

TEST(SafeRefCount, NeverRevivesACountThatReachedZero) {
	SafeRefCount count;
	count.init();
	EXPECT_TRUE(count.unref());
	EXPECT_FALSE(count.ref());
	EXPECT_EQ(count.refval(), 0u);
	EXPECT_EQ(count.get(), 0u);
}

TEST(SafeRefCount, ReleaseAtZeroIsRefusedAndNeverWraps) {
	SafeRefCount count;
	count.init(0);
	// A stray extra release must not look like a last release again.
	EXPECT_FALSE(count.unref());
	EXPECT_EQ(count.unrefval(), 0u);
	EXPECT_EQ(count.get(), 0u);
}

struct Shared {
	SafeRefCount count;
	SafeNumeric<uint32_t> last_releases;
	SafeNumeric<uint64_t> high_water;
};

void ref_unref_many(void *p_shared) {
	Shared *shared = static_cast<Shared *>(p_shared);
	for (int i = 0; i < 20000; i++) {
		if (shared->count.ref()) {
			shared->high_water.exchange_if_greater(shared->count.get());
			if (shared->count.unref()) {
				shared->last_releases.increment();
			}
		}
	}
}

TEST(SafeRefCount, ConcurrentHoldersNeverDropTheBaseReference) {
	Shared shared;
	shared.count.init();
	Thread threads[4];
	for (Thread &thread : threads) {
		thread.start(ref_unref_many, &shared);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	EXPECT_EQ(shared.count.get(), 1u);
	EXPECT_EQ(shared.last_releases.get(), 0u);
	EXPECT_GE(shared.high_water.get(), 2u);
	EXPECT_TRUE(shared.count.unref());
}

TEST(SafeNumeric, PreAndPostFormsReturnNewAndOldValues) {
	SafeNumeric<int64_t> number(10);
	EXPECT_EQ(number.increment(), 11);
	EXPECT_EQ(number.postincrement(), 11);
	EXPECT_EQ(number.decrement(), 11);
	EXPECT_EQ(number.postdecrement(), 11);
	EXPECT_EQ(number.add(5), 15);
	EXPECT_EQ(number.postadd(5), 15);
	EXPECT_EQ(number.sub(3), 17);
	EXPECT_EQ(number.postsub(7), 17);
	EXPECT_EQ(number.get(), 10);
	EXPECT_EQ(number.exchange_if_greater(4), 10);
	EXPECT_EQ(number.exchange_if_greater(40), 40);
	EXPECT_EQ(number.conditional_increment(), 41);
	number.set(0);
	EXPECT_EQ(number.conditional_increment(), 0);
	EXPECT_EQ(number.get(), 0);
}

TEST(SafeFlag, SetClearAndExchange) {
	SafeFlag flag;
	EXPECT_FALSE(flag.is_set());
	flag.set();
	EXPECT_TRUE(flag.is_set());
	EXPECT_TRUE(flag.exchange(false));
	EXPECT_FALSE(flag.is_set());
	flag.set_to(true);
	EXPECT_TRUE(flag.is_set());
	flag.clear();
	EXPECT_FALSE(flag.is_set());
}

} // namespace
