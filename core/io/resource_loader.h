#pragma once

// The process-wide front end through which every resource is loaded.

#include "core/io/resource.h"
#include "core/io/resource_format_loader.h"
#include "core/object/ref_counted.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/local_vector.h"
#include "core/variant/callable.h"

#include <condition_variable>

struct ResourceLoadTask;

/// A handle on one load, shared by everyone who waits for the same path.
/// While a handle lives its task stays registered; dropping the last
/// reference unregisters the task (and waits for its pool task when no
/// other handle uses it). Fields are guarded by the loader's task lock.
class ResourceLoadToken : public RefCounted {
	ORMCLASS(ResourceLoadToken, RefCounted);

protected:
	static void _bind_methods() {}

public:
	/// The local path of its task; emptied by `clear()`.
	String local_path;
	/// The path under which a script request registered it, or "".
	String requested_path;
	/// Outstanding script requests that use it.
	int32_t request_count = 0;
	/// The task of this token when it could not be registered (an ignoring
	/// load while another load of the same path runs); owned.
	ResourceLoadTask *private_task = nullptr;

	/// Detaches the token from its task (see the class comment).
	void clear();
	~ResourceLoadToken() override;
};

/// One "changed" connection recorded while a resource is built off the
/// main thread; made when the load's result is collected.
struct ResourceDeferredConnection {
	/// The resource whose "changed" signal is meant (not owned).
	Resource *source = nullptr;
	/// The target to connect.
	Callable callable;
	/// `Object` connection flags.
	uint32_t flags = 0;
};

/// The record of one load. Every field is guarded by the task lock.
struct ResourceLoadTask {
	/// Worker-pool task that runs (or whose thread runs) the load; 0 when none.
	WorkerThreadPool::TaskID pool_task = 0;
	/// Thread (not a pool task) that runs the load; 0 when none.
	Thread::ID caller_thread = 0;
	/// Some waiter has waited for `pool_task` already.
	bool awaited = false;
	/// Wakes the waiters of a load that runs outside the pool; shared by them.
	std::condition_variable *wake = nullptr;
	/// Waiters currently blocked on `wake`.
	uint32_t waiter_count = 0;
	/// Cleared when the load has finished.
	bool must_wait = true;
	/// The token of this task (not owned).
	ResourceLoadToken *token = nullptr;
	String local_path;
	String type_hint;
	/// The format loader's own progress, 0..1.
	float progress = 0.0f;
	/// The highest progress ever reported (never goes down).
	float reported_progress = 0.0f;
	/// Process frame of the last status poll from the main thread.
	uint64_t last_poll_frame = UINT64_MAX;
	/// A `ResourceLoader::ThreadLoadStatus`.
	int32_t status = 1;
	ResourceFormatLoader::CacheMode cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	Error error = OK;
	Ref<Resource> resource;
	/// Passed on to the format loader: it may load dependencies as tasks.
	bool use_sub_threads = false;
	/// Source paths of the loads started while this one ran (for progress).
	HashSet<String> sub_tasks;
	/// Connections recorded while loading off the main thread.
	LocalVector<ResourceDeferredConnection> deferred_connections;
};

/// Loads resources: turns a caller's path into a local project path,
/// remaps it (locale, identifier, ".remap" redirect), asks the registered
/// format loaders in order, runs the load on the calling thread or on the
/// worker pool, and keeps every loaded resource in the path cache so that
/// one path gives one live resource. Every operation is static and may be
/// called from any thread; the format-loader registry itself is changed
/// only at start-up, shut-down and from scripts on the main thread.
///
/// Loading a resource is trusting it: a resource file may carry scripts and
/// objects of any class, which run when it loads. Nothing loads "user://"
/// data received from other players (saved games, downloads, network
/// peers) as a resource; such data is read as plain values instead.
class ResourceLoader {
public:
	/// Most format loaders that can be registered at once.
	static constexpr int MAX_LOADERS = 64;

	/// State of a load seen from a script request.
	enum ThreadLoadStatus {
		THREAD_LOAD_INVALID_RESOURCE = 0,
		THREAD_LOAD_IN_PROGRESS = 1,
		THREAD_LOAD_FAILED = 2,
		THREAD_LOAD_LOADED = 3,
	};

	/// Where a load task runs.
	enum LoadExecution {
		/// On the thread that starts it, before `_load_start` returns.
		LOAD_ON_CALLER = 0,
		/// As one worker-pool task.
		LOAD_ON_POOL = 1,
		/// As one pool task whose format loader may load dependencies as tasks.
		LOAD_ON_POOL_DISTRIBUTED = 2,
	};

	using LoadToken = ResourceLoadToken;
	using LoadTask = ResourceLoadTask;
	using CacheMode = ResourceFormatLoader::CacheMode;

	// Format-loader registry.

