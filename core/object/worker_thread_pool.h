#pragma once

// The engine's shared pool of worker threads.
//
// Work comes in two shapes: single tasks (one call) and group tasks (one
// function run over the element indices 0..n-1 by several pool tasks that
// take indices one at a time). Every task and group gets a number from one
// counter, so a task never shares its number with a group.
//
// Runnable work sits in one shared queue and in per-poster rings: a
// high-priority single task posted while the pool runs normally goes into a
// ring owned by the posting thread (each pool thread has one, and a few
// other posting threads get one each), so a stream of tiny tasks from one
// poster does not fight the threads taking them for one lock. Every other
// posting goes through the shared queue. Threads looking for work take from
// the rings and the shared queue, each in posting order. Low-priority work is
// admitted to that queue only while fewer than a cap of low-priority tasks
// are running; the rest waits in a second queue and is promoted as admitted
// low-priority tasks finish, so long background jobs never take every
// thread.
//
// A pool thread that waits (for a task, for a group, or in a yield) does
// not idle: it runs other queued tasks meanwhile, so tasks may wait on
// tasks without starving the pool. A pool thread may wait only for tasks
// created after the task it runs (older ones get ERR_BUSY), which rules out
// wait cycles.
//
// Locking is split so that posting and running many tiny tasks does not
// serialise on one lock:
// - the shared runnable queue has a short lock of its own; a ring needs no
//   lock (its owner alone adds, takers race on one counter);
// - task numbers and single-task records live in shards, each with its own
//   short lock (a task's shard follows from its number); a task that
//   finishes while nobody waits for it hands its record back through a
//   lock-free list of its shard, so the running threads do not touch the
//   lock, number table and allocator the posting thread is using;
// - the pool mutex guards the rest: sleeping threads and their wake-ups,
//   the low-priority queue and cap, groups, yields and the shut-down stage.
// High-priority tasks are posted and run without the pool mutex while no
// thread sleeps. A few idle threads spin briefly on the queue before they
// sleep (the others sleep at once), and a poster wakes a sleeping thread
// only when the spinning threads cannot take the queued work at once.
// Element hand-out inside a group takes no lock.

#include "core/error/error_list.h"
#include "core/object/object.h"
#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/paged_allocator.h"
#include "core/variant/callable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

/// The shared worker pool (an `Object` so scripts can post work). One
/// instance is the engine's singleton (the first one made); further
/// instances are independent pools. Every method may be called from any
/// thread, including from inside tasks, unless noted.
class WorkerThreadPool : public Object {
	ORMCLASS(WorkerThreadPool, Object);

public:
	/// Number of a single task; from the counter shared with groups.
	typedef int64_t TaskID;
	/// Number of a group task; from the counter shared with tasks.
	typedef int64_t GroupID;
	/// No task (and no group).
	static constexpr TaskID INVALID_TASK_ID = -1;
	/// Zone number meaning "no unlock-allowance slot was free".
	static constexpr uint32_t INVALID_UNLOCK_ZONE = UINT32_MAX;

	/// Shut-down progress; only moves forward.
	enum PoolStage : int32_t {
		STAGE_RUNNING = 0,
		/// Threads report in once idle with both queues empty.
		STAGE_LANGUAGES_DRAINING = 1,
		/// Threads leave the script languages; posting waits.
		STAGE_LANGUAGES_EXITING = 2,
		/// Threads end.
		STAGE_EXITING = 3,
	};

	/// Base of the typed bindings posted with a member function. The pool
	/// owns it once posted and deletes it when the work is done.
	class BaseTemplateUserdata {
	public:
		/// Runs a single task.
		virtual void run() {}
		/// Runs one element of a group task.
		virtual void run_indexed(uint32_t p_index) {}
		virtual ~BaseTemplateUserdata() = default;
	};

	/// Calls `(instance->*method)(userdata)` as a single task.
	template <class C, class M, class U>
	class TaskUserData final : public BaseTemplateUserdata {
	public:
		C *instance;
		M method;
		U userdata;
		TaskUserData(C *p_instance, M p_method, const U &p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run() override { (instance->*method)(userdata); }
	};

	/// Calls `(instance->*method)(index, userdata)` per element of a group.
	template <class C, class M, class U>
	class GroupUserData final : public BaseTemplateUserdata {
	public:
		C *instance;
		M method;
		U userdata;
		GroupUserData(C *p_instance, M p_method, const U &p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run_indexed(uint32_t p_index) override { (instance->*method)(p_index, userdata); }
	};

	/// A plain single-task function.
	typedef void (*NativeTaskFunc)(void *p_userdata);
	/// A plain group-task function: userdata and element index.
	typedef void (*NativeGroupFunc)(void *p_userdata, uint32_t p_index);

private:
	struct Group;
	struct Task;
	struct PoolThread;
	struct TaskRing;

