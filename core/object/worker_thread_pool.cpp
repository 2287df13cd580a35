#include "core/object/worker_thread_pool.h"

#include "core/error/error_macros.h"
#include "core/object/task_thread_state.h"
#include "core/object/worker_thread_pool_records.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/templates/command_queue_mt.h"
#include "core/variant/variant.h"

#include <unistd.h>

#include <cstdio>

namespace {

/// Bits of `Task::finish_state`.
constexpr uint8_t FINISH_DONE = 1;
constexpr uint8_t FINISH_WAITED = 2;

/// The pool thread record of the calling thread (null on other threads).
thread_local void *tl_pool_thread = nullptr;

/// One unlock-allowance slot: a held scope lock the thread may give up
/// while it sleeps in a wait on the singleton pool.
struct AllowanceSlot {
	void *lock = nullptr;
	void (*unlock)(void *) = nullptr;
	void (*relock)(void *) = nullptr;
	uint32_t count = 0;
};

thread_local AllowanceSlot tl_allowance_slots[2];

/// Source of the pools' serial numbers (0 marks an empty cache entry).
std::atomic<uint64_t> next_pool_serial{ 1 };

/// A posting thread's memory of the rings it owns in the last few pools it
/// posted to (a null ring: that pool had none left to give).
struct RingCacheEntry {
	uint64_t pool_serial = 0;
	void *ring = nullptr;
};
constexpr uint32_t RING_CACHE_SIZE = 4;
thread_local RingCacheEntry tl_ring_cache[RING_CACHE_SIZE];
thread_local uint32_t tl_ring_cache_next = 0;

template <class L>
uint32_t enter_allowance_zone(L &p_lock) {
	AllowanceSlot *slots = tl_allowance_slots;
	const auto fill = [&](AllowanceSlot &r_slot) {
		r_slot.lock = &p_lock;
		r_slot.unlock = [](void *p) { static_cast<L *>(p)->temp_unlock(); };
		r_slot.relock = [](void *p) { static_cast<L *>(p)->temp_relock(); };
		r_slot.count = 1;
	};
	if (slots[0].lock == &p_lock) {
		slots[0].count++;
		return 0;
	}
	if (slots[0].lock == nullptr) {
		fill(slots[0]);
		return 0;
	}
	if (slots[1].lock == &p_lock) {
		slots[1].count++;
		return 1;
	}
	if (slots[1].lock != nullptr) {
		ERR_FAIL_V_MSG(WorkerThreadPool::INVALID_UNLOCK_ZONE, "No more unlockable lock slots available. Engine bug.");
	}
	fill(slots[1]);
	return 1;
}

/// What the command queues call when they get work for their pump task.
void wake_pump_task(int64_t p_task_id) {
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	if (pool != nullptr) {
		pool->notify_yield_over(p_task_id);
	}
}

int default_pool_size() {
	if (OS::get_singleton() != nullptr) {
		return OS::get_singleton()->get_processor_count();
	}
	const long count = sysconf(_SC_NPROCESSORS_ONLN);
	return count > 0 ? int(count) : 1;
}

} // namespace

// Never dereferenced: only compared against.
WorkerThreadPool::Task *const WorkerThreadPool::YIELD_WAIT = reinterpret_cast<WorkerThreadPool::Task *>(uintptr_t(1));

// ---------------------------------------------------------------------------
// Queue

void WorkerThreadPool::TaskQueue::push_back(Task *p_task) {
	p_task->queue_next = nullptr;
	if (last == nullptr) {
		first = p_task;
	} else {
		last->queue_next = p_task;
	}
	last = p_task;
}

WorkerThreadPool::Task *WorkerThreadPool::TaskQueue::pop_front() {
	Task *task = first;
	if (task != nullptr) {
		first = task->queue_next;
		if (first == nullptr) {
			last = nullptr;
		}
		task->queue_next = nullptr;
	}
	return task;
}

// ---------------------------------------------------------------------------
// Start-up and thread records

WorkerThreadPool::WorkerThreadPool() :
		serial(next_pool_serial.fetch_add(1, std::memory_order_relaxed)) {
	shards = memnew_arr(TaskShard, TASK_SHARD_COUNT);
	if (singleton == nullptr) {
		singleton = this;
		CommandQueueMT::set_pump_waker(&wake_pump_task);
	}
}

WorkerThreadPool::~WorkerThreadPool() {
	if (thread_count.load() > 0) {
		finish();
	}
	{
		// Whatever is left after a pool that never started threads.
		MutexLock lock(task_mutex);
		_free_all_records();
	}
	memdelete_arr(shards);
	shards = nullptr;
	for (std::atomic<TaskRing *> &ring : rings) {
		memdelete(ring.exchange(nullptr));
	}
	if (threads != nullptr) {
		memdelete_arr(threads);
		threads = nullptr;
	}
	if (singleton == this) {
		singleton = nullptr;
		CommandQueueMT::set_pump_waker(nullptr);
	}
}

void WorkerThreadPool::init(int p_thread_count, float p_low_priority_ratio) {
	MutexLock lock(task_mutex);
	ERR_FAIL_COND(thread_count > 0);
	stage.store(STAGE_RUNNING);
	if (p_thread_count < 0) {
		p_thread_count = default_pool_size();
	}

	// Low-priority work never takes every thread, but always at least one
	// (a cap of 0 would leave it queued forever).
	const float share = float(p_thread_count) * p_low_priority_ratio;
	if (share < 1.0f) {
		max_low_priority_threads = 1;
	} else {
		const float capped = share < float(p_thread_count - 1) ? share : float(p_thread_count - 1);
		max_low_priority_threads = capped < 1.0f ? 1 : uint32_t(capped);
	}

	{
		char message[128];
		snprintf(message, sizeof(message), "WorkerThreadPool: %d threads, %d max low-priority.", p_thread_count,
				int(max_low_priority_threads));
		print_verbose(String(message));
	}

	// Room for a few pump threads beyond small pools: records must never
	// move once their threads run.
	if (threads != nullptr) {
		memdelete_arr(threads);
	}
	thread_capacity = uint32_t(p_thread_count > 5 ? p_thread_count : 5);
	threads = memnew_arr(PoolThread, thread_capacity);
	for (int i = 0; i < p_thread_count; i++) {
		_start_thread(uint32_t(i));
	}
	thread_count.store(uint32_t(p_thread_count));
}