	/// Registers a loader at the front (asked first) or at the back.
	static void add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front = false);
	/// Unregisters the first registration of the loader; the others keep their order.
	static void remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader);
	/// Number of registered loaders.
	static int get_loader_count();
	/// The loader in slot `p_index` (0 is asked first), or null.
	static Ref<ResourceFormatLoader> get_loader(int p_index);

	// Blocking loads and queries.

	/// Loads the resource at `p_path` and waits for it. Null on failure,
	/// with the error in `r_error` (may be null). A missing file gives
	/// "No loader found for resource: ..." or the format loader's message.
	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(),
			CacheMode p_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE, Error *r_error = nullptr);
	/// Whether a resource can be loaded from `p_path` (cached, or a loader
	/// that recognises the remapped path says it exists).
	static bool exists(const String &p_path, const String &p_type_hint = String());
	/// The class of the resource stored at `p_path`, or "".
	static String get_resource_type(const String &p_path);
	/// The identifier of the resource stored at `p_path`, or -1.
	static int64_t get_resource_uid(const String &p_path);
	/// Appends the dependencies that every loader recognising the remapped
	/// path reports.
	static void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false);
	/// Appends the extensions every loader reads for `p_type`, once each.
	static void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions);
	/// Whether the cache holds a live resource for the path.
	static bool has_cached(const String &p_path);
	/// The cached resource for the path, or null.
	static Ref<Resource> get_cached_ref(const String &p_path);
	/// For an imported path, the file its ".import" record names; else the path.
	static String resolve_import_path(const String &p_path);

	// Script requests.

	/// Starts a load on the pool for a script; `OK` or `FAILED`.
	static Error load_threaded_request(const String &p_path, const String &p_type_hint = String(), bool p_use_sub_threads = false,
			CacheMode p_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE);
	/// Status of the request under `p_path`, and its progress (0..1) when asked.
	static ThreadLoadStatus load_threaded_get_status(const String &p_path, float *r_progress = nullptr);
	/// Waits for the request under `p_path` and releases it.
	static Ref<Resource> load_threaded_get(const String &p_path, Error *r_error = nullptr);

	// Machinery shared with format loaders and resources.

	/// Loads `p_path` (already remapped) on the calling thread with the
	/// first registered loader that recognises it and succeeds.
	static Ref<Resource> _load(const String &p_path, const String &p_source_path, const String &p_type_hint,
			CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, float *r_progress);
	/// The local path under which tasks and the cache know `p_path`.
	static String _to_local_path(const String &p_path);
	/// `p_path` as a "res://" path when it lies in the project (the project
	/// settings' localisation); only simplified when there are no settings.
	static String localize_path(const String &p_path);
	/// Applies the locale remap, identifier resolution and ".remap" redirect.
	static String _path_remap(const String &p_path, bool *r_translation_remapped = nullptr);
	/// Starts (or joins) the load of a path; null on failure.
	static Ref<LoadToken> _load_start(const String &p_path, const String &p_type_hint, LoadExecution p_execution,
			CacheMode p_cache_mode, bool p_for_request = false);
	/// Takes the task lock, waits for the token's task and returns its result.
	static Ref<Resource> _await_load(LoadToken &p_token, Error *r_error);
	/// The reference override of this thread's current nesting level, or null.
	static Ref<Resource> get_ref_override(const String &p_local_path);
	/// Looks up (or creates, instantiating `p_type`) the override that the
	/// enclosing load uses for `p_path`.
	static Ref<Resource> ensure_resource_ref_override_for_outer_load(const String &p_path, const String &p_type);
	/// Loads active on the calling thread.
	static int get_load_nesting();
	/// Whether the calling thread is a thread other than the main one inside a load.
	static bool is_within_threaded_load();

	// Locale remaps.

	/// Replaces the locale remap table: resource path → entries "path:locale".
	static void set_locale_remaps(const HashMap<String, Vector<String>> &p_remaps);
	/// Empties the locale remap table.
	static void clear_locale_remaps();
	/// Reloads every resource that was loaded through a locale remap.
	static void reload_translated_resources();

	// Change notifications while loading off the main thread.

	/// Records a "changed" connection in the current task.
	static void defer_changed_connect(Resource *p_source, const Callable &p_callable, uint32_t p_flags);
	/// Removes a recorded connection from the current task.
	static void defer_changed_disconnect(Resource *p_source, const Callable &p_callable);
	/// Calls the callables recorded for `p_source` in the current task.
	static void emit_deferred_changed(Resource *p_source);

	/// Whether a missing dependency makes binary loads fail (true by default).
	static void set_abort_on_missing_resources(bool p_abort);
	static bool get_abort_on_missing_resources();

	/// Shut-down: fails pending loads, releases requests and tasks.
	static void clear_thread_load_tasks();

	// Internal steps, reached through the functions above.
	static void _execute_load_task(LoadTask *p_task);
	static Ref<Resource> _load_complete_inner(LoadToken &p_token, Error *r_error);
	static float _task_progress(const String &p_local_path);
	static void _hand_on_deferred_connections(LoadTask &p_task);
	static void _run_pool_load_task(void *p_task);
};

VARIANT_ENUM_CAST(ResourceLoader::ThreadLoadStatus);