	/// Element allocator of the id maps: records from a paged pool.
	template <class T, uint32_t PAGE>
	struct PagedElementAllocator {
		PagedAllocator<T, false, PAGE> pages;
		template <class... Args>
		T *new_allocation(Args &&...p_args) { return pages.alloc(static_cast<Args &&>(p_args)...); }
		void delete_allocation(T *p_allocation) { pages.free(p_allocation); }
	};

	/// A first-in first-out list threaded through the tasks themselves.
	struct TaskQueue {
		Task *first = nullptr;
		Task *last = nullptr;
		bool is_empty() const { return first == nullptr; }
		void push_back(Task *p_task);
		Task *pop_front();
	};

	/// The lock of the pool's very short critical sections (a queue push or
	/// pop, a number-map update). It spins briefly, then gives the processor
	/// away between tries, so that on a loaded machine a holder that was
	/// preempted does not keep every waiter burning its whole time slice.
	class ShortLock {
		std::atomic<uint8_t> locked{ 0 };

	public:
		void lock() {
			for (uint32_t tries = 0;; tries++) {
				if (locked.load(std::memory_order_relaxed) == 0 &&
						locked.exchange(1, std::memory_order_acquire) == 0) {
					return;
				}
				if (tries < 64) {
#if defined(__x86_64__) || defined(__i386__)
					__builtin_ia32_pause();
#endif
				} else {
					std::this_thread::yield();
				}
			}
		}
		void unlock() { locked.store(0, std::memory_order_release); }
	};
	typedef std::lock_guard<ShortLock> ShortLockGuard;

	/// Marker in `PoolThread::awaited_task` while the thread sleeps in a yield.
	static Task *const YIELD_WAIT;

	/// Number of task shards (a power of two).
	static constexpr uint32_t TASK_SHARD_SHIFT = 6;
	static constexpr uint32_t TASK_SHARD_COUNT = 1u << TASK_SHARD_SHIFT;
	struct TaskShard;

	/// Records of the tasks that carry out groups (under the pool mutex).
	PagedAllocator<Task, false, 256> group_task_allocator;
	PagedAllocator<Group, false, 256> group_allocator;
	TaskQueue low_priority_queue;
	// The hot shared words each get a cache line of their own, so that
	// spinning on one does not slow the others down.
	char pad_before_queue[64];
	/// Runnable tasks, under `queue_lock`.
	TaskQueue task_queue;
	ShortLock queue_lock;
	char pad_before_queued[64];
	/// Tasks in `task_queue` not yet claimed by a thread: raised after a
	/// push (under `queue_lock`), lowered by a claim before the pop. Checked
	/// (with the rings) against `sleepers` so that no wake-up is missed.
	/// Rings are not counted here: their takers race on the ring itself.
	std::atomic<uint32_t> queued{ 0 };
	char pad_before_sleepers[64];
	/// Threads asleep on their `wake` that nobody has signalled yet.
	std::atomic<uint32_t> sleepers{ 0 };
	char pad_before_spinners[64];
	/// Idle threads watching `queued` before they sleep. Only a few may do
	/// so at once: every thread that spins takes a processor the posting
	/// threads may need, and every one adds to the traffic on `queued`,
	/// while a couple of them already keep up with a stream of tiny tasks.
	std::atomic<uint32_t> spinners{ 0 };
	char pad_after_spinners[64];
	BinaryMutex task_mutex;

	/// Task numbers and single-task records (see `TaskShard`).
	TaskShard *shards = nullptr;

	/// Every ring made so far, owned, in a compact list so that looking for
	/// work visits only rings that exist. A ring is made on a posting
	/// thread's first post and kept for the life of the pool (a pool
	/// thread's ring stays through `finish` and is not reused after a new
	/// `init`). Threads that find no room left post to the shared queue.
	static constexpr uint32_t MAX_RINGS = 64;
	std::atomic<TaskRing *> rings[MAX_RINGS] = {};
	/// List slots handed out so far (may exceed `MAX_RINGS`, and briefly
	/// the slots filled).
	std::atomic<uint32_t> ring_count{ 0 };
	/// At most this many rings go to posting threads that are not pool
	/// threads, so such threads cannot take the pool threads' room.
	static constexpr uint32_t MAX_EXTERNAL_RINGS = 8;
	std::atomic<uint32_t> external_ring_count{ 0 };
	/// Tells this pool apart from an earlier one at the same address in
	/// the threads' ring caches.
	const uint64_t serial;

	/// Thread records; never moved once threads run (room reserved up front).
	PoolThread *threads = nullptr;
	std::atomic<uint32_t> thread_count{ 0 };
	uint32_t thread_capacity = 0;