void WorkerThreadPool::_start_thread(uint32_t p_index) {
	PoolThread &record = threads[p_index];
	record.index = p_index;
	record.pool = this;
	record.thread.start(&WorkerThreadPool::_worker_main, &record);
}

WorkerThreadPool::PoolThread *WorkerThreadPool::_caller_thread() const {
	PoolThread *record = static_cast<PoolThread *>(tl_pool_thread);
	return (record != nullptr && record->pool == this) ? record : nullptr;
}

int WorkerThreadPool::_current_thread_index() const {
	const PoolThread *record = _caller_thread();
	return record != nullptr ? int(record->index) : -1;
}

WorkerThreadPool::TaskShard &WorkerThreadPool::_shard_of(TaskID p_id) const {
	return shards[uint64_t(p_id) & (TASK_SHARD_COUNT - 1)];
}

uint32_t WorkerThreadPool::_get_task_waiter_count(TaskID p_task_id) const {
	TaskShard &shard = _shard_of(p_task_id);
	ShortLockGuard guard(shard.lock);
	Task *const *slot = shard.tasks.getptr(p_task_id);
	if (slot == nullptr || *slot == nullptr) {
		return 0;
	}
	return (*slot)->pool_waiters + (*slot)->user_waiters;
}

int WorkerThreadPool::get_thread_count() const {
	return int(thread_count.load());
}

uint32_t WorkerThreadPool::get_max_low_priority_threads() const {
	MutexLock lock(task_mutex);
	return max_low_priority_threads;
}

WorkerThreadPool::PoolStage WorkerThreadPool::get_stage() const {
	return stage.load();
}

// ---------------------------------------------------------------------------
// Records

void WorkerThreadPool::_free_task(Task *p_task) {
	if (p_task->group != nullptr) {
		group_task_allocator.free(p_task);
		return;
	}
	// Single tasks delete their template userdata after running; one that
	// never ran still owns it.
	if (p_task->template_userdata != nullptr) {
		memdelete(p_task->template_userdata);
		p_task->template_userdata = nullptr;
	}
	TaskShard &shard = _shard_of(p_task->id);
	// Kept for the next post to this shard, reset to the state of a new
	// record. Its semaphore is back at 0: every blocked waiter took the one
	// post meant for it before the last one out released the record.
	if (!p_task->callable.is_null()) {
		p_task->callable = Callable();
	}
	if (!p_task->description.is_empty()) {
		p_task->description = String();
	}
	p_task->id = INVALID_TASK_ID;
	p_task->native_func = nullptr;
	p_task->native_userdata = nullptr;
	p_task->completed.store(false, std::memory_order_relaxed);
	p_task->yield_over_pending.store(false, std::memory_order_relaxed);
	p_task->is_pump = false;
	p_task->low_priority = false;
	p_task->pool_waiters = 0;
	p_task->user_waiters = 0;
	p_task->running_thread.store(-1, std::memory_order_relaxed);
	p_task->finish_state.store(0, std::memory_order_relaxed);
	p_task->retired_next = shard.spare;
	shard.spare = p_task;
}

void WorkerThreadPool::_drop_spare_records(TaskShard &r_shard) {
	while (Task *task = r_shard.spare) {
		r_shard.spare = task->retired_next;
		r_shard.allocator.free(task);
	}
}

void WorkerThreadPool::_release_retired(TaskShard &r_shard) {
	if (r_shard.retired.load(std::memory_order_relaxed) == nullptr) {
		return;
	}
	Task *task = r_shard.retired.exchange(nullptr, std::memory_order_acquire);
	while (task != nullptr) {
		Task *next = task->retired_next;
		// The number stays known as "completed" unless a waiter already
		// took it out.
		Task **slot = r_shard.tasks.getptr(task->id);
		if (slot != nullptr && *slot == task) {
			*slot = nullptr;
		}
		_free_task(task);
		task = next;
	}
}

// ---------------------------------------------------------------------------
// Posting

WorkerThreadPool::TaskID WorkerThreadPool::_add_task(const Callable &p_callable, NativeTaskFunc p_func,
		void *p_userdata, BaseTemplateUserdata *p_template_userdata, bool p_high_priority,
		const String &p_description, bool p_pump) {
	const TaskID id = last_task.fetch_add(1, std::memory_order_relaxed);
	Task *task;
	{
		TaskShard &shard = _shard_of(id);
		ShortLockGuard guard(shard.lock);
		_release_retired(shard);
		task = shard.spare;
		if (task != nullptr) {
			shard.spare = task->retired_next;
			task->retired_next = nullptr;
		} else {
			task = shard.allocator.alloc();
		}
		// Spare and new records alike hold an empty callable and text.
		task->id = id;
		if (!p_callable.is_null()) {
			task->callable = p_callable;
		}
		task->native_func = p_func;
		task->native_userdata = p_userdata;
		task->template_userdata = p_template_userdata;
		if (!p_description.is_empty()) {
			task->description = p_description;
		}
		task->is_pump = p_pump;
		task->low_priority = !p_high_priority;
		shard.tasks.insert(id, task);
	}

	if (p_pump) {
		MutexLock lock(task_mutex);
		pump_task_count++;
		const uint32_t count = thread_count.load();
		if (pump_task_count >= int32_t(count)) {
			char message[320];
			snprintf(message, sizeof(message),
					"A greater number of dedicated threads were requested (%d) than threads available (%d). Please "
					"increase the number of available worker task threads. Recovering this session by spawning "
					"more worker task threads.",
					pump_task_count + 1, int(count));
			print_verbose(String(message));
			CRASH_COND_MSG(count + 1 > thread_capacity, "Reserve trick for worker thread pool failed. Crashing.");
			_start_thread(count);
			thread_count.store(count + 1);
		}
		_post_locked(&task, 1, p_high_priority, lock);
		return id;
	}
	if (thread_count.load(std::memory_order_acquire) == 0) {
		_run_inline(task);
		return id;
	}
	if (!p_high_priority || stage.load(std::memory_order_acquire) != STAGE_RUNNING) {
		// The cap and the shut-down stages are decided under the pool mutex.
		MutexLock lock(task_mutex);
		_post_locked(&task, 1, p_high_priority, lock);
		return id;
	}
	TaskRing *ring = _own_ring(_caller_thread());
	if (ring != nullptr && ring->push(task)) {
		// Pairs with the fence of a thread going to sleep (see
		// `_wake_for_new_work`).
		std::atomic_thread_fence(std::memory_order_seq_cst);
		_wake_for_new_work(ring);
	} else {
		_push_runnable(&task, 1);
		_wake_for_new_work(nullptr);
	}
	return id;
}

