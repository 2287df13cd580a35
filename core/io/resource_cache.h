#pragma once

// The resource cache: path → the live resource loaded from or saved to it.
// The cache holds raw, non-owning pointers; a resource enters it through
// `Resource::set_path` and leaves it when its path changes or it is
// destroyed. A resource whose reference count already reached zero (it is
// being deleted) counts as absent. Also holds the list of resources loaded
// through a locale remap, which is changed under the same lock.

#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"

class Resource;

/// Process-wide, thread-safe path → resource registry. Lock order: a
/// loader's task lock is taken before `get_lock()`, never after.
class ResourceCache {
	friend class Resource;

	/// Entry of `p_resource` under its own path: erased only when it names
	/// this resource (a successor that took the path over keeps its entry).
	static void _unregister(Resource *p_resource);
	/// Raw map edits for `Resource::set_path` (caller holds the lock).
	static void _erase_path(const String &p_path);
	static void _insert_path(const String &p_path, Resource *p_resource);

public:
	/// The cache lock (re-entrant). Held by every change of the cache.
	static Mutex &get_lock();

	/// True when a live resource is registered under `p_path`.
	static bool has(const String &p_path);
	/// The live resource registered under `p_path`, or null. A dying one is
	/// dropped from the cache and its path cleared.
	static Ref<Resource> get_ref(const String &p_path);
	/// Every live cached resource (in no particular order).
	static void get_cached_resources(List<Ref<Resource>> *r_resources);
	/// Number of entries (live or not yet swept).
	static int get_cached_resource_count();

	/// Links or unlinks `p_resource` in the locale-remapped list.
	static void set_translation_remapped(Resource *p_resource, bool p_remapped);
	/// True when `p_resource` is in the locale-remapped list.
	static bool is_translation_remapped(const Resource *p_resource);
	/// Every live member of the locale-remapped list, in link order.
	static void get_translation_remapped(List<Ref<Resource>> *r_resources);

	/// Frees the map at process exit: entries and their path strings go,
	/// never the resources they name.
	static void clear();
};