	/// Written under the pool mutex; read without it on the posting path.
	std::atomic<PoolStage> stage{ STAGE_RUNNING };
	uint32_t stage_counter = 0;
	ConditionVariable control_cond;

	HashMap<GroupID, Group *, HashMapHasherDefault, HashMapComparatorDefault,
			PagedElementAllocator<HashMapElement<GroupID, Group *>, 256>>
			groups;

	uint32_t max_low_priority_threads = 0;
	uint32_t low_priority_threads_used = 0;
	uint32_t notify_index = 0;
	/// Shared by tasks and groups. On a cache line of its own: the posting
	/// thread takes a number per task, and the fields around it are written
	/// by the other threads.
	char pad_before_last_task[64];
	std::atomic<int64_t> last_task{ 1 };
	char pad_after_last_task[64];
	int32_t pump_task_count = 0;

	static inline WorkerThreadPool *singleton = nullptr;

	// Work creation and running.
	TaskShard &_shard_of(TaskID p_id) const;
	void _free_task(Task *p_task); // shard lock held (single tasks) or pool mutex held (group tasks)
	void _release_retired(TaskShard &r_shard); // shard lock held
	void _drop_spare_records(TaskShard &r_shard); // shard lock held
	/// Frees every task and group record still held (task mutex held, no pool thread running).
	void _free_all_records();
	void _start_thread(uint32_t p_index); // mutex held or during init
	void _post_locked(Task **p_tasks, uint32_t p_count, bool p_high_priority, MutexLock<BinaryMutex> &p_lock);
	void _push_runnable(Task **p_tasks, uint32_t p_count);
	TaskRing *_own_ring(PoolThread *p_caller);
	TaskRing *_make_ring();
	Task *_take_from_rings(PoolThread *p_caller);
	bool _has_runnable() const;
	Task *_take_runnable(PoolThread *p_caller, bool p_pump_allowed, bool &r_pump_blocked);
	bool _claim_runnable();
	void _wake_for_new_work(const TaskRing *p_ring);
	void _wake_sleeper(PoolThread *p_current);
	void _signal(PoolThread &r_thread); // mutex held
	void _wake_threads(PoolThread *p_current, uint32_t p_process_count, uint32_t p_promote_count); // mutex held
	bool _promote_low_priority(); // mutex held
	void _run_task(PoolThread *p_thread, Task *p_task); // no lock held
	bool _run_task_body(Task *p_task);
	void _complete_task(Task *p_task); // no lock held
	void _wake_group_waiters(Group *p_group); // mutex held
	void _run_inline(Task *p_task);
	void _finish_group_task(Task *p_task); // mutex held
	void _free_group_if_unused(Group *p_group); // mutex held
	void _wait_and_help(PoolThread *p_thread, Task *p_task, Group *p_group);
	bool _apply_stage_rule(PoolThread *p_thread, MutexLock<BinaryMutex> &p_lock);
	void _set_stage(PoolStage p_stage);
	PoolThread *_caller_thread() const;
	void _unlock_allowed_locks();
	void _relock_allowed_locks();

	static void _worker_main(void *p_thread);

protected:
	static void _bind_methods();

public:
	/// The engine's pool (the first pool made), or null.
	static WorkerThreadPool *get_singleton() { return singleton; }

	/// Starts `p_thread_count` threads (a negative count: one per
	/// processor). The low-priority cap is `p_thread_count ×
	/// p_low_priority_ratio` truncated, kept between 1 and count − 1 but
	/// never below 1. Once per pool.
	void init(int p_thread_count = -1, float p_low_priority_ratio = 0.3f);

	/// The one entry that creates single tasks. Exactly one of the callable,
	/// the native function or the template userdata (owned from here on) is
	/// run. A pump task is a long-lived task that the pool guarantees a
	/// thread of its own.
	TaskID _add_task(const Callable &p_callable, NativeTaskFunc p_func, void *p_userdata,
			BaseTemplateUserdata *p_template_userdata, bool p_high_priority, const String &p_description,
			bool p_pump = false);

	/// Posts a task that calls `p_action` with no arguments.
	TaskID add_task(const Callable &p_action, bool p_high_priority = false, const String &p_description = String());
	/// Posts a task that calls `p_func(p_userdata)`.
	TaskID add_native_task(NativeTaskFunc p_func, void *p_userdata, bool p_high_priority = false,
			const String &p_description = String());
	/// Posts a task that calls `(p_instance->*p_method)(p_userdata)`.
	template <class C, class M, class U>
	TaskID add_template_task(C *p_instance, M p_method, const U &p_userdata, bool p_high_priority = false,
			const String &p_description = String(), bool p_pump = false) {
		return _add_task(Callable(), nullptr, nullptr, memnew((TaskUserData<C, M, U>)(p_instance, p_method, p_userdata)),
				p_high_priority, p_description, p_pump);
	}

