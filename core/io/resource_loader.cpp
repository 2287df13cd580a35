#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/error/error_macros.h"
#include "core/string/vformat.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader_state.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/os/os.h"
#include "core/string/print_string.h"

namespace {

/// The registry: densely packed from slot 0, slot 0 asked first.
Ref<ResourceFormatLoader> loader_slots[ResourceLoader::MAX_LOADERS];
int32_t loader_count = 0;

std::atomic<bool> abort_on_missing_resources{ true };

bool verbose() {
	return OS::get_singleton() != nullptr && OS::get_singleton()->is_stdout_verbose();
}

} // namespace

namespace resource_loader_state {

void TaskLock::lock() {
	if (hold_count++ == 0) {
		mutex.lock();
	}
}

void TaskLock::unlock() {
	if (--hold_count == 0) {
		mutex.unlock();
	}
}

void TaskLock::wait(std::condition_variable &p_wake) {
	std::unique_lock<std::mutex> adopted(mutex, std::adopt_lock);
	p_wake.wait(adopted);
	adopted.release();
}

TaskLockGuard::TaskLockGuard() {
	task_lock().lock();
}

TaskLockGuard::~TaskLockGuard() {
	if (held) {
		task_lock().unlock();
	}
}

void TaskLockGuard::release() {
	if (held) {
		held = false;
		task_lock().unlock();
	}
}

void TaskLockGuard::retake() {
	if (!held) {
		held = true;
		task_lock().lock();
	}
}

TaskLock &task_lock() {
	static TaskLock lock;
	return lock;
}

ThreadState &thread_state() {
	static thread_local ThreadState state;
	return state;
}

HashMap<String, ResourceLoadTask *> &thread_load_tasks() {
	static HashMap<String, ResourceLoadTask *> tasks;
	return tasks;
}

HashMap<String, ResourceLoadToken *> &request_tokens() {
	static HashMap<String, ResourceLoadToken *> tokens;
	return tokens;
}

bool &draining() {
	static bool flag = false;
	return flag;
}

} // namespace resource_loader_state

using namespace resource_loader_state;

void ResourceLoader::add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front) {
	ERR_FAIL_COND(p_format_loader.is_null());
	ERR_FAIL_COND(loader_count >= MAX_LOADERS);
	if (p_at_front) {
		for (int i = loader_count; i > 0; i--) {
			loader_slots[i] = loader_slots[i - 1];
		}
		loader_slots[0] = p_format_loader;
	} else {
		loader_slots[loader_count] = p_format_loader;
	}
	loader_count++;
}

void ResourceLoader::remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader) {
	ERR_FAIL_COND(p_format_loader.is_null());
	int i = 0;
	for (; i < loader_count; i++) {
		if (loader_slots[i] == p_format_loader) {
			break;
		}
	}
	ERR_FAIL_COND(i >= loader_count);
	for (int j = i; j < loader_count - 1; j++) {
		loader_slots[j] = loader_slots[j + 1];
	}
	loader_slots[loader_count - 1].unref();
	loader_count--;
}

int ResourceLoader::get_loader_count() {
	return loader_count;
}

Ref<ResourceFormatLoader> ResourceLoader::get_loader(int p_index) {
	if (p_index < 0 || p_index >= loader_count) {
		return Ref<ResourceFormatLoader>();
	}
	return loader_slots[p_index];
}

String ResourceLoader::_to_local_path(const String &p_path) {
	if (p_path.begins_with("uid://")) {
		const int64_t id = ResourceUID::text_to_id_static(p_path);
		if (id != ResourceUIDConstants::INVALID_ID && ResourceUID::get_singleton() != nullptr) {
			return ResourceUID::get_singleton()->get_id_path(id);
		}
	}
	if (p_path.is_absolute_path()) {
		return localize_path(p_path);
	}
	return ("res://" + p_path).simplify_path();
}

String ResourceLoader::localize_path(const String &p_path) {
	// Without project settings there is no project directory to map onto
	// "res://"; the path is only simplified, as the settings do without one.
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->localize_path(p_path) : p_path.simplify_path();
}

Ref<Resource> ResourceLoader::_load(const String &p_path, const String &p_source_path, const String &p_type_hint,
		CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, float *r_progress) {
	const String source_path = p_source_path.is_empty() ? p_path : p_source_path;
	ThreadState &state = thread_state();
	state.load_nesting++;
	if (!state.load_path_stack.is_empty()) {
		TaskLockGuard guard;
		const String &parent = state.load_path_stack[state.load_path_stack.size() - 1];
		ResourceLoadTask **parent_task = thread_load_tasks().getptr(parent);
		if (parent_task != nullptr && source_path != parent) {
			(*parent_task)->sub_tasks.insert(source_path);
		}
	}
	state.load_path_stack.push_back(source_path);

	if (verbose()) {
		print_line(vformat("Loading resource: %s", p_path));
	}

	bool found = false;
	Ref<Resource> result;
	for (int i = 0; i < loader_count; i++) {
		// Hold the loader for the call: a script may unregister it meanwhile.
		const Ref<ResourceFormatLoader> format_loader = loader_slots[i];
		if (format_loader.is_null() || !format_loader->recognize_path(p_path, p_type_hint)) {
			continue;
		}
		found = true;
		result = format_loader->load(p_path, source_path, r_error, p_use_sub_threads, r_progress, p_cache_mode);
		if (result.is_valid()) {
			break;
		}
	}

	state.load_path_stack.remove_at(state.load_path_stack.size() - 1);
	state.ref_overrides.erase(state.load_nesting);
	state.load_nesting--;

	if (result.is_valid()) {
		return result;
	}
	if (verbose()) {
		print_line(vformat("Failed loading resource: %s", p_path));
	}
	ERR_FAIL_COND_V_MSG(found, Ref<Resource>(), vformat("Failed loading resource: %s.", p_path));
	if (r_error != nullptr) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	ERR_FAIL_V_MSG(Ref<Resource>(), vformat("No loader found for resource: %s (expected type: %s)", p_path,
											  p_type_hint.is_empty() ? String("unknown") : p_type_hint));
}

