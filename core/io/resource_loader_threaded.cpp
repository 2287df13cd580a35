// Load tasks: starting, running on the caller or the worker pool, waiting,
// cyclic-load detection, progress, script requests and the shut-down drain.

#include "core/error/error_macros.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_loader_state.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/string/print_string.h"

using namespace resource_loader_state;

namespace {

bool verbose() {
	return OS::get_singleton() != nullptr && OS::get_singleton()->is_stdout_verbose();
}

/// Sets a new reference on a token that may be dying on another thread:
/// false when its count already reached zero.
bool try_reference(ResourceLoadToken *p_token, Ref<ResourceLoadToken> &r_ref) {
	if (!p_token->reference()) {
		return false;
	}
	r_ref = Ref<ResourceLoadToken>(p_token);
	p_token->unreference(); // The Ref took its own reference.
	return true;
}

/// Drops one manual reference, deleting the token when it was the last.
void release_reference(ResourceLoadToken *p_token) {
	if (p_token->unreference()) {
		memdelete(p_token);
	}
}

void setup_request(ResourceLoadToken *p_token, const String &p_path) {
	p_token->requested_path = p_path;
	p_token->reference();
	p_token->request_count = 1;
	request_tokens()[p_path] = p_token;
}

/// Runs a wait for a pool task with clean per-thread load state, so that
/// tasks this thread runs meanwhile start fresh.
Error wait_for_pool_task(WorkerThreadPool::TaskID p_task) {
	ThreadState &state = thread_state();
	const int32_t nesting = state.load_nesting;
	LocalVector<String> stack = state.load_path_stack;
	state.load_nesting = 0;
	state.load_path_stack.clear();
	const Error err = WorkerThreadPool::get_singleton()->wait_for_task_completion(p_task);
	state.load_nesting = nesting;
	state.load_path_stack = stack;
	return err;
}

} // namespace

void ResourceLoadToken::clear() {
	WorkerThreadPool::TaskID to_await = 0;
	{
		TaskLockGuard guard;
		if (!local_path.is_empty()) {
			if (private_task != nullptr) {
				to_await = private_task->awaited ? 0 : private_task->pool_task;
				memdelete(private_task);
				private_task = nullptr;
			} else if (ResourceLoadTask **task = thread_load_tasks().getptr(local_path)) {
				if ((*task)->token == this) {
					to_await = (*task)->awaited ? 0 : (*task)->pool_task;
					ResourceLoadTask *record = *task;
					thread_load_tasks().erase(local_path);
					if (record->wake != nullptr) {
						memdelete(record->wake);
					}
					memdelete(record);
				}
			}
			local_path = String();
			if (to_await != 0) {
				for (const KeyValue<String, ResourceLoadTask *> &entry : thread_load_tasks()) {
					if (entry.value->pool_task == to_await) {
						to_await = 0;
						break;
					}
				}
			}
		}
	}
	if (to_await != 0 && WorkerThreadPool::get_singleton() != nullptr) {
		wait_for_pool_task(to_await);
	}
}

ResourceLoadToken::~ResourceLoadToken() {
	clear();
}

void ResourceLoader::_run_pool_load_task(void *p_task) {
	_execute_load_task(static_cast<ResourceLoadTask *>(p_task));
}