WorkerThreadPool::TaskID WorkerThreadPool::add_task(const Callable &p_action, bool p_high_priority,
		const String &p_description) {
	return _add_task(p_action, nullptr, nullptr, nullptr, p_high_priority, p_description, false);
}

WorkerThreadPool::TaskID WorkerThreadPool::add_native_task(NativeTaskFunc p_func, void *p_userdata,
		bool p_high_priority, const String &p_description) {
	return _add_task(Callable(), p_func, p_userdata, nullptr, p_high_priority, p_description, false);
}

void WorkerThreadPool::_push_runnable(Task **p_tasks, uint32_t p_count) {
	ShortLockGuard guard(queue_lock);
	for (uint32_t i = 0; i < p_count; i++) {
		task_queue.push_back(p_tasks[i]);
	}
	// Sequentially consistent against the `sleepers` count (see
	// `_wake_for_new_work` and the sleeping side in `_worker_main`).
	queued.fetch_add(p_count, std::memory_order_seq_cst);
}

WorkerThreadPool::TaskRing *WorkerThreadPool::_make_ring() {
	const uint32_t slot = ring_count.fetch_add(1, std::memory_order_relaxed);
	if (slot >= MAX_RINGS) {
		return nullptr;
	}
	TaskRing *ring = memnew(TaskRing);
	// Published whole: takers load it with acquire.
	rings[slot].store(ring, std::memory_order_release);
	return ring;
}

WorkerThreadPool::TaskRing *WorkerThreadPool::_own_ring(PoolThread *p_caller) {
	if (p_caller != nullptr) {
		if (unlikely(!p_caller->ring_looked_up)) {
			p_caller->ring = _make_ring();
			p_caller->ring_looked_up = true;
		}
		return p_caller->ring;
	}
	for (const RingCacheEntry &entry : tl_ring_cache) {
		if (entry.pool_serial == serial) {
			return static_cast<TaskRing *>(entry.ring);
		}
	}
	// First post of this thread to this pool: take a ring if one is left.
	// The thread stays the ring's only writer for the pool's life.
	TaskRing *ring = nullptr;
	if (external_ring_count.fetch_add(1, std::memory_order_relaxed) < MAX_EXTERNAL_RINGS) {
		ring = _make_ring();
	}
	RingCacheEntry &entry = tl_ring_cache[tl_ring_cache_next];
	tl_ring_cache_next = (tl_ring_cache_next + 1) % RING_CACHE_SIZE;
	entry.pool_serial = serial;
	entry.ring = ring;
	return ring;
}

WorkerThreadPool::Task *WorkerThreadPool::_take_from_rings(PoolThread *p_caller) {
	// Its own ring first (work it posted itself is likely still in its
	// cache), then every ring in the list.
	TaskRing *own = p_caller != nullptr ? p_caller->ring : nullptr;
	if (own != nullptr) {
		if (Task *task = own->pop()) {
			return task;
		}
	}
	uint32_t count = ring_count.load(std::memory_order_acquire);
	if (count > MAX_RINGS) {
		count = MAX_RINGS;
	}
	for (uint32_t i = 0; i < count; i++) {
		TaskRing *ring = rings[i].load(std::memory_order_acquire);
		if (ring != nullptr && ring != own) {
			if (Task *task = ring->pop()) {
				return task;
			}
		}
	}
	return nullptr;
}

bool WorkerThreadPool::_has_runnable() const {
	if (queued.load(std::memory_order_seq_cst) > 0) {
		return true;
	}
	uint32_t count = ring_count.load(std::memory_order_acquire);
	if (count > MAX_RINGS) {
		count = MAX_RINGS;
	}
	for (uint32_t i = 0; i < count; i++) {
		const TaskRing *ring = rings[i].load(std::memory_order_acquire);
		if (ring != nullptr && !ring->is_empty()) {
			return true;
		}
	}
	return false;
}

WorkerThreadPool::Task *WorkerThreadPool::_take_runnable(PoolThread *p_caller, bool p_pump_allowed,
		bool &r_pump_blocked) {
	// Rings first: they never hold pump tasks, and taking from them needs
	// no claim. The shared queue is raced for on its counter, not on its
	// lock: only the winner of a claim takes the lock, and finds a task
	// there (the count is raised only after the push).
	if (Task *task = _take_from_rings(p_caller)) {
		return task;
	}
	if (!_claim_runnable()) {
		return nullptr;
	}
	ShortLockGuard guard(queue_lock);
	Task *front = task_queue.first;
	if (front->is_pump && !p_pump_allowed) {
		// A pump task needs a thread of its own; never stack two. Idle
		// threads check the count only under the pool mutex (held by the
		// callers that pass false) before they sleep, so the claim given
		// back cannot make one miss the task.
		queued.fetch_add(1, std::memory_order_seq_cst);
		r_pump_blocked = true;
		return nullptr;
	}
	return task_queue.pop_front();
}

