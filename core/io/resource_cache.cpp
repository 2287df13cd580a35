#include "core/io/resource_cache.h"

#include "core/io/resource.h"
#include "core/io/resource_loader_hooks.h"
#include "core/templates/hash_map.h"

namespace {

/// The cache's state. Built on first use and never destroyed by static
/// destruction (resources may still unregister during exit); `clear` frees
/// the map's entries.
struct ResourceCacheState {
	Mutex lock;
	HashMap<String, Resource *> resources;
	/// Head and tail of the locale-remapped list.
	Resource *remap_first = nullptr;
	Resource *remap_last = nullptr;
};

ResourceCacheState &state() {
	static ResourceCacheState *s = new ResourceCacheState;
	return *s;
}

} // namespace

ResourceLoaderHooks &resource_loader_hooks() {
	static ResourceLoaderHooks hooks;
	return hooks;
}

Mutex &ResourceCache::get_lock() {
	return state().lock;
}

void ResourceCache::_unregister(Resource *p_resource) {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	if (!p_resource->path_cache.is_empty()) {
		Resource **entry = s.resources.getptr(p_resource->path_cache);
		if (entry != nullptr && *entry == p_resource) {
			s.resources.erase(p_resource->path_cache);
		}
	}
	if (p_resource->remap_linked) {
		set_translation_remapped(p_resource, false);
	}
}

void ResourceCache::_erase_path(const String &p_path) {
	state().resources.erase(p_path);
}

void ResourceCache::_insert_path(const String &p_path, Resource *p_resource) {
	state().resources.insert(p_path, p_resource);
}

bool ResourceCache::has(const String &p_path) {
	return get_ref(p_path).is_valid();
}

Ref<Resource> ResourceCache::get_ref(const String &p_path) {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	Resource **entry = s.resources.getptr(p_path);
	if (entry == nullptr) {
		return Ref<Resource>();
	}
	Resource *resource = *entry;
	Ref<Resource> held(resource);
	if (held.is_null()) {
		// Its count reached zero: it is being deleted and must not be handed
		// out again. Its destructor then finds nothing to erase.
		resource->path_cache = String();
		s.resources.erase(p_path);
	}
	return held;
}

void ResourceCache::get_cached_resources(List<Ref<Resource>> *r_resources) {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	for (const KeyValue<String, Resource *> &entry : s.resources) {
		Ref<Resource> held(entry.value);
		if (held.is_valid()) {
			r_resources->push_back(held);
		}
	}
}

int ResourceCache::get_cached_resource_count() {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	return int(s.resources.size());
}

void ResourceCache::set_translation_remapped(Resource *p_resource, bool p_remapped) {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	if (p_remapped == p_resource->remap_linked) {
		return;
	}
	if (p_remapped) {
		p_resource->remap_prev = s.remap_last;
		p_resource->remap_next = nullptr;
		if (s.remap_last != nullptr) {
			s.remap_last->remap_next = p_resource;
		} else {
			s.remap_first = p_resource;
		}
		s.remap_last = p_resource;
	} else {
		if (p_resource->remap_prev != nullptr) {
			p_resource->remap_prev->remap_next = p_resource->remap_next;
		} else {
			s.remap_first = p_resource->remap_next;
		}
		if (p_resource->remap_next != nullptr) {
			p_resource->remap_next->remap_prev = p_resource->remap_prev;
		} else {
			s.remap_last = p_resource->remap_prev;
		}
		p_resource->remap_prev = nullptr;
		p_resource->remap_next = nullptr;
	}
	p_resource->remap_linked = p_remapped;
}

bool ResourceCache::is_translation_remapped(const Resource *p_resource) {
	MutexLock lock(state().lock);
	return p_resource->remap_linked;
}

void ResourceCache::get_translation_remapped(List<Ref<Resource>> *r_resources) {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	for (Resource *r = s.remap_first; r != nullptr; r = r->remap_next) {
		Ref<Resource> held(r);
		if (held.is_valid()) {
			r_resources->push_back(held);
		}
	}
}

void ResourceCache::clear() {
	ResourceCacheState &s = state();
	MutexLock lock(s.lock);
	s.resources.clear();
}
