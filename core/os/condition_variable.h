#pragma once

// A condition variable paired with a `BinaryMutex` held through a `MutexLock`.

#include "core/os/mutex.h"

#include <condition_variable>

/// Lets threads sleep until another thread signals a change of shared state.
/// Always wait in a loop that re-tests the state: wake-ups may be spurious.
class ConditionVariable {
	mutable std::condition_variable condition;

public:
	/// Releases the lock's mutex, sleeps until notified, then takes it again.
	_FORCE_INLINE_ void wait(const MutexLock<BinaryMutex> &p_lock) const {
		condition.wait(const_cast<MutexLock<BinaryMutex> &>(p_lock).lock);
	}
	/// Waits until `p_ready()` answers true (tested with the mutex held).
	template <typename Predicate>
	_FORCE_INLINE_ void wait(const MutexLock<BinaryMutex> &p_lock, Predicate p_ready) const {
		condition.wait(const_cast<MutexLock<BinaryMutex> &>(p_lock).lock, p_ready);
	}
	/// Wakes one sleeping waiter, if any.
	_FORCE_INLINE_ void notify_one() const { condition.notify_one(); }
	/// Wakes every sleeping waiter.
	_FORCE_INLINE_ void notify_all() const { condition.notify_all(); }
};