bool WorkerThreadPool::_claim_runnable() {
	uint32_t available = queued.load(std::memory_order_relaxed);
	while (available > 0) {
		if (queued.compare_exchange_weak(available, available - 1, std::memory_order_acquire,
					std::memory_order_relaxed)) {
			return true;
		}
	}
	return false;
}

void WorkerThreadPool::_wake_for_new_work(const TaskRing *p_ring) {
	// A thread that goes to sleep counts itself in `sleepers` and then looks
	// at the shared count and the rings; the poster queued its task and then
	// reads `sleepers` (both sides with a full fence in between). One of the
	// two sees the other, so work never sits queued while every thread
	// sleeps, and while no thread sleeps the pool mutex is not touched.
	if (sleepers.load(std::memory_order_seq_cst) == 0) {
		return;
	}
	// A spinning thread stops counting itself here only once it has taken a
	// task (the last one to stop then wakes a sleeper if work is left) or
	// to sleep, which it does only after it has seen the queues empty: so
	// while queued work does not outnumber the spinners, they take it and
	// nobody needs waking. More work than spinners wakes a sleeper, so
	// longer tasks still spread over the pool.
	const uint32_t spinning = spinners.load(std::memory_order_seq_cst);
	if (spinning > 0) {
		const uint64_t waiting = p_ring != nullptr ? p_ring->size() : queued.load(std::memory_order_relaxed);
		if (waiting <= spinning) {
			return;
		}
	}
	MutexLock lock(task_mutex);
	_wake_threads(_caller_thread(), 1, 0);
}

void WorkerThreadPool::_wake_sleeper(PoolThread *p_current) {
	if (sleepers.load(std::memory_order_seq_cst) == 0) {
		return;
	}
	MutexLock lock(task_mutex);
	_wake_threads(p_current, 1, 0);
}

void WorkerThreadPool::_post_locked(Task **p_tasks, uint32_t p_count, bool p_high_priority,
		MutexLock<BinaryMutex> &p_lock) {
	// Threads are leaving the script languages: hold new work back until
	// shut-down moves on.
	while (stage.load(std::memory_order_relaxed) == STAGE_LANGUAGES_EXITING) {
		control_cond.wait(p_lock);
	}
	uint32_t to_process = 0;
	uint32_t to_promote = 0;
	Task *local_runnable[16];
	Task **runnable = p_count <= 16 ? local_runnable : memnew_arr(Task *, p_count);
	for (uint32_t i = 0; i < p_count; i++) {
		Task *task = p_tasks[i];
		task->low_priority = !p_high_priority;
		if (p_high_priority || low_priority_threads_used < max_low_priority_threads) {
			runnable[to_process++] = task;
			if (!p_high_priority) {
				low_priority_threads_used++;
			}
		} else {
			low_priority_queue.push_back(task);
			to_promote++;
		}
	}
	_push_runnable(runnable, to_process);
	if (runnable != local_runnable) {
		memdelete_arr(runnable);
	}
	_wake_threads(_caller_thread(), to_process, to_promote);
}

void WorkerThreadPool::_signal(PoolThread &r_thread) {
	if (!r_thread.signaled) {
		r_thread.signaled = true;
		if (r_thread.sleeping) {
			sleepers.fetch_sub(1, std::memory_order_relaxed);
		}
	}
	r_thread.wake.notify_one();
}

void WorkerThreadPool::_wake_threads(PoolThread *p_current, uint32_t p_process_count, uint32_t p_promote_count) {
	const uint32_t n = thread_count.load(std::memory_order_relaxed);
	if (n == 0 || (p_process_count == 0 && p_promote_count == 0)) {
		return;
	}
	// Only sleeping threads need a signal: awake ones look at the queue
	// before they sleep. Idle sleepers first; threads that sleep inside a
	// low-priority task may promote held-back work.
	for (uint32_t visited = 0; visited < n && (p_process_count > 0 || p_promote_count > 0); visited++) {
		PoolThread &thread = threads[notify_index];
		notify_index = (notify_index + 1) % n;
		if (thread.signaled || !thread.sleeping || &thread == p_current) {
			continue;
		}
		if (thread.is_waiting()) {
			if (p_promote_count > 0 && thread.current_task != nullptr && thread.current_task->low_priority) {
				_signal(thread);
				p_promote_count--;
			}
		} else if (p_process_count > 0) {
			_signal(thread);
			p_process_count--;
		}
	}
	// Then threads that sleep inside a wait: they run new work meanwhile.
	for (uint32_t visited = 0; visited < n && p_process_count > 0; visited++) {
		PoolThread &thread = threads[notify_index];
		notify_index = (notify_index + 1) % n;
		if (!thread.signaled && thread.sleeping && thread.is_waiting() && &thread != p_current) {
			_signal(thread);
			p_process_count--;
		}
	}
}