	/// Whether the task has finished. Unknown numbers report "Invalid Task ID".
	bool is_task_completed(TaskID p_task_id) const;
	/// Waits for a task (a pool thread runs other tasks meanwhile). OK;
	/// ERR_INVALID_PARAMETER for an unknown number (including one already
	/// waited for); ERR_BUSY, without waiting, when a pool thread waits for
	/// a task not newer than its own.
	Error wait_for_task_completion(TaskID p_task_id);

	/// Lets the task's `yield` return (remembered if it is not running yet).
	void notify_yield_over(TaskID p_task_id);
	/// Gives the calling pool thread to other work until `notify_yield_over`
	/// is called for its task. Only inside a task on a pool thread.
	void yield();

	/// The one entry that creates groups. `p_tasks` < 0: one task per thread;
	/// 0 with elements: one task. Template userdata is owned from here on.
	GroupID _add_group_task(const Callable &p_callable, NativeGroupFunc p_func, void *p_userdata,
			BaseTemplateUserdata *p_template_userdata, int p_elements, int p_tasks, bool p_high_priority,
			const String &p_description);
	/// Posts a group calling `p_action(index)` per element.
	GroupID add_group_task(const Callable &p_action, int p_elements, int p_tasks = -1, bool p_high_priority = false,
			const String &p_description = String());
	/// Posts a group calling `p_func(p_userdata, index)` per element.
	GroupID add_native_group_task(NativeGroupFunc p_func, void *p_userdata, int p_elements, int p_tasks = -1,
			bool p_high_priority = false, const String &p_description = String());
	/// Posts a group calling `(p_instance->*p_method)(index, p_userdata)`.
	template <class C, class M, class U>
	GroupID add_template_group_task(C *p_instance, M p_method, const U &p_userdata, int p_elements, int p_tasks = -1,
			bool p_high_priority = false, const String &p_description = String()) {
		return _add_group_task(Callable(), nullptr, nullptr,
				memnew((GroupUserData<C, M, U>)(p_instance, p_method, p_userdata)), p_elements, p_tasks,
				p_high_priority, p_description);
	}

	/// Whether every element has been processed ("Invalid Group ID" for an
	/// unknown or already waited-for number).
	bool is_group_task_completed(GroupID p_group) const;
	/// Elements processed so far ("Invalid Group ID" and 0 when unknown).
	uint32_t get_group_processed_element_count(GroupID p_group) const;
	/// Waits until every element has been processed, then forgets the
	/// number. Several threads may wait at once; all return once the group
	/// is done. A pool thread runs other tasks meanwhile.
	void wait_for_group_task_completion(GroupID p_group);

	/// Index of the calling thread in this pool, or -1.
	int _current_thread_index() const;
	/// Number of the task the calling pool thread runs; -1 elsewhere, when
	/// it runs none, or in a group's task.
	TaskID get_caller_task_id() const;
	/// Number of the group whose task the calling pool thread runs, or -1.
	GroupID get_caller_group_id() const;

	/// Threads currently waiting for the task (0 for unknown numbers); a
	/// snapshot for diagnostics and tests.
	uint32_t _get_task_waiter_count(TaskID p_task_id) const;

	/// Number of pool threads.
	int get_thread_count() const;
	/// The low-priority cap.
	uint32_t get_max_low_priority_threads() const;
	/// Current stage.
	PoolStage get_stage() const;

	/// Enters `p_lock` (held by the caller) in one of the calling thread's
	/// two unlock-allowance slots: while the zone is open, a wait on the
	/// singleton pool releases the lock during its sleep so that the tasks
	/// run meanwhile can take it. Returns the zone (0 or 1), or
	/// `INVALID_UNLOCK_ZONE` when both slots hold other locks.
	static uint32_t _thread_enter_unlock_allowance_zone(MutexLock<BinaryMutex> &p_lock);
	static uint32_t _thread_enter_unlock_allowance_zone(MutexLock<Mutex> &p_lock);
	/// Closes a zone opened by the calls above; `INVALID_UNLOCK_ZONE` is ignored.
	static void _thread_exit_unlock_allowance_zone(uint32_t p_zone);

	/// Shut-down step 1: every thread reports idle, then leaves the script
	/// languages. Posting then waits until `finish`.
	void release_script_languages();
	/// Shut-down step 2: threads end; records still held are freed; later
	/// tasks run at once on the posting thread.
	void finish();

	WorkerThreadPool();
	~WorkerThreadPool() override;
};
