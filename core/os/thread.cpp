#include "core/os/thread.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"

#include <atomic>

namespace {

// Set before `main` runs, so the first identifier handed out is 2.
std::atomic<Thread::ID> id_counter{ Thread::MAIN_ID };

Thread::PlatformFunctions platform_functions;
Thread::LanguageHooks language_hooks;

/// What a new thread needs; freed by the thread once its body returned.
struct StartRecord {
	Thread::ID id = Thread::UNASSIGNED_ID;
	Thread::Settings settings;
	Thread::Callback callback = nullptr;
	void *userdata = nullptr;
};

} // namespace

Thread::ID Thread::take_new_id() {
	return id_counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Thread::cache_caller_id() {
	caller_id_cached = true;
	caller_id = take_new_id();
}

void Thread::make_main_thread() {
	get_caller_id();
	caller_id = MAIN_ID;
}

void Thread::set_platform_functions(const PlatformFunctions &p_functions) {
	platform_functions = p_functions;
}

void Thread::set_language_hooks(const LanguageHooks &p_hooks) {
	language_hooks = p_hooks;
}

void Thread::language_thread_enter() {
	if (language_hooks.thread_enter != nullptr) {
		language_hooks.thread_enter();
	}
}

void Thread::language_thread_exit() {
	if (language_hooks.thread_exit != nullptr) {
		language_hooks.thread_exit();
	}
}

Error Thread::set_name(const char *p_name) {
	if (platform_functions.name_thread == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return platform_functions.name_thread(p_name);
}

void *Thread::thread_body(void *p_start_record) {
	StartRecord *record = static_cast<StartRecord *>(p_start_record);

	get_caller_id();
	caller_id = record->id;

	if (platform_functions.apply_priority != nullptr) {
		platform_functions.apply_priority(record->settings.priority);
	}
	if (platform_functions.on_thread_start != nullptr) {
		platform_functions.on_thread_start();
	}
	if (language_hooks.thread_enter != nullptr) {
		language_hooks.thread_enter();
	}
	if (platform_functions.run_wrapped != nullptr) {
		platform_functions.run_wrapped(record->callback, record->userdata);
	} else {
		record->callback(record->userdata);
	}
	if (language_hooks.thread_exit != nullptr) {
		language_hooks.thread_exit();
	}
	if (platform_functions.on_thread_end != nullptr) {
		platform_functions.on_thread_end();
	}

	memdelete(record);
	return nullptr;
}

Thread::ID Thread::start(Callback p_callback, void *p_userdata, const Settings &p_settings) {
	ERR_FAIL_COND_V_MSG(id != UNASSIGNED_ID, UNASSIGNED_ID,
			"A Thread object has been re-started without wait_to_finish() having been called on it.");

	StartRecord *record = memnew(StartRecord);
	record->id = take_new_id();
	record->settings = p_settings;
	record->callback = p_callback;
	record->userdata = p_userdata;

	// Set before the thread runs, so the object already names it.
	id = record->id;
	pthread_t new_handle;
	const int err = pthread_create(&new_handle, nullptr, &Thread::thread_body, record);
	CRASH_COND_MSG(err != 0, "Failed to create a thread.");
	handle = new_handle;
	return id;
}

Thread::ID Thread::start(Callback p_callback, void *p_userdata) {
	return start(p_callback, p_userdata, Settings());
}

void Thread::wait_to_finish() {
	ERR_FAIL_COND_MSG(id == UNASSIGNED_ID, "Attempt of waiting to finish on a thread that was never started.");
	ERR_FAIL_COND_MSG(id == get_caller_id(), "Threads can't wait to finish on themselves, another thread must wait.");
	const int err = pthread_join(handle, nullptr);
	CRASH_COND_MSG(err != 0, "Failed to join a thread.");
	handle = pthread_t{};
	id = UNASSIGNED_ID;
}

Thread::~Thread() {
	if (id != UNASSIGNED_ID) {
		pthread_detach(handle);
	}
}