bool WorkerThreadPool::_promote_low_priority() {
	Task *task = low_priority_queue.pop_front();
	if (task == nullptr) {
		return false;
	}
	_push_runnable(&task, 1);
	low_priority_threads_used++;
	if (stage.load(std::memory_order_relaxed) == STAGE_LANGUAGES_DRAINING && low_priority_queue.is_empty()) {
		// Threads that went to sleep while work was still held back have
		// not reported idle yet; nothing else would wake them.
		const uint32_t n = thread_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < n; i++) {
			PoolThread &thread = threads[i];
			if (!thread.languages_idle && !thread.signaled) {
				_signal(thread);
			}
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// Running

namespace {
/// Queue checks an idle thread makes before it sleeps (each with a
/// processor pause): long enough to bridge the gaps between tiny tasks
/// posted one after another, short enough to cost nothing measurable.
constexpr uint32_t IDLE_SPIN_CHECKS = 4000;
/// Checks a blocking waiter makes before it sleeps on the task's semaphore.
constexpr uint32_t WAIT_SPIN_CHECKS = 1000;
/// Idle threads that may spin at once; the others sleep at once.
constexpr uint32_t MAX_IDLE_SPINNERS = 4;
} // namespace

void WorkerThreadPool::_worker_main(void *p_thread) {
	PoolThread *record = static_cast<PoolThread *>(p_thread);
	tl_pool_thread = record;
	{
		char name[32];
		snprintf(name, sizeof(name), "WorkerThread %d", int(record->index));
		Thread::set_name(name);
	}
	WorkerThreadPool *pool = record->pool;
	// Counted in `spinners` from the start of its spin until it takes a
	// task or gives up to sleep: a spinner that saw work and lost the race
	// for it keeps counting, so posters do not wake a sleeper just because
	// the spinners are between looking and taking.
	bool spinning = false;
	while (true) {
		if (pool->stage.load(std::memory_order_acquire) != STAGE_RUNNING) {
			if (spinning) {
				pool->spinners.fetch_sub(1, std::memory_order_seq_cst);
				spinning = false;
			}
			MutexLock lock(pool->task_mutex);
			if (!pool->_apply_stage_rule(record, lock)) {
				return;
			}
		}
		bool pump_blocked = false;
		if (Task *task = pool->_take_runnable(record, true, pump_blocked)) {
			if (spinning) {
				spinning = false;
				// Posters count on the spinners for queued work they did
				// not wake anyone for. The last spinner to stop hands that
				// on: it wakes a sleeper if work is still queued (after the
				// full barrier of the decrement, against the poster's fence
				// before it read the count).
				if (pool->spinners.fetch_sub(1, std::memory_order_seq_cst) == 1 && pool->_has_runnable()) {
					pool->_wake_sleeper(record);
				}
			}
			pool->_run_task(record, task);
			continue;
		}
		if (!spinning) {
			if (pool->spinners.fetch_add(1, std::memory_order_seq_cst) < MAX_IDLE_SPINNERS) {
				spinning = true;
			} else {
				pool->spinners.fetch_sub(1, std::memory_order_seq_cst);
			}
		}
		if (spinning) {
			bool work_seen = false;
			for (uint32_t i = 0; i < IDLE_SPIN_CHECKS; i++) {
				if (pool->_has_runnable()) {
					work_seen = true;
					break;
				}
#if defined(__x86_64__) || defined(__i386__)
				__builtin_ia32_pause();
#endif
			}
			if (work_seen) {
				continue;
			}
			// Going to sleep: it looks at the queues once more on the way
			// (below), so work posted while it was counted is not missed.
			pool->spinners.fetch_sub(1, std::memory_order_seq_cst);
			spinning = false;
		}

		MutexLock lock(pool->task_mutex);
		if (!pool->_apply_stage_rule(record, lock)) {
			return;
		}
		record->signaled = false;
		record->sleeping = true;
		pool->sleepers.fetch_add(1, std::memory_order_seq_cst);
		std::atomic_thread_fence(std::memory_order_seq_cst);
		if (!pool->_has_runnable()) {
			record->wake.wait(lock);
		}
		if (!record->signaled) {
			pool->sleepers.fetch_sub(1, std::memory_order_relaxed);
		}
		record->sleeping = false;
		record->signaled = false;
	}
}

bool WorkerThreadPool::_apply_stage_rule(PoolThread *p_thread, MutexLock<BinaryMutex> &p_lock) {
	switch (stage.load(std::memory_order_relaxed)) {
		case STAGE_RUNNING:
			return true;
		case STAGE_LANGUAGES_DRAINING:
			if (!p_thread->languages_idle && !_has_runnable() && low_priority_queue.is_empty()) {
				p_thread->languages_idle = true;
				stage_counter++;
				control_cond.notify_all();
			}
			return true;
		case STAGE_LANGUAGES_EXITING:
			if (!p_thread->languages_exited) {
				p_lock.temp_unlock();
				Thread::language_thread_exit();
				p_lock.temp_relock();
				p_thread->languages_exited = true;
				stage_counter++;
				control_cond.notify_all();
			}
			return true;
		case STAGE_EXITING:
			return false;
	}
	return false;
}

bool WorkerThreadPool::_run_task_body(Task *p_task) {
	Group *group = p_task->group;
	if (group == nullptr) {
		if (p_task->native_func != nullptr) {
			p_task->native_func(p_task->native_userdata);
		} else if (p_task->template_userdata != nullptr) {
			p_task->template_userdata->run();
			memdelete(p_task->template_userdata);
			p_task->template_userdata = nullptr;
		} else {
			Variant ret;
			Callable::CallError ce;
			p_task->callable.callp(nullptr, 0, ret, ce);
		}
		return false;
	}

	// Elements in small runs taken from a shared cursor, so faster threads
	// take more; no lock per element.
	const uint32_t max = group->max;
	const uint32_t run_length = group->run_length;
	NativeGroupFunc native = p_task->native_group_func;
	void *native_userdata = p_task->native_userdata;
	BaseTemplateUserdata *template_userdata = p_task->template_userdata;
	bool completes_group = false;
	while (true) {
		const uint32_t from = group->index.fetch_add(run_length, std::memory_order_relaxed);
		if (from >= max) {
			break;
		}
		const uint32_t to = (max - from) > run_length ? from + run_length : max;
		if (native != nullptr) {
			for (uint32_t index = from; index < to; index++) {
				native(native_userdata, index);
			}
		} else if (template_userdata != nullptr) {
			for (uint32_t index = from; index < to; index++) {
				template_userdata->run_indexed(index);
			}
		} else {
			for (uint32_t index = from; index < to; index++) {
				const Variant argument = Variant(int64_t(index));
				const Variant *arguments[1] = { &argument };
				Variant ret;
				Callable::CallError ce;
				p_task->callable.callp(arguments, 1, ret, ce);
			}
		}
		const uint32_t count = to - from;
		if (group->completed_index.fetch_add(count, std::memory_order_acq_rel) + count == max) {
			completes_group = true;
		}
	}
	if (completes_group) {
		memdelete(group->template_userdata);
		group->template_userdata = nullptr;
		group->done.post();
		group->completed.store(true, std::memory_order_release);
	}
	return completes_group;
}

void WorkerThreadPool::_complete_task(Task *p_task) {
	p_task->running_thread.store(-1);
	// Whatever the callable holds goes now, whoever releases the record.
	if (!p_task->callable.is_null()) {
		p_task->callable = Callable();
	}
	TaskShard &shard = _shard_of(p_task->id);
	if ((p_task->finish_state.fetch_or(FINISH_DONE, std::memory_order_acq_rel) & FINISH_WAITED) == 0) {
		// Nobody waits, and a later waiter will see the task done: retire
		// the record without touching the shard's lock, table or allocator,
		// which the posting thread is using. The next post to this shard
		// releases it and keeps only the number (so a later wait or query
		// still answers "completed").
		p_task->completed.store(true, std::memory_order_release);
		Task *head = shard.retired.load(std::memory_order_relaxed);
		do {
			p_task->retired_next = head;
		} while (!shard.retired.compare_exchange_weak(head, p_task, std::memory_order_release,
				std::memory_order_relaxed));
		return;
	}
	bool wake_pool_waiters;
	{
		// Set under the lock: a waiter that sees it may free the record as
		// soon as it gets the lock.
		ShortLockGuard guard(shard.lock);
		p_task->completed.store(true, std::memory_order_release);
		if (p_task->user_waiters > 0) {
			p_task->done.post(p_task->user_waiters);
		}
		wake_pool_waiters = p_task->pool_waiters > 0;
		if (!wake_pool_waiters && p_task->user_waiters == 0) {
			// Nobody waits: keep only the number (so a later wait or query
			// still answers "completed") and let the record, its callable
			// and whatever that holds go now.
			Task **slot = shard.tasks.getptr(p_task->id);
			if (slot != nullptr) {
				*slot = nullptr;
			}
			_free_task(p_task);
		}
	}
	if (wake_pool_waiters) {
		// The record stays alive until its pool waiters are out; it is only
		// compared against here.
		MutexLock lock(task_mutex);
		const uint32_t n = thread_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < n; i++) {
			if (threads[i].awaited_task == p_task) {
				_signal(threads[i]);
			}
		}
	}
}

void WorkerThreadPool::_run_task(PoolThread *p_thread, Task *p_task) {
	// Announced before the pending-yield flag is read: `notify_yield_over`
	// sets that flag before it reads the running thread, so one of the two
	// sees the other.
	p_task->running_thread.store(int32_t(p_thread->index), std::memory_order_seq_cst);
	Task *previous = p_thread->current_task;
	p_thread->current_task = p_task;
	p_thread->runs_pump_task = p_task->is_pump;
	if (p_task->yield_over_pending.load(std::memory_order_seq_cst)) {
		p_thread->yield_over.store(true);
	}
	const bool low_priority = p_task->low_priority;
	Group *group = p_task->group;

	const TaskThreadState::Saved saved_state = TaskThreadState::save_and_reset();
	Thread::language_thread_enter();
	const bool completes_group = _run_task_body(p_task);
	// Only this thread sees that state: put it back before the bookkeeping.
	TaskThreadState::restore(saved_state);

	if (group != nullptr) {
		MutexLock lock(task_mutex);
		if (completes_group) {
			_wake_group_waiters(group);
		}
		_finish_group_task(p_task);
	} else {
		_complete_task(p_task);
	}
	// `p_task` may be freed from here on.
	p_thread->current_task = previous;
	p_thread->runs_pump_task = previous != nullptr && previous->is_pump;
	if (low_priority) {
		MutexLock lock(task_mutex);
		low_priority_threads_used--;
		if (_promote_low_priority() && previous != nullptr) {
			// Back into a wait: another thread (or this one) takes it.
			_wake_threads(p_thread, 1, 0);
		}
	}
}

void WorkerThreadPool::_run_inline(Task *p_task) {
	// No pool threads: the posting thread runs the work itself.
	const TaskThreadState::Saved saved_state = TaskThreadState::save_and_reset();
	const bool completes_group = _run_task_body(p_task);
	TaskThreadState::restore(saved_state);
	if (p_task->group != nullptr) {
		MutexLock lock(task_mutex);
		if (completes_group) {
			_wake_group_waiters(p_task->group);
		}
		_finish_group_task(p_task);
	} else {
		_complete_task(p_task);
	}
}

// ---------------------------------------------------------------------------
// Waiting

void WorkerThreadPool::_unlock_allowed_locks() {
	for (AllowanceSlot &slot : tl_allowance_slots) {
		if (slot.lock != nullptr) {
			slot.unlock(slot.lock);
		}
	}
}

void WorkerThreadPool::_relock_allowed_locks() {
	for (AllowanceSlot &slot : tl_allowance_slots) {
		if (slot.lock != nullptr) {
			slot.relock(slot.lock);
		}
	}
}

void WorkerThreadPool::_wait_and_help(PoolThread *p_thread, Task *p_task, Group *p_group) {
	MutexLock lock(task_mutex);
	while (true) {
		const bool was_signaled = p_thread->signaled;
		p_thread->signaled = false;
		if (!_apply_stage_rule(p_thread, lock)) {
			break;
		}

		bool over;
		if (p_task == YIELD_WAIT) {
			over = p_thread->yield_over.exchange(false);
		} else if (p_task != nullptr) {
			over = p_task->completed.load(std::memory_order_acquire);
		} else {
			over = p_group->completed.load(std::memory_order_acquire);
		}
		const bool current_low_priority = p_thread->current_task != nullptr && p_thread->current_task->low_priority;
		if (over) {
			if (was_signaled) {
				// Woken for work this thread will not serve now: pass it on.
				const uint32_t to_process = _has_runnable() ? 1 : 0;
				const uint32_t to_promote = (current_low_priority && !low_priority_queue.is_empty()) ? 1 : 0;
				if (to_process > 0 || to_promote > 0) {
					p_thread->signaled = true;
					_wake_threads(p_thread, to_process, to_promote);
				}
			}
			break;
		}

		// A waiting low-priority task does not hold its slot back.
		if (current_low_priority && _promote_low_priority()) {
			_wake_threads(p_thread, 1, 0);
		}

		Task *next = nullptr;
		bool pump_blocked = false;
		next = _take_runnable(p_thread, !(p_task == YIELD_WAIT || p_thread->runs_pump_task), pump_blocked);
		if (next != nullptr) {
			lock.temp_unlock();
			_run_task(p_thread, next);
			lock.temp_relock();
			continue;
		}
		if (pump_blocked) {
			_wake_threads(p_thread, 1, 0);
		}
		if (p_thread->signaled) {
			// Picked while awake (a stage change, a promotion): look again
			// instead of sleeping through it.
			continue;
		}

		p_thread->awaited_task = p_task;
		p_thread->awaited_group = p_group;
		p_thread->sleeping = true;
		sleepers.fetch_add(1, std::memory_order_seq_cst);
		std::atomic_thread_fence(std::memory_order_seq_cst);
		if (!pump_blocked && _has_runnable()) {
			// Work arrived after the look at the queue: take it instead.
			sleepers.fetch_sub(1, std::memory_order_relaxed);
			p_thread->sleeping = false;
			p_thread->awaited_task = nullptr;
			p_thread->awaited_group = nullptr;
			continue;
		}
		const bool is_singleton = this == singleton;
		if (is_singleton) {
			_unlock_allowed_locks();
		}
		p_thread->wake.wait(lock);
		if (!p_thread->signaled) {
			sleepers.fetch_sub(1, std::memory_order_relaxed);
		}
		p_thread->sleeping = false;
		p_thread->awaited_task = nullptr;
		p_thread->awaited_group = nullptr;
		if (is_singleton) {
			// Allowed locks are taken outside the pool mutex (they are
			// taken before it everywhere else).
			lock.temp_unlock();
			_relock_allowed_locks();
			lock.temp_relock();
		}
	}
}

bool WorkerThreadPool::is_task_completed(TaskID p_task_id) const {
	bool known = false;
	bool completed = false;
	{
		TaskShard &shard = _shard_of(p_task_id);
		ShortLockGuard guard(shard.lock);
		Task *const *slot = shard.tasks.getptr(p_task_id);
		if (slot != nullptr) {
			known = true;
			completed = *slot == nullptr || (*slot)->completed.load();
		}
	}
	if (!known) {
		ERR_FAIL_V_MSG(false, "Invalid Task ID");
	}
	return completed;
}

Error WorkerThreadPool::wait_for_task_completion(TaskID p_task_id) {
	TaskShard &shard = _shard_of(p_task_id);
	shard.lock.lock();
	Task **slot = shard.tasks.getptr(p_task_id);
	if (slot == nullptr) {
		shard.lock.unlock();
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, "Invalid Task ID");
	}
	Task *task = *slot;
	if (task == nullptr) {
		// Finished before anybody waited; its record is long gone.
		shard.tasks.erase(p_task_id);
		shard.lock.unlock();
		return OK;
	}

	PoolThread *caller = _caller_thread();
	// Waiting for an older task (or itself) could close a cycle.
	if (caller != nullptr && !task->completed.load(std::memory_order_acquire) && caller->current_task != nullptr &&
			p_task_id <= caller->current_task->id) {
		shard.lock.unlock();
		return ERR_BUSY;
	}
	const uint8_t finish_state = task->finish_state.fetch_or(FINISH_WAITED, std::memory_order_acq_rel);
	if ((finish_state & FINISH_DONE) != 0) {
		if ((finish_state & FINISH_WAITED) == 0) {
			// Retired unwaited: the shard releases the record; the number
			// goes now.
			shard.tasks.erase(p_task_id);
		} else if (task->pool_waiters == 0 && task->user_waiters == 0) {
			shard.tasks.erase(p_task_id);
			_free_task(task);
		}
		shard.lock.unlock();
		return OK;
	}

	if (caller != nullptr) {
		task->pool_waiters++;
		shard.lock.unlock();
		_wait_and_help(caller, task, nullptr);
		shard.lock.lock();
		task->pool_waiters--;
	} else {
		task->user_waiters++;
		shard.lock.unlock();
		// Tiny tasks finish within microseconds: watch for that briefly
		// before blocking, so the semaphore is usually already posted and
		// neither side enters the kernel.
		for (uint32_t i = 0; i < WAIT_SPIN_CHECKS && !task->completed.load(std::memory_order_acquire); i++) {
#if defined(__x86_64__) || defined(__i386__)
			__builtin_ia32_pause();
#endif
		}
		task->done.wait();
		shard.lock.lock();
		task->user_waiters--;
	}

	// The last waiter out frees the record (not when shut-down cut the wait
	// short: then it may still sit in a queue).
	if (task->completed.load() && task->pool_waiters == 0 && task->user_waiters == 0) {
		shard.tasks.erase(p_task_id);
		_free_task(task);
	}
	shard.lock.unlock();
	return OK;
}

