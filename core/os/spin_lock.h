#pragma once

// A spin lock for very short critical sections (a table slot read, a pool
// pop). The holder must not block or take long: waiters burn a core.

#include "core/typedefs.h"

#include <atomic>

/// One byte taken by a compare-and-swap from 0 to 1 and released by storing
/// 0. While it is taken, waiters spin with a processor pause, reading only,
/// until it reads 0 and then retry. Not recursive.
class SpinLock {
	mutable std::atomic<uint8_t> locked{ 0 };

public:
	/// Spins until the calling thread holds the lock.
	_FORCE_INLINE_ void lock() const {
		for (;;) {
			uint8_t expected = 0;
			if (likely(locked.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))) {
				return;
			}
			while (locked.load(std::memory_order_relaxed) != 0) {
#if defined(__x86_64__) || defined(__i386__)
				__builtin_ia32_pause();
#endif
			}
		}
	}
	/// Takes the lock when it is free; never spins.
	_FORCE_INLINE_ bool try_lock() const {
		uint8_t expected = 0;
		return locked.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
	}
	/// Releases the lock (the caller must hold it).
	_FORCE_INLINE_ void unlock() const { locked.store(0, std::memory_order_release); }
};

/// Holds a `SpinLock` for one scope.
class SpinLockGuard {
	const SpinLock &spin_lock;

public:
	explicit SpinLockGuard(const SpinLock &p_lock) :
			spin_lock(p_lock) { spin_lock.lock(); }
	~SpinLockGuard() { spin_lock.unlock(); }
	SpinLockGuard(const SpinLockGuard &) = delete;
	SpinLockGuard &operator=(const SpinLockGuard &) = delete;
};
