#pragma once

// Operating-system threads and the identifiers that tell threads apart.
//
// Every thread of the process has a 64-bit identifier: 0 means none, 1 is the
// main thread, all others come from one process-wide atomic counter and are
// never reused. `Thread::get_caller_id` is on hot paths (every server call
// compares it with its consumer thread's): after the first call on a thread it
// is one thread-local flag test and one thread-local load.

#include "core/error/error_list.h"
#include "core/typedefs.h"

#include <pthread.h>

/// One operating-system thread, started and waited on by one owning thread
/// (the object itself is not locked).
class Thread {
public:
	/// Thread identifier; see `UNASSIGNED_ID` and `MAIN_ID`.
	typedef uint64_t ID;
	/// Body of a thread: a plain function taking the user data pointer.
	typedef void (*Callback)(void *p_userdata);

	/// No thread.
	static constexpr ID UNASSIGNED_ID = 0;
	/// The main thread, marked by `make_main_thread` during start-up.
	static constexpr ID MAIN_ID = 1;

	/// Scheduling priority; the numbering is the one scripts see.
	enum Priority : int32_t {
		PRIORITY_LOW = 0,
		PRIORITY_NORMAL = 1,
		PRIORITY_HIGH = 2,
	};

	/// Start options of a thread.
	struct Settings {
		Priority priority = PRIORITY_NORMAL;
	};

	/// Hooks a platform layer installs once at start-up, before any thread is
	/// started; each may be null. `name_thread` names the calling thread.
	// TODO: `name_thread` takes the engine's String once it exists.
	struct PlatformFunctions {
		Error (*name_thread)(const char *p_name) = nullptr;
		void (*apply_priority)(Priority p_priority) = nullptr;
		void (*on_thread_start)() = nullptr;
		void (*run_wrapped)(Callback p_callback, void *p_userdata) = nullptr;
		void (*on_thread_end)() = nullptr;
	};

	/// Calls the object layer makes so script languages learn of each thread
	/// entering and leaving; null until that layer installs them.
	struct LanguageHooks {
		void (*thread_enter)() = nullptr;
		void (*thread_exit)() = nullptr;
	};

private:
	static inline thread_local ID caller_id = UNASSIGNED_ID;
	static inline thread_local bool caller_id_cached = false;

	ID id = UNASSIGNED_ID;
	pthread_t handle{};

	static ID take_new_id();
	static void *thread_body(void *p_start_record);
	_NO_INLINE_ static void cache_caller_id();

public:
	/// Identifier of the calling thread (a fresh one on its first query).
	_FORCE_INLINE_ static ID get_caller_id() {
		if (unlikely(!caller_id_cached)) {
			cache_caller_id();
		}
		return caller_id;
	}
	/// Identifier of the main thread: always 1.
	_FORCE_INLINE_ static ID get_main_id() { return MAIN_ID; }
	/// Whether the calling thread is the main thread.
	_FORCE_INLINE_ static bool is_main_thread() { return get_caller_id() == MAIN_ID; }

	/// Marks the calling thread as the main thread (its identifier becomes 1).
	/// Start-up calls it at the beginning of each setup stage.
	static void make_main_thread();

	/// Installs the platform hooks (once, before the first thread starts).
	static void set_platform_functions(const PlatformFunctions &p_functions);
	/// Installs the script-language hooks (once, before threads start).
	static void set_language_hooks(const LanguageHooks &p_hooks);
	/// Lets the script languages set up the calling thread (through the
	/// installed hook; the languages ignore a thread already entered).
	/// Threads started here do it at start; the worker pool calls it again
	/// before each task so that languages readied later still see its threads.
	static void language_thread_enter();
	/// Lets the script languages release the calling thread's state (through
	/// the installed hook; ignored for a thread that never entered).
	static void language_thread_exit();

	/// Names the calling thread through the platform hook;
	/// `ERR_UNAVAILABLE` when no hook is installed.
	static Error set_name(const char *p_name);

	/// Identifier of the running thread, `UNASSIGNED_ID` when idle.
	_FORCE_INLINE_ ID get_id() const { return id; }
	/// Whether the object has been started and not yet waited on.
	_FORCE_INLINE_ bool is_started() const { return id != UNASSIGNED_ID; }

	/// Starts a thread running `p_callback(p_userdata)`; returns its
	/// identifier. A started object refuses (reports, returns
	/// `UNASSIGNED_ID`, leaves the running thread alone).
	ID start(Callback p_callback, void *p_userdata, const Settings &p_settings);
	/// `start` with the default settings (normal priority).
	ID start(Callback p_callback, void *p_userdata);
	/// Blocks until the thread ended; the object can then be started again.
	/// Refused (reported, returns at once) on an idle object or from the
	/// thread itself.
	void wait_to_finish();

	Thread() = default;
	Thread(const Thread &) = delete;
	Thread &operator=(const Thread &) = delete;
	/// A thread still started is detached silently and runs on its own.
	~Thread();
};