void WorkerThreadPool::notify_yield_over(TaskID p_task_id) {
	TaskShard &shard = _shard_of(p_task_id);
	shard.lock.lock();
	Task **slot = shard.tasks.getptr(p_task_id);
	if (slot == nullptr) {
		shard.lock.unlock();
		ERR_FAIL_MSG("Invalid Task ID.");
	}
	Task *task = *slot;
	if (task == nullptr || task->completed.load()) {
		shard.lock.unlock();
		return; // Finished.
	}
	// Remembered first, then the running thread read: a thread starting the
	// task announces itself first and then reads the flag, so either it
	// sees the flag or this sees it running (or both; one extra wake).
	task->yield_over_pending.store(true, std::memory_order_seq_cst);
	const int32_t running = task->running_thread.load(std::memory_order_seq_cst);
	if (running == -1) {
		shard.lock.unlock();
		return;
	}
	PoolThread &thread = threads[running];
	thread.yield_over.store(true);
	shard.lock.unlock();
	MutexLock lock(task_mutex);
	_signal(thread);
}

void WorkerThreadPool::yield() {
	const int th_index = _current_thread_index();
	ERR_FAIL_COND_MSG(th_index == -1, "This function can only be called from a worker thread.");
	_wait_and_help(&threads[th_index], YIELD_WAIT, nullptr);
	if (stage.load() < STAGE_LANGUAGES_EXITING) {
		Thread::language_thread_enter();
	}
}

