#pragma once

// A readers-writer lock: many readers at once, or one writer alone.

#include "core/typedefs.h"

#include <pthread.h>

/// Readers share the lock; a writer excludes readers and other writers.
/// Not recursive and not upgradable: a thread holding the read lock must not
/// ask for the write lock (that is a deadlock, which stops the program).
class RWLock {
	mutable pthread_rwlock_t rwlock;

public:
	RWLock();
	~RWLock();
	RWLock(const RWLock &) = delete;
	RWLock &operator=(const RWLock &) = delete;

	/// Takes a shared hold; a refusal because too many readers hold the lock
	/// is retried at once, a refusal for deadlock is fatal.
	void read_lock() const;
	/// Releases a shared hold.
	void read_unlock() const;
	/// Takes a shared hold when no writer holds the lock; never blocks.
	bool read_try_lock() const;

	/// Takes the exclusive hold; a refusal for deadlock is fatal.
	void write_lock();
	/// Releases the exclusive hold.
	void write_unlock();
	/// Takes the exclusive hold when the lock is free; never blocks.
	bool write_try_lock();
};

/// Holds the read lock of an `RWLock` for one scope.
class RWLockRead {
	const RWLock &lock;

public:
	explicit RWLockRead(const RWLock &p_lock) :
			lock(p_lock) { lock.read_lock(); }
	~RWLockRead() { lock.read_unlock(); }
	RWLockRead(const RWLockRead &) = delete;
	RWLockRead &operator=(const RWLockRead &) = delete;
};

/// Holds the write lock of an `RWLock` for one scope.
class RWLockWrite {
	RWLock &lock;

public:
	explicit RWLockWrite(RWLock &p_lock) :
			lock(p_lock) { lock.write_lock(); }
	~RWLockWrite() { lock.write_unlock(); }
	RWLockWrite(const RWLockWrite &) = delete;
	RWLockWrite &operator=(const RWLockWrite &) = delete;
};
