#pragma once

// The worker pool's internal records: tasks, groups and thread records.
// Only the pool's own source files include this.

#include "core/object/task_number_table.h"
#include "core/object/worker_thread_pool.h"

/// One unit of work. A single task's waiter counts are guarded by the lock of
/// its shard; the atomics are read anywhere; the rest is written before the
/// task is queued and read by the thread that runs it.
struct WorkerThreadPool::Task {
	// The fields used for every task come first, together: the posting
	// thread fills them, the running thread writes a few of them back, and
	// the posting thread reuses the record, so each move of the record
	// between threads costs as few cache lines as possible. The rest is
	// written only when used.

	/// Number; -1 for the tasks that carry out a group.
	TaskID id = INVALID_TASK_ID;
	NativeTaskFunc native_func = nullptr;
	void *native_userdata = nullptr;
	/// Owned; shared by all tasks of a group (the group deletes it then).
	BaseTemplateUserdata *template_userdata = nullptr;
	/// The group this task works for, or null.
	Group *group = nullptr;
	/// Next record in its shard's list of retired (or spare) records.
	Task *retired_next = nullptr;
	/// Index of the pool thread running it; -1 while queued or finished.
	std::atomic<int32_t> running_thread{ -1 };
	/// Set (under the shard lock) when the task has finished.
	std::atomic<bool> completed{ false };
	/// `notify_yield_over` arrived while the task was not running.
	std::atomic<bool> yield_over_pending{ false };
	/// `FINISH_DONE` (set by the thread that ran it) and `FINISH_WAITED`
	/// (set by a waiter, under the shard lock): whichever comes second sees
	/// the other, which decides who releases the record (see
	/// `_complete_task`).
	std::atomic<uint8_t> finish_state{ 0 };
	bool is_pump = false;
	/// Posted without high priority.
	bool low_priority = false;
	/// Pool threads waiting for it (helping meanwhile).
	uint32_t pool_waiters = 0;
	/// Other threads blocked on `done`.
	uint32_t user_waiters = 0;

	/// Called when neither native function nor template userdata is set.
	Callable callable;
	/// For messages only.
	String description;
	NativeGroupFunc native_group_func = nullptr;
	/// Next task in the queue this task sits in.
	Task *queue_next = nullptr;
	/// Posted once per blocked non-pool waiter when the task finishes.
	Semaphore done;
};

/// One shard of the task numbers: the numbers whose low bits select it, with
/// the records of those single tasks. Its lock is short and is taken after
/// the pool mutex when both are held, never the other way round.
struct WorkerThreadPool::TaskShard {
	/// Keeps this shard's lock off the cache line of the previous shard's
	/// map (the pool's allocator does not over-align).
	char pad[64];
	ShortLock lock;
	PagedAllocator<Task, false, 64> allocator;
	/// Known task numbers. A finished task nobody waited for keeps its
	/// number here with a null record (the record is released at once), so
	/// a later wait or query still answers "completed".
	TaskNumberTable<Task> tasks{ TASK_SHARD_SHIFT };
	/// Released records kept constructed and reset (linked through
	/// `retired_next`), so that posting a task reuses one without building
	/// its callable, text and semaphore again; usually still in the posting
	/// thread's cache, too. Returned to `allocator` at shut-down.
	Task *spare = nullptr;
	/// Keeps the retired list, which the running threads write, off the
	/// cache line of the lock and the table, which the posters use.
	char pad_before_retired[64];
	/// Records of tasks that finished while nobody waited, pushed without
	/// the lock by the threads that ran them; whoever next takes the lock
	/// to add a task releases them (`_release_retired`).
	std::atomic<Task *> retired{ nullptr };
};

/// A group task: one function over elements 0..max-1.
struct WorkerThreadPool::Group {
	GroupID id = INVALID_TASK_ID;
	/// Next element index to hand out. Atomic: hand-out takes no lock.
	std::atomic<uint32_t> index{ 0 };
	// The two element counters are written by every thread of the group at
	// once; they live on separate cache lines so they do not slow each
	// other down.
	char pad_index[60];
	/// Elements whose call has returned. Atomic.
	std::atomic<uint32_t> completed_index{ 0 };
	char pad_completed[60];
	/// Element count.
	uint32_t max = 0;
	/// Elements taken from `index` at once (1 for small groups, so
	/// elements spread over the tasks; more for large groups, so the
	/// shared counters are not touched per element).
	uint32_t run_length = 1;
	/// Posted once when the last element has returned; each blocked
	/// non-pool waiter takes it and posts it again for the next one.
	Semaphore done;
	/// Set after `done` is posted. Atomic.
	std::atomic<bool> completed{ false };
	/// Shared template userdata, deleted when the group completes (or at
	/// shut-down if it never does).
	BaseTemplateUserdata *template_userdata = nullptr;
	/// Tasks posted for the group.
	uint32_t tasks_used = 0;
	/// Tasks that have finished (under the mutex).
	uint32_t tasks_finished = 0;
	/// Threads inside `wait_for_group_task_completion` (under the mutex).
	uint32_t waiters = 0;
	/// The number has been erased from the groups map (under the mutex).
	bool forgotten = false;
};