WorkerThreadPool::TaskID WorkerThreadPool::get_caller_task_id() const {
	// Only the calling thread changes its own current task.
	const PoolThread *caller = _caller_thread();
	if (caller == nullptr) {
		return INVALID_TASK_ID;
	}
	return caller->current_task != nullptr ? caller->current_task->id : INVALID_TASK_ID;
}

WorkerThreadPool::GroupID WorkerThreadPool::get_caller_group_id() const {
	const PoolThread *caller = _caller_thread();
	if (caller == nullptr) {
		return INVALID_TASK_ID;
	}
	return (caller->current_task != nullptr && caller->current_task->group != nullptr)
			? caller->current_task->group->id
			: INVALID_TASK_ID;
}

// ---------------------------------------------------------------------------
// Unlock allowance

uint32_t WorkerThreadPool::_thread_enter_unlock_allowance_zone(MutexLock<BinaryMutex> &p_lock) {
	return enter_allowance_zone(p_lock);
}

uint32_t WorkerThreadPool::_thread_enter_unlock_allowance_zone(MutexLock<Mutex> &p_lock) {
	return enter_allowance_zone(p_lock);
}

void WorkerThreadPool::_thread_exit_unlock_allowance_zone(uint32_t p_zone) {
	if (p_zone == INVALID_UNLOCK_ZONE) {
		return;
	}
	ERR_FAIL_COND(p_zone > 1);
	AllowanceSlot &slot = tl_allowance_slots[p_zone];
	ERR_FAIL_COND(slot.count == 0);
	slot.count--;
	if (slot.count == 0) {
		slot = AllowanceSlot();
	}
}

