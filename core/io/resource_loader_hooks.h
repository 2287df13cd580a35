#pragma once

// The few calls `Resource` and `ResourceUID` make into the resource loader.
// The loader installs them when it starts; until then (and in programs that
// have no loader) each is null and the caller falls back as documented at
// the call site. Kept as plain function pointers so that the resource base
// does not depend on the loader.

#include "core/io/resource_uid_id.h"
#include "core/string/ustring.h"

class Resource;
class Callable;
template <class T>
class Ref;

/// The loader's entry points used by the resource base. Install once at
/// start-up, before resources are used on other threads.
struct ResourceLoaderHooks {
	/// Loads `p_path` (already remapped) with the class name as type hint,
	/// ignoring the cache; null on failure. Used by `Resource::reload_from_file`.
	Ref<Resource> (*load_ignoring_cache)(const String &p_path, const String &p_type_hint) = nullptr;
	/// The loader's remap of a path (locale, UID, remap file). Identity when null.
	String (*path_remap)(const String &p_path) = nullptr;
	/// True when the calling thread is inside a threaded resource load
	/// (`ResourceLoader::load_nesting` above zero on a worker thread).
	bool (*is_inside_threaded_load)() = nullptr;
	/// Inside a threaded load: hands "changed" emissions and connections of
	/// `p_resource` to the running load task.
	void (*emit_changed_during_load)(Resource *p_resource) = nullptr;
	void (*connect_changed_during_load)(Resource *p_resource, const Callable &p_callable, uint32_t p_flags) = nullptr;
	void (*disconnect_changed_during_load)(Resource *p_resource, const Callable &p_callable) = nullptr;
	/// The identifier a registered format loader knows for `p_path`, or
	/// `ResourceUIDConstants::INVALID_ID`. Used by `ResourceUID::path_to_uid`.
	int64_t (*get_resource_uid)(const String &p_path) = nullptr;
};

/// The installed hooks (all null until the loader fills them).
ResourceLoaderHooks &resource_loader_hooks();

/// The project settings `ResourceUID` reads. Installed by the project
/// settings when they start; until then the defaults noted below apply.
struct ResourceUIDProjectHooks {
	/// The project data directory name (default ".ormel").
	String (*get_project_data_dir_name)() = nullptr;
	/// "application/config/name" with feature overrides, as display text (default "").
	String (*get_project_name)() = nullptr;
	/// `ProjectSettings::localize_path` (default: the path unchanged).
	String (*localize_path)(const String &p_path) = nullptr;
};

/// The installed project hooks (all null until the settings fill them).
ResourceUIDProjectHooks &resource_uid_project_hooks();
