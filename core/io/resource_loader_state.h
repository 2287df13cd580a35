#pragma once

// Shared state of the resource loader's source files (not a public header).

#include "core/io/resource_loader.h"
#include "core/templates/local_vector.h"

#include <condition_variable>
#include <mutex>

namespace resource_loader_state {

/// The task lock: one process-wide mutex that a thread may take again while
/// it holds it (a per-thread hold count; the mutex is locked on 0 → 1 and
/// unlocked on 1 → 0). Waiting on a task's `wake` releases the mutex itself.
class TaskLock {
public:
	std::mutex mutex;
	static inline thread_local int hold_count = 0;

	void lock();
	void unlock();
	/// Sleeps on `p_wake` until notified; the calling thread holds the lock
	/// (any count) and holds it again on return.
	void wait(std::condition_variable &p_wake);
};

/// Takes the task lock for a scope.
class TaskLockGuard {
	bool held = true;

public:
	TaskLockGuard();
	~TaskLockGuard();
	/// Releases early; the destructor then does nothing.
	void release();
	/// Takes it again after `release`.
	void retake();
};

/// What each thread keeps for its nested loads.
struct ThreadState {
	int32_t load_nesting = 0;
	LocalVector<String> load_path_stack;
	HashMap<int32_t, HashMap<String, Ref<Resource>>> ref_overrides;
	ResourceLoadTask *current_task = nullptr;
};

TaskLock &task_lock();
ThreadState &thread_state();
/// Registered tasks by local path (owned records).
HashMap<String, ResourceLoadTask *> &thread_load_tasks();
/// Tokens of script requests by the path the script gave.
HashMap<String, ResourceLoadToken *> &request_tokens();
/// Set while the shut-down drain runs.
bool &draining();

} // namespace resource_loader_state
