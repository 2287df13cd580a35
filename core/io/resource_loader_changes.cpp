// "changed" connections and emissions of resources built off the main
// thread: recorded in the running load task, made when its result is
// collected.

#include "core/io/resource_loader.h"
#include "core/io/resource_loader_hooks.h"
#include "core/io/resource_loader_state.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/message_queue.h"
#include "core/os/semaphore.h"

using namespace resource_loader_state;

namespace {

/// A semaphore the main thread's queue posts once it has made the
/// connections queued before it.
class HandOnGate : public Object {
public:
	Semaphore semaphore;
	void post() { semaphore.post(); }
};

} // namespace

void ResourceLoader::defer_changed_connect(Resource *p_source, const Callable &p_callable, uint32_t p_flags) {
	TaskLockGuard guard;
	ResourceLoadTask *task = thread_state().current_task;
	ERR_FAIL_NULL(task);
	for (const ResourceDeferredConnection &entry : task->deferred_connections) {
		if (entry.source == p_source && entry.callable == p_callable) {
			return;
		}
	}
	task->deferred_connections.push_back({ p_source, p_callable, p_flags });
}

void ResourceLoader::defer_changed_disconnect(Resource *p_source, const Callable &p_callable) {
	TaskLockGuard guard;
	ResourceLoadTask *task = thread_state().current_task;
	ERR_FAIL_NULL(task);
	for (uint32_t i = 0; i < task->deferred_connections.size(); i++) {
		if (task->deferred_connections[i].source == p_source && task->deferred_connections[i].callable == p_callable) {
			task->deferred_connections.remove_at_unordered(i);
			return;
		}
	}
}

void ResourceLoader::emit_deferred_changed(Resource *p_source) {
	TaskLockGuard guard;
	ResourceLoadTask *task = thread_state().current_task;
	ERR_FAIL_NULL(task);
	for (const ResourceDeferredConnection &entry : task->deferred_connections) {
		if (entry.source == p_source) {
			entry.callable.call();
		}
	}
}

void ResourceLoader::_hand_on_deferred_connections(ResourceLoadTask &p_task) {
	ResourceLoadTask *current = thread_state().current_task;
	if (current != nullptr) {
		TaskLockGuard guard;
		for (const ResourceDeferredConnection &entry : p_task.deferred_connections) {
			current->deferred_connections.push_back(entry);
		}
		return;
	}
	if (Thread::is_main_thread()) {
		for (const ResourceDeferredConnection &entry : p_task.deferred_connections) {
			if (entry.callable.is_valid()) {
				entry.source->connect_changed_signal(entry.callable, entry.flags);
			}
		}
		return;
	}
	if (p_task.deferred_connections.is_empty() || MessageQueue::get_main_singleton() == nullptr) {
		return;
	}
	for (const ResourceDeferredConnection &entry : p_task.deferred_connections) {
		if (entry.callable.is_valid()) {
			MessageQueue::get_main_singleton()->push_callable(
					callable_mp(entry.source, &Resource::connect_changed_signal), entry.callable, int64_t(entry.flags));
		}
	}
	HandOnGate *gate = memnew(HandOnGate);
	MessageQueue::get_main_singleton()->push_callable(callable_mp(gate, &HandOnGate::post));
	gate->semaphore.wait();
	memdelete(gate);
}