// ---------------------------------------------------------------------------
// Shut-down

void WorkerThreadPool::_set_stage(PoolStage p_stage) {
	stage.store(p_stage, std::memory_order_release);
	stage_counter = 0;
	const uint32_t n = thread_count.load();
	for (uint32_t i = 0; i < n; i++) {
		_signal(threads[i]);
	}
	control_cond.notify_all();
}

void WorkerThreadPool::release_script_languages() {
	MutexLock lock(task_mutex);
	if (thread_count.load() == 0) {
		return;
	}
	_set_stage(STAGE_LANGUAGES_DRAINING);
	control_cond.wait(lock, [this] { return stage_counter == thread_count; });
	_set_stage(STAGE_LANGUAGES_EXITING);
	control_cond.wait(lock, [this] { return stage_counter == thread_count; });
}

void WorkerThreadPool::_free_all_records() {
	for (uint32_t i = 0; i < TASK_SHARD_COUNT; i++) {
		TaskShard &shard = shards[i];
		ShortLockGuard guard(shard.lock);
		_release_retired(shard);
		shard.tasks.for_each_value([this](Task *p_task) {
			if (p_task != nullptr) {
				_free_task(p_task);
			}
		});
		shard.tasks.clear();
		_drop_spare_records(shard);
	}
	for (const auto &entry : groups) {
		memdelete(entry.value->template_userdata);
		group_allocator.free(entry.value);
	}
	groups.clear();
}

void WorkerThreadPool::finish() {
	uint32_t count;
	{
		MutexLock lock(task_mutex);
		for (Task *task = low_priority_queue.first; task != nullptr; task = task->queue_next) {
			print_error(String("Task waiting was never re-claimed: ") + task->description);
		}
		_set_stage(STAGE_EXITING);
		count = thread_count;
	}
	for (uint32_t i = 0; i < count; i++) {
		threads[i].thread.wait_to_finish();
	}

	MutexLock lock(task_mutex);
	// Work that never ran. Single tasks are freed with the number map below;
	// a group's tasks count themselves finished so the group can go.
	for (TaskQueue *queue : { &task_queue, &low_priority_queue }) {
		while (Task *task = queue->pop_front()) {
			if (task->group != nullptr) {
				_finish_group_task(task);
			}
		}
	}
	// Rings hold single tasks only; their records go with the number map.
	for (std::atomic<TaskRing *> &ring : rings) {
		if (TaskRing *left = ring.load()) {
			while (left->pop() != nullptr) {
			}
		}
	}
	queued.store(0);
	sleepers.store(0);
	_free_all_records();

	memdelete_arr(threads);
	threads = nullptr;
	thread_count.store(0);
	thread_capacity = 0;
	pump_task_count = 0;
	low_priority_threads_used = 0;
	notify_index = 0;
}
