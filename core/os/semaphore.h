#pragma once

// A counting semaphore: a mutex, a condition variable and a 32-bit count.

#include "core/os/condition_variable.h"

#include <cstdint>

/// `post` adds to the count and wakes waiters; `wait` sleeps while the count
/// is 0 and then takes one. Any thread may post or wait.
class Semaphore {
	BinaryMutex mutex;
	ConditionVariable condition;
	mutable uint32_t count = 0;

public:
	/// Adds `p_count` to the count and wakes as many waiters.
	void post(uint32_t p_count = 1) const {
		MutexLock lock(mutex);
		count += p_count;
		if (p_count == 1) {
			condition.notify_one();
		} else {
			condition.notify_all();
		}
	}
	/// Blocks while the count is 0, then decrements it.
	void wait() const {
		MutexLock lock(mutex);
		condition.wait(lock, [this] { return count > 0; });
		count--;
	}
	/// Decrements the count when it is above 0; answers whether it did. Never blocks.
	bool try_wait() const {
		MutexLock lock(mutex);
		if (count == 0) {
			return false;
		}
		count--;
		return true;
	}
	/// Current count (a snapshot; for diagnostics and tests).
	uint32_t get() const {
		MutexLock lock(mutex);
		return count;
	}
};
