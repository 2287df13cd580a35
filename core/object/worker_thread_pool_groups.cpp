// Group tasks: one function over many element indices, carried out by
// several pool tasks that take indices one at a time.

#include "core/object/worker_thread_pool.h"

#include "core/error/error_macros.h"
#include "core/object/worker_thread_pool_records.h"

namespace {
/// Upper bound of the elements one group task takes at once.
constexpr uint32_t MAX_RUN_LENGTH = 256;
} // namespace

WorkerThreadPool::GroupID WorkerThreadPool::_add_group_task(const Callable &p_callable, NativeGroupFunc p_func,
		void *p_userdata, BaseTemplateUserdata *p_template_userdata, int p_elements, int p_tasks,
		bool p_high_priority, const String &p_description) {
	if (p_elements < 0) {
		memdelete(p_template_userdata);
	}
	ERR_FAIL_COND_V(p_elements < 0, INVALID_TASK_ID);

	MutexLock lock(task_mutex);
	const uint32_t threads_now = thread_count.load();
	if (p_tasks < 0) {
		p_tasks = threads_now > 0 ? int(threads_now) : 1;
	} else if (p_tasks == 0 && p_elements > 0) {
		// Without a task nobody would take the elements and the wait would
		// never return.
		p_tasks = 1;
	}

	Group *group = group_allocator.alloc();
	group->id = last_task.fetch_add(1, std::memory_order_relaxed);
	group->max = uint32_t(p_elements);
	const GroupID id = group->id;

	if (p_elements == 0) {
		memdelete(p_template_userdata);
		group->tasks_used = 0;
		group->done.post();
		group->completed.store(true, std::memory_order_release);
		groups.insert(id, group);
		return id;
	}

	group->template_userdata = p_template_userdata;
	group->tasks_used = uint32_t(p_tasks);
	// About 64 runs per task keeps the load balanced while large groups
	// touch the shared counters rarely.
	const uint64_t length = uint64_t(p_elements) / (uint64_t(p_tasks) * 64u);
	group->run_length = length < 1u ? 1u : (length > MAX_RUN_LENGTH ? MAX_RUN_LENGTH : uint32_t(length));
	Task *local_tasks[16];
	Task **created = p_tasks <= 16 ? local_tasks : memnew_arr(Task *, size_t(p_tasks));
	for (int i = 0; i < p_tasks; i++) {
		Task *task = group_task_allocator.alloc();
		task->native_group_func = p_func;
		task->native_userdata = p_userdata;
		task->description = p_description;
		task->group = group;
		task->callable = p_callable;
		task->template_userdata = p_template_userdata;
		created[i] = task;
	}
	groups.insert(id, group);

	if (threads_now == 0) {
		lock.temp_unlock();
		for (int i = 0; i < p_tasks; i++) {
			_run_inline(created[i]);
		}
		lock.temp_relock();
	} else {
		_post_locked(created, uint32_t(p_tasks), p_high_priority, lock);
	}
	if (created != local_tasks) {
		memdelete_arr(created);
	}
	return id;
}

WorkerThreadPool::GroupID WorkerThreadPool::add_group_task(const Callable &p_action, int p_elements, int p_tasks,
		bool p_high_priority, const String &p_description) {
	return _add_group_task(p_action, nullptr, nullptr, nullptr, p_elements, p_tasks, p_high_priority, p_description);
}

WorkerThreadPool::GroupID WorkerThreadPool::add_native_group_task(NativeGroupFunc p_func, void *p_userdata,
		int p_elements, int p_tasks, bool p_high_priority, const String &p_description) {
	return _add_group_task(Callable(), p_func, p_userdata, nullptr, p_elements, p_tasks, p_high_priority,
			p_description);
}

void WorkerThreadPool::_wake_group_waiters(Group *p_group) {
	const uint32_t n = thread_count.load(std::memory_order_relaxed);
	for (uint32_t i = 0; i < n; i++) {
		if (threads[i].awaited_group == p_group) {
			_signal(threads[i]);
		}
	}
}

void WorkerThreadPool::_finish_group_task(Task *p_task) {
	Group *group = p_task->group;
	group->tasks_finished++;
	_free_group_if_unused(group);
	group_task_allocator.free(p_task);
}

void WorkerThreadPool::_free_group_if_unused(Group *p_group) {
	// The tasks and the waiters may be through in either order; the record
	// goes when all are and its number has been forgotten.
	if (p_group->tasks_finished == p_group->tasks_used && p_group->waiters == 0 && p_group->forgotten) {
		group_allocator.free(p_group);
	}
}

bool WorkerThreadPool::is_group_task_completed(GroupID p_group) const {
	bool known = false;
	bool completed = false;
	{
		MutexLock lock(task_mutex);
		Group *const *group = groups.getptr(p_group);
		if (group != nullptr) {
			known = true;
			completed = (*group)->completed.load(std::memory_order_acquire);
		}
	}
	if (!known) {
		ERR_FAIL_V_MSG(false, "Invalid Group ID");
	}
	return completed;
}

uint32_t WorkerThreadPool::get_group_processed_element_count(GroupID p_group) const {
	bool known = false;
	uint32_t count = 0;
	{
		MutexLock lock(task_mutex);
		Group *const *group = groups.getptr(p_group);
		if (group != nullptr) {
			known = true;
			count = (*group)->completed_index.load(std::memory_order_acquire);
		}
	}
	if (!known) {
		ERR_FAIL_V_MSG(0, "Invalid Group ID");
	}
	return count;
}

void WorkerThreadPool::wait_for_group_task_completion(GroupID p_group) {
	MutexLock lock(task_mutex);
	Group **slot = groups.getptr(p_group);
	if (slot == nullptr) {
		lock.temp_unlock();
		ERR_FAIL_MSG("Invalid Group ID.");
	}
	Group *group = *slot;
	// Counted so that the record outlives every waiter, however many.
	group->waiters++;

	PoolThread *caller = _caller_thread();
	lock.temp_unlock();
	if (caller != nullptr) {
		// A pool thread runs other tasks (this group's too) meanwhile, so
		// waits from every thread at once cannot starve the pool.
		_wait_and_help(caller, nullptr, group);
	} else {
		const bool is_singleton = this == singleton;
		if (is_singleton) {
			_unlock_allowed_locks();
		}
		group->done.wait();
		// Pass the signal on to the next blocked waiter, if any.
		group->done.post();
		if (is_singleton) {
			_relock_allowed_locks();
		}
	}
	lock.temp_relock();

	group->waiters--;
	if (!group->forgotten) {
		groups.erase(p_group);
		group->forgotten = true;
	}
	_free_group_if_unused(group);
}