/// A bounded ring of runnable single tasks with one owner: only the owning
/// thread adds (at `bottom`), any thread takes (at `top`, by a compare-and-
/// swap), so adding takes no lock and takers contend only with each other.
/// Taking is first-in first-out. Positions only grow (64 bits never wrap
/// in practice), so a stale compare-and-swap cannot succeed.
struct WorkerThreadPool::TaskRing {
	static constexpr uint64_t CAPACITY = 8192; // a power of two
	char pad_before_top[64];
	/// Next position to take.
	std::atomic<uint64_t> top{ 0 };
	char pad_before_bottom[64];
	/// Next position to fill; written by the owner only.
	std::atomic<uint64_t> bottom{ 0 };
	/// The owner's last look at `top` (never ahead of it), so that adding
	/// reads the takers' cache line only when the ring seems full.
	uint64_t owner_top = 0;
	char pad_before_slots[64];
	std::atomic<Task *> slots[CAPACITY] = {};

	/// Owner only. False when full (the caller queues elsewhere).
	bool push(Task *p_task) {
		const uint64_t b = bottom.load(std::memory_order_relaxed);
		if (b - owner_top >= CAPACITY) {
			owner_top = top.load(std::memory_order_acquire);
			if (b - owner_top >= CAPACITY) {
				return false;
			}
		}
		slots[b & (CAPACITY - 1)].store(p_task, std::memory_order_relaxed);
		bottom.store(b + 1, std::memory_order_release);
		return true;
	}

	/// Any thread; a snapshot.
	bool is_empty() const {
		return top.load(std::memory_order_acquire) >= bottom.load(std::memory_order_acquire);
	}
	/// Any thread; a snapshot of the tasks not yet taken.
	uint64_t size() const {
		const uint64_t t = top.load(std::memory_order_acquire);
		const uint64_t b = bottom.load(std::memory_order_acquire);
		return b > t ? b - t : 0;
	}

	/// Any thread; null when empty. A slot read before a lost race may
	/// already hold a newer task: the failed exchange discards it.
	Task *pop() {
		uint64_t t = top.load(std::memory_order_acquire);
		while (t < bottom.load(std::memory_order_acquire)) {
			Task *task = slots[t & (CAPACITY - 1)].load(std::memory_order_relaxed);
			if (top.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
				return task;
			}
		}
		return nullptr;
	}
};

/// One pool thread. Records never move while threads run. The flags are
/// under the pool mutex unless noted; `current_task` and `runs_pump_task`
/// are written only by the thread itself and read by others only while it
/// sleeps (under the mutex).
struct WorkerThreadPool::PoolThread {
	uint32_t index = 0;
	Thread thread;
	/// Picked to wake and has not yet looked at the queues.
	bool signaled = false;
	/// Asleep on `wake`.
	bool sleeping = false;
	/// A yield of its current task may end. Atomic: set by notifiers
	/// before they take the mutex to signal.
	std::atomic<bool> yield_over{ false };
	/// Counted idle in `STAGE_LANGUAGES_DRAINING`.
	bool languages_idle = false;
	/// Has left the script languages in `STAGE_LANGUAGES_EXITING`.
	bool languages_exited = false;
	/// Its current task is a pump task.
	bool runs_pump_task = false;
	/// Innermost task it runs, or null.
	Task *current_task = nullptr;
	/// Task it sleeps waiting for, `YIELD_WAIT` in a yield, else null.
	Task *awaited_task = nullptr;
	/// Group it sleeps waiting for, else null.
	Group *awaited_group = nullptr;
	/// Sleeps on this with the pool mutex.
	ConditionVariable wake;
	WorkerThreadPool *pool = nullptr;
	/// The ring this thread posts to, made on its first post (null also
	/// when the pool had no room left); owned by the pool's ring list.
	/// Only the thread itself reads it.
	TaskRing *ring = nullptr;
	bool ring_looked_up = false;

	/// Asleep inside a wait or a yield (so it can take other work).
	bool is_waiting() const { return awaited_task != nullptr || awaited_group != nullptr; }
};
