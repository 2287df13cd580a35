// Mutexes, the readers-writer lock, the semaphore, the spin lock and the
// condition variable under real contention. Threads are joined; nothing is
// timed.

#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/os/semaphore.h"
#include "core/os/spin_lock.h"
#include "core/os/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr int THREADS = 4;
constexpr int ROUNDS = 20000;

/// Starts `THREADS` threads on `p_body(p_userdata)` and joins them.
void run_threads(Thread::Callback p_body, void *p_userdata) {
	Thread threads[THREADS];
	for (Thread &thread : threads) {
		thread.start(p_body, p_userdata);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
}

template <typename LockT>
struct GuardedCounter {
	LockT lock;
	int64_t counter = 0;
};

template <typename LockT>
void increment_under_lock(void *p_userdata) {
	GuardedCounter<LockT> *shared = static_cast<GuardedCounter<LockT> *>(p_userdata);
	for (int i = 0; i < ROUNDS; i++) {
		MutexLock lock(shared->lock);
		// Read, then write: a lost update shows when exclusion fails.
		const int64_t value = shared->counter;
		shared->counter = value + 1;
	}
}

TEST(Mutex, ExcludesOtherThreads) {
	GuardedCounter<Mutex> shared;
	run_threads(increment_under_lock<Mutex>, &shared);
	EXPECT_EQ(shared.counter, int64_t(THREADS) * ROUNDS);
}

TEST(BinaryMutex, ExcludesOtherThreads) {
	GuardedCounter<BinaryMutex> shared;
	run_threads(increment_under_lock<BinaryMutex>, &shared);
	EXPECT_EQ(shared.counter, int64_t(THREADS) * ROUNDS);
}

template <typename MutexT>
bool try_lock_from_other_thread(MutexT &p_mutex) {
	struct Attempt {
		MutexT *mutex;
		bool taken = false;
	} attempt{ &p_mutex };
	Thread thread;
	thread.start([](void *p_attempt) {
		Attempt *a = static_cast<Attempt *>(p_attempt);
		a->taken = a->mutex->try_lock();
		if (a->taken) {
			a->mutex->unlock();
		}
	},
			&attempt);
	thread.wait_to_finish();
	return attempt.taken;
}

TEST(Mutex, IsRecursiveAndTryLockRespectsTheHolder) {
	Mutex recursive;
	recursive.lock();
	EXPECT_TRUE(recursive.try_lock());
	recursive.unlock();
	EXPECT_FALSE(try_lock_from_other_thread(recursive));
	recursive.unlock();
	EXPECT_TRUE(try_lock_from_other_thread(recursive));

	BinaryMutex binary;
	binary.lock();
	EXPECT_FALSE(try_lock_from_other_thread(binary));
	binary.unlock();
	EXPECT_TRUE(try_lock_from_other_thread(binary));
}

TEST(MutexLock, TempUnlockLetsAnotherThreadIn) {
	BinaryMutex mutex;
	MutexLock lock(mutex);
	lock.temp_unlock();
	std::atomic<bool> taken{ false };
	struct Context {
		BinaryMutex *mutex;
		std::atomic<bool> *taken;
	} context{ &mutex, &taken };
	Thread thread;
	thread.start([](void *p_context) {
		Context *c = static_cast<Context *>(p_context);
		MutexLock inner(*c->mutex);
		*c->taken = true;
	},
			&context);
	thread.wait_to_finish();
	lock.temp_relock();
	EXPECT_TRUE(taken.load());
	EXPECT_FALSE(try_lock_from_other_thread(mutex));
}

struct SpinShared {
	SpinLock lock;
	int64_t counter = 0;
};

TEST(SpinLock, ExcludesOtherThreads) {
	SpinShared shared;
	run_threads([](void *p_shared) {
		SpinShared *s = static_cast<SpinShared *>(p_shared);
		for (int i = 0; i < ROUNDS; i++) {
			SpinLockGuard guard(s->lock);
			const int64_t value = s->counter;
			s->counter = value + 1;
		}
	},
			&shared);
	EXPECT_EQ(shared.counter, int64_t(THREADS) * ROUNDS);
	EXPECT_TRUE(shared.lock.try_lock());
	EXPECT_FALSE(shared.lock.try_lock());
	shared.lock.unlock();
}

struct RWShared {
	RWLock lock;
	// Writers keep both equal; readers must never see them differ.
	int64_t a = 0;
	int64_t b = 0;
	std::atomic<int> torn_reads{ 0 };
};

void rw_body(void *p_shared) {
	RWShared *shared = static_cast<RWShared *>(p_shared);
	for (int i = 0; i < ROUNDS / 4; i++) {
		if (i % 4 == 0) {
			RWLockWrite write(shared->lock);
			shared->a++;
			shared->b++;
		} else {
			RWLockRead read(shared->lock);
			if (shared->a != shared->b) {
				shared->torn_reads++;
			}
		}
	}
}

TEST(RWLock, WritersExcludeReaders) {
	RWShared shared;
	run_threads(rw_body, &shared);
	EXPECT_EQ(shared.torn_reads.load(), 0);
	EXPECT_EQ(shared.a, int64_t(THREADS) * (ROUNDS / 16));
}

TEST(RWLock, ReadersShareWritersDoNot) {
	RWLock lock;
	lock.read_lock();
	EXPECT_TRUE(lock.read_try_lock());
	EXPECT_FALSE(lock.write_try_lock());
	lock.read_unlock();
	lock.read_unlock();
	EXPECT_TRUE(lock.write_try_lock());
	EXPECT_FALSE(lock.read_try_lock());
	lock.write_unlock();
}

struct PingPong {
	Semaphore items;
	Semaphore done;
	std::atomic<int> consumed{ 0 };
};

TEST(Semaphore, EveryPostReleasesExactlyOneWait) {
	PingPong shared;
	constexpr int PER_THREAD = 1000;
	Thread consumers[THREADS];
	for (Thread &consumer : consumers) {
		consumer.start([](void *p_shared) {
			PingPong *s = static_cast<PingPong *>(p_shared);
			for (int i = 0; i < PER_THREAD; i++) {
				s->items.wait();
				s->consumed++;
			}
			s->done.post();
		},
				&shared);
	}
	for (int i = 0; i < THREADS * PER_THREAD / 2; i++) {
		shared.items.post();
	}
	shared.items.post(THREADS * PER_THREAD / 2);
	for (int i = 0; i < THREADS; i++) {
		shared.done.wait();
	}
	for (Thread &consumer : consumers) {
		consumer.wait_to_finish();
	}
	EXPECT_EQ(shared.consumed.load(), THREADS * PER_THREAD);
	EXPECT_EQ(shared.items.get(), 0u);
	EXPECT_FALSE(shared.items.try_wait());
	shared.items.post();
	EXPECT_TRUE(shared.items.try_wait());
}

struct Mailbox {
	BinaryMutex mutex;
	ConditionVariable changed;
	int value = 0;
};

TEST(ConditionVariable, WaiterSeesTheSignalledState) {
	Mailbox box;
	Thread waiter;
	waiter.start([](void *p_box) {
		Mailbox *b = static_cast<Mailbox *>(p_box);
		MutexLock lock(b->mutex);
		b->changed.wait(lock, [b] { return b->value == 1; });
		b->value = 2;
		b->changed.notify_all();
	},
			&box);
	{
		MutexLock lock(box.mutex);
		box.value = 1;
		box.changed.notify_all();
		box.changed.wait(lock, [&box] { return box.value == 2; });
	}
	waiter.wait_to_finish();
	EXPECT_EQ(box.value, 2);
}

} // namespace
