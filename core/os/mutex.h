#pragma once

// Mutual exclusion for engine code.
//
// `Mutex` is recursive: the thread that holds it may lock it again (each lock
// needs its unlock). `BinaryMutex` is not recursive and is the one to pair
// with a `ConditionVariable`. `MutexLock` holds either for one scope.

#include "core/typedefs.h"

#include <mutex>

class ConditionVariable;

/// A mutex over one standard mutex type. Locking is `const` so that getters of
/// thread-safe objects can lock their own guard.
template <typename StdMutexT>
class MutexImpl {
	friend class ConditionVariable;
	template <typename>
	friend class MutexLock;

	mutable StdMutexT mutex;

public:
	/// The standard mutex type underneath.
	using StdMutex = StdMutexT;

	/// Blocks until the calling thread holds the mutex.
	_FORCE_INLINE_ void lock() const { mutex.lock(); }
	/// Releases one hold of the calling thread.
	_FORCE_INLINE_ void unlock() const { mutex.unlock(); }
	/// Takes the mutex when it is free (or, for `Mutex`, already held by this
	/// thread); answers whether it was taken. Never blocks.
	_FORCE_INLINE_ bool try_lock() const { return mutex.try_lock(); }
};

/// Recursive mutex: the holder may lock it again.
using Mutex = MutexImpl<std::recursive_mutex>;

/// Non-recursive mutex: locking it twice on one thread deadlocks.
using BinaryMutex = MutexImpl<std::mutex>;

/// Holds a mutex from construction to destruction. `temp_unlock` and
/// `temp_relock` let the holder step out of the lock for a while (for example
/// to run a callback that may take the same lock).
template <typename MutexT>
class MutexLock {
	friend class ConditionVariable;

	std::unique_lock<typename MutexT::StdMutex> lock;

public:
	explicit MutexLock(const MutexT &p_mutex) :
			lock(p_mutex.mutex) {}

	MutexLock(const MutexLock &) = delete;
	MutexLock &operator=(const MutexLock &) = delete;

	/// Releases the mutex until `temp_relock`; must currently hold it.
	_FORCE_INLINE_ void temp_unlock() { lock.unlock(); }
	/// Takes the mutex again after `temp_unlock`.
	_FORCE_INLINE_ void temp_relock() { lock.lock(); }
};

template <typename MutexT>
MutexLock(const MutexT &) -> MutexLock<MutexT>;