String ResourceLoader::get_resource_type(const String &p_path) {
	const String local_path = _to_local_path(p_path);
	for (int i = 0; i < loader_count; i++) {
		const String type = loader_slots[i]->get_resource_type(local_path);
		if (!type.is_empty()) {
			return type;
		}
	}
	return String();
}

int64_t ResourceLoader::get_resource_uid(const String &p_path) {
	const String local_path = _to_local_path(p_path);
	for (int i = 0; i < loader_count; i++) {
		const int64_t id = loader_slots[i]->get_resource_uid(local_path);
		if (id != ResourceUIDConstants::INVALID_ID) {
			return id;
		}
	}
	return ResourceUIDConstants::INVALID_ID;
}

void ResourceLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	const String remapped = _path_remap(_to_local_path(p_path));
	for (int i = 0; i < loader_count; i++) {
		const Ref<ResourceFormatLoader> format_loader = loader_slots[i];
		if (format_loader->recognize_path(remapped, String())) {
			format_loader->get_dependencies(remapped, p_dependencies, p_add_types);
		}
	}
}

void ResourceLoader::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) {
	HashSet<String> seen;
	for (int i = 0; i < loader_count; i++) {
		List<String> extensions;
		loader_slots[i]->get_recognized_extensions_for_type(p_type, &extensions);
		for (const String &extension : extensions) {
			if (!seen.has(extension)) {
				seen.insert(extension);
				p_extensions->push_back(extension);
			}
		}
	}
}

bool ResourceLoader::exists(const String &p_path, const String &p_type_hint) {
	const String local_path = _to_local_path(p_path);
	if (ResourceCache::has(local_path)) {
		return true;
	}
	const String remapped = _path_remap(local_path);
	for (int i = 0; i < loader_count; i++) {
		const Ref<ResourceFormatLoader> format_loader = loader_slots[i];
		if (format_loader->recognize_path(remapped, p_type_hint) && format_loader->exists(remapped)) {
			return true;
		}
	}
	return false;
}

bool ResourceLoader::has_cached(const String &p_path) {
	return ResourceCache::has(_to_local_path(p_path));
}

Ref<Resource> ResourceLoader::get_cached_ref(const String &p_path) {
	return ResourceCache::get_ref(_to_local_path(p_path));
}

Ref<Resource> ResourceLoader::get_ref_override(const String &p_local_path) {
	ThreadState &state = thread_state();
	const HashMap<String, Ref<Resource>> *level = state.ref_overrides.getptr(state.load_nesting);
	if (level == nullptr) {
		return Ref<Resource>();
	}
	const Ref<Resource> *entry = level->getptr(p_local_path);
	return entry != nullptr ? *entry : Ref<Resource>();
}

Ref<Resource> ResourceLoader::ensure_resource_ref_override_for_outer_load(const String &p_path, const String &p_type) {
	ThreadState &state = thread_state();
	ERR_FAIL_COND_V(state.load_nesting == 0, Ref<Resource>());
	const String local_path = _to_local_path(p_path);
	HashMap<String, Ref<Resource>> &level = state.ref_overrides[state.load_nesting - 1];
	if (Ref<Resource> *entry = level.getptr(local_path)) {
		return *entry;
	}
	Object *obj = ClassDB::instantiate(p_type);
	ERR_FAIL_NULL_V(obj, Ref<Resource>());
	Resource *resource = Object::cast_to<Resource>(obj);
	if (resource == nullptr) {
		memdelete(obj);
		ERR_FAIL_V(Ref<Resource>());
	}
	Ref<Resource> held(resource);
	level[local_path] = held;
	return held;
}

int ResourceLoader::get_load_nesting() {
	return thread_state().load_nesting;
}

bool ResourceLoader::is_within_threaded_load() {
	return thread_state().load_nesting > 0 && !Thread::is_main_thread();
}

void ResourceLoader::reload_translated_resources() {
	List<Ref<Resource>> members;
	ResourceCache::get_translation_remapped(&members);
	for (const Ref<Resource> &member : members) {
		member->reload_from_file();
	}
}

void ResourceLoader::set_abort_on_missing_resources(bool p_abort) {
	abort_on_missing_resources.store(p_abort);
}

bool ResourceLoader::get_abort_on_missing_resources() {
	return abort_on_missing_resources.load();
}