Ref<ResourceLoadToken> ResourceLoader::_load_start(const String &p_path, const String &p_type_hint, LoadExecution p_execution,
		CacheMode p_cache_mode, bool p_for_request) {
	const String local_path = _to_local_path(p_path);
	ERR_FAIL_COND_V(local_path.is_empty(), Ref<ResourceLoadToken>());

	Ref<ResourceLoadToken> token;
	ResourceLoadTask *placed = nullptr;
	{
		TaskLockGuard guard;
		if (p_for_request) {
			if (ResourceLoadToken **existing = request_tokens().getptr(p_path)) {
				if (verbose()) {
					print_line("load_threaded_request(): Another threaded load for resource path '" + p_path + "' has been initiated. Not an error.");
				}
				(*existing)->request_count++;
				return Ref<ResourceLoadToken>(*existing);
			}
		}
		const bool ignoring = ResourceFormatLoader::is_ignoring(p_cache_mode);
		if (!ignoring) {
			if (ResourceLoadTask **running = thread_load_tasks().getptr(local_path)) {
				ResourceLoadToken *running_token = (*running)->token;
				if (try_reference(running_token, token)) {
					if (p_for_request) {
						setup_request(running_token, p_path);
					}
					return token;
				}
				// The token is being destroyed elsewhere: retire its task now.
				running_token->clear();
			}
		}

		token = Ref<ResourceLoadToken>(memnew(ResourceLoadToken));
		token->local_path = local_path;
		if (p_for_request) {
			setup_request(token.ptr(), p_path);
		}

		ResourceLoadTask *task = memnew(ResourceLoadTask);
		task->token = token.ptr();
		task->local_path = local_path;
		task->type_hint = p_type_hint;
		task->cache_mode = p_cache_mode;
		task->use_sub_threads = p_execution == LOAD_ON_POOL_DISTRIBUTED;

		if (p_cache_mode == ResourceFormatLoader::CACHE_MODE_REUSE) {
			Ref<Resource> cached = ResourceCache::get_ref(local_path);
			if (cached.is_valid()) {
				task->resource = cached;
				task->status = THREAD_LOAD_LOADED;
				task->progress = 1.0f;
				task->must_wait = false;
				thread_load_tasks()[local_path] = task;
				return token;
			}
		}

		if (ignoring && thread_load_tasks().has(local_path)) {
			token->private_task = task;
		} else {
			thread_load_tasks()[local_path] = task;
		}
		placed = task;
		token->reference(); // Held by the run.

		if (p_execution == LOAD_ON_CALLER) {
			const WorkerThreadPool::TaskID caller_task = WorkerThreadPool::get_singleton() != nullptr
					? WorkerThreadPool::get_singleton()->get_caller_task_id()
					: WorkerThreadPool::INVALID_TASK_ID;
			if (caller_task != WorkerThreadPool::INVALID_TASK_ID) {
				placed->pool_task = caller_task;
			} else {
				placed->caller_thread = Thread::get_caller_id();
			}
		} else {
			ERR_FAIL_NULL_V_MSG(WorkerThreadPool::get_singleton(), Ref<ResourceLoadToken>(), "No worker pool to load on.");
			placed->pool_task = WorkerThreadPool::get_singleton()->add_native_task(&ResourceLoader::_run_pool_load_task, placed, false);
		}
	}
	if (p_execution == LOAD_ON_CALLER) {
		_execute_load_task(placed);
	}
	return token;
}

void ResourceLoader::_execute_load_task(ResourceLoadTask *p_task) {
	{
		TaskLockGuard guard;
		if (draining()) {
			p_task->status = THREAD_LOAD_FAILED;
			p_task->must_wait = false;
			if (p_task->wake != nullptr) {
				p_task->wake->notify_all();
			}
			ResourceLoadToken *token = p_task->token;
			guard.release();
			release_reference(token);
			return;
		}
	}
	ThreadState &state = thread_state();
	ResourceLoadTask *saved_task = state.current_task;
	state.current_task = p_task;

	CallQueue *own_queue = nullptr;
	if (state.load_nesting == 0 && !Thread::is_main_thread()) {
		if (MessageQueue::thread_singleton == nullptr || MessageQueue::thread_singleton == MessageQueue::get_main_singleton()) {
			own_queue = memnew(CallQueue);
			MessageQueue::set_thread_singleton_override(own_queue);
		}
	}

	bool remapped_for_locale = false;
	const String path = _path_remap(p_task->local_path, &remapped_for_locale);
	Error error = OK;
	Ref<Resource> result = _load(path, path != p_task->local_path ? p_task->local_path : String(), p_task->type_hint,
			p_task->cache_mode, &error, p_task->use_sub_threads, &p_task->progress);

	if (MessageQueue::thread_singleton != nullptr && MessageQueue::thread_singleton != MessageQueue::get_main_singleton()) {
		MessageQueue::thread_singleton->flush();
	}

	ResourceLoadToken *token = nullptr;
	{
		TaskLockGuard guard;
		p_task->resource = result;
		p_task->progress = 1.0f;
		p_task->error = error;
		p_task->status = error == OK ? THREAD_LOAD_LOADED : THREAD_LOAD_FAILED;
		if (p_task->wake != nullptr && p_task->must_wait) {
			p_task->wake->notify_all();
		}
		p_task->must_wait = false;
		token = p_task->token;

		if (p_task->resource.is_valid()) {
			guard.release();
			const bool ignoring = ResourceFormatLoader::is_ignoring(p_task->cache_mode);
			if (!ignoring) {
				Ref<Resource> kept;
				{
					MutexLock cache_lock(ResourceCache::get_lock());
					Ref<Resource> cached = ResourceCache::get_ref(p_task->local_path);
					if (cached.is_null()) {
						p_task->resource->set_path(p_task->local_path);
					} else if (cached != p_task->resource) {
						kept = cached;
					}
				}
				if (kept.is_valid()) {
					if (ResourceFormatLoader::is_replacing(p_task->cache_mode)) {
						kept->copy_from(p_task->resource);
					}
					p_task->resource = kept;
				}
			} else {
				p_task->resource->set_path_cache(p_task->local_path);
			}
			if (remapped_for_locale) {
				ResourceCache::set_translation_remapped(p_task->resource.ptr(), true);
			}
			release_reference(token);
		} else {
			if (!ResourceFormatLoader::is_ignoring(p_task->cache_mode)) {
				Ref<Resource> cached = ResourceCache::get_ref(p_task->local_path);
				if (cached.is_valid()) {
					p_task->resource = cached;
					p_task->status = THREAD_LOAD_LOADED;
					p_task->progress = 1.0f;
				}
			}
			guard.release();
			release_reference(token);
		}
	}

	if (own_queue != nullptr) {
		MessageQueue::set_thread_singleton_override(nullptr);
		memdelete(own_queue);
	}
	state.current_task = saved_task;
}

