#include "core/os/rw_lock.h"

#include "core/error/error_macros.h"

#include <cerrno>

RWLock::RWLock() {
	const int err = pthread_rwlock_init(&rwlock, nullptr);
	CRASH_COND_MSG(err != 0, "Failed to create a read-write lock.");
}

RWLock::~RWLock() {
	pthread_rwlock_destroy(&rwlock);
}

void RWLock::read_lock() const {
	for (;;) {
		const int err = pthread_rwlock_rdlock(&rwlock);
		if (likely(err == 0)) {
			return;
		}
		// Too many readers at this instant: a reader leaves soon, ask again.
		if (err == EAGAIN) {
			continue;
		}
		CRASH_COND_MSG(err == EDEADLK, "Read lock refused: the calling thread already holds the write lock.");
		CRASH_COND_MSG(err != 0, "Failed to take a read lock.");
	}
}

void RWLock::read_unlock() const {
	pthread_rwlock_unlock(&rwlock);
}

bool RWLock::read_try_lock() const {
	return pthread_rwlock_tryrdlock(&rwlock) == 0;
}

void RWLock::write_lock() {
	const int err = pthread_rwlock_wrlock(&rwlock);
	CRASH_COND_MSG(err == EDEADLK, "Write lock refused: the calling thread already holds this lock.");
	CRASH_COND_MSG(err != 0, "Failed to take a write lock.");
}

void RWLock::write_unlock() {
	pthread_rwlock_unlock(&rwlock);
}

bool RWLock::write_try_lock() {
	return pthread_rwlock_trywrlock(&rwlock) == 0;
}