Ref<Resource> ResourceLoader::_load_complete_inner(ResourceLoadToken &p_token, Error *r_error) {
	if (r_error != nullptr) {
		*r_error = OK;
	}
	ResourceLoadTask *task = nullptr;
	if (p_token.private_task != nullptr) {
		task = p_token.private_task;
		// The private task may still run on the pool: its result is only
		// meaningful once it has finished, so wait for it like a shared one.
		if (task->status == THREAD_LOAD_IN_PROGRESS && task->pool_task != 0 && !task->awaited &&
				task->pool_task != WorkerThreadPool::get_singleton()->get_caller_task_id()) {
			const WorkerThreadPool::TaskID pool_task = task->pool_task;
			task_lock().unlock();
			wait_for_pool_task(pool_task);
			task_lock().lock();
			task->awaited = true;
		}
	} else {
		ResourceLoadTask **registered = thread_load_tasks().getptr(p_token.local_path);
		if (registered == nullptr) {
			if (r_error != nullptr) {
				*r_error = ERR_BUG;
			}
			ERR_FAIL_V_MSG(Ref<Resource>(), "Bug in ResourceLoader logic, please report.");
		}
		task = *registered;
		if (task->status == THREAD_LOAD_IN_PROGRESS) {
			const WorkerThreadPool::TaskID caller_task = WorkerThreadPool::get_singleton() != nullptr
					? WorkerThreadPool::get_singleton()->get_caller_task_id()
					: WorkerThreadPool::INVALID_TASK_ID;
			if ((task->pool_task != 0 && task->pool_task == caller_task) ||
					(task->caller_thread != 0 && task->caller_thread == Thread::get_caller_id())) {
				if (r_error != nullptr) {
					*r_error = ERR_BUSY;
				}
				return Ref<Resource>();
			}
			if (task->pool_task != 0) {
				const WorkerThreadPool::TaskID pool_task = task->pool_task;
				task_lock().unlock();
				const Error wait_error = wait_for_pool_task(pool_task);
				if (wait_error == ERR_BUSY) {
					task->token->reference();
					_execute_load_task(task);
				}
				task_lock().lock();
				task->awaited = true;
				for (const KeyValue<String, ResourceLoadTask *> &entry : thread_load_tasks()) {
					if (entry.value->pool_task == pool_task) {
						entry.value->awaited = true;
					}
				}
			} else if (task->must_wait) {
				if (task->wake == nullptr) {
					task->wake = memnew(std::condition_variable);
				}
				task->waiter_count++;
				while (task->must_wait) {
					task_lock().wait(*task->wake);
				}
				task->waiter_count--;
				if (task->waiter_count == 0) {
					memdelete(task->wake);
					task->wake = nullptr;
				}
			}
		}
	}
	if (draining()) {
		task->resource.unref();
		task->error = FAILED;
	}
	task_lock().unlock();
	Ref<Resource> result = task->resource;
	if (r_error != nullptr) {
		*r_error = task->error;
	}
	if (result.is_valid()) {
		_hand_on_deferred_connections(*task);
	}
	task_lock().lock();
	return result;
}

Ref<Resource> ResourceLoader::_await_load(ResourceLoadToken &p_token, Error *r_error) {
	task_lock().lock();
	Ref<Resource> result = _load_complete_inner(p_token, r_error);
	task_lock().unlock();
	return result;
}

float ResourceLoader::_task_progress(const String &p_local_path) {
	ResourceLoadTask **registered = thread_load_tasks().getptr(p_local_path);
	if (registered == nullptr) {
		return 1.0f;
	}
	ResourceLoadTask *task = *registered;
	float progress = task->progress;
	if (!task->sub_tasks.is_empty()) {
		float sum = 0.0f;
		for (const String &sub : task->sub_tasks) {
			sum += thread_load_tasks().has(sub) ? _task_progress(sub) : 1.0f;
		}
		progress = task->progress * 0.5f + (sum / float(task->sub_tasks.size())) * 0.5f;
	}
	if (progress > task->reported_progress) {
		task->reported_progress = progress;
	}
	return task->reported_progress;
}

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, CacheMode p_cache_mode, Error *r_error) {
	if (r_error != nullptr) {
		*r_error = OK;
	}
	const bool on_pool = WorkerThreadPool::get_singleton() != nullptr &&
			WorkerThreadPool::get_singleton()->get_caller_task_id() != WorkerThreadPool::INVALID_TASK_ID;
	Ref<ResourceLoadToken> token = _load_start(p_path, p_type_hint, on_pool ? LOAD_ON_POOL : LOAD_ON_CALLER, p_cache_mode, false);
	if (token.is_null()) {
		if (r_error != nullptr) {
			*r_error = FAILED;
		}
		return Ref<Resource>();
	}
	return _await_load(*token.ptr(), r_error);
}

Error ResourceLoader::load_threaded_request(const String &p_path, const String &p_type_hint, bool p_use_sub_threads, CacheMode p_cache_mode) {
	Ref<ResourceLoadToken> token = _load_start(p_path, p_type_hint, p_use_sub_threads ? LOAD_ON_POOL_DISTRIBUTED : LOAD_ON_POOL,
			p_cache_mode, true);
	return token.is_valid() ? OK : FAILED;
}

ResourceLoader::ThreadLoadStatus ResourceLoader::load_threaded_get_status(const String &p_path, float *r_progress) {
	TaskLockGuard guard;
	if (r_progress != nullptr) {
		*r_progress = 0.0f;
	}
	ResourceLoadToken **token = request_tokens().getptr(p_path);
	if (token == nullptr) {
		if (verbose()) {
			print_line("load_threaded_get_status(): No threaded load for resource path '" + p_path + "' has been initiated or its result has already been collected.");
		}
		return THREAD_LOAD_INVALID_RESOURCE;
	}
	const String local_path = (*token)->local_path;
	ResourceLoadTask *task = (*token)->private_task;
	if (task == nullptr) {
		ResourceLoadTask **registered = thread_load_tasks().getptr(local_path);
		ERR_FAIL_COND_V_MSG(registered == nullptr, THREAD_LOAD_INVALID_RESOURCE, "Bug in ResourceLoader logic, please report.");
		task = *registered;
		if (r_progress != nullptr) {
			*r_progress = _task_progress(local_path);
		}
	} else if (r_progress != nullptr) {
		*r_progress = task->progress;
	}
	return ThreadLoadStatus(task->status);
}

Ref<Resource> ResourceLoader::load_threaded_get(const String &p_path, Error *r_error) {
	TaskLockGuard guard;
	ResourceLoadToken **found = request_tokens().getptr(p_path);
	if (found == nullptr) {
		if (verbose()) {
			print_line("load_threaded_get(): No threaded load for resource path '" + p_path + "' has been initiated or its result has already been collected.");
		}
		if (r_error != nullptr) {
			*r_error = ERR_INVALID_PARAMETER;
		}
		return Ref<Resource>();
	}
	ResourceLoadToken *token = *found;
	Ref<Resource> result = _load_complete_inner(*token, r_error);
	token->request_count--;
	if (token->request_count == 0) {
		token->requested_path = String();
		request_tokens().erase(p_path);
		guard.release();
		release_reference(token);
	}
	return result;
}

void ResourceLoader::clear_thread_load_tasks() {
	TaskLockGuard guard;
	draining() = true;
	while (true) {
		bool any_running = false;
		for (const KeyValue<String, ResourceLoadTask *> &entry : thread_load_tasks()) {
			ResourceLoadTask *task = entry.value;
			if (task->status == THREAD_LOAD_IN_PROGRESS) {
				any_running = true;
				if (task->wake != nullptr && task->must_wait) {
					task->wake->notify_all();
				}
				task->must_wait = false;
			}
		}
		if (!any_running) {
			break;
		}
		guard.release();
		OS::get_singleton()->delay_usec(1000);
		guard.retake();
	}
	while (!request_tokens().is_empty()) {
		const String path = request_tokens().begin()->key;
		ResourceLoadToken *token = request_tokens().begin()->value;
		request_tokens().erase(path);
		token->requested_path = String();
		token->request_count = 0;
		release_reference(token);
	}
	for (const KeyValue<String, ResourceLoadTask *> &entry : thread_load_tasks()) {
		entry.value->token->local_path = String();
		if (entry.value->wake != nullptr) {
			memdelete(entry.value->wake);
		}
		memdelete(entry.value);
	}
	thread_load_tasks().clear();
	draining() = false;
}
