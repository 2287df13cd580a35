#include "core/io/register_resource_loader_types.h"

#include "core/io/resource_loader.h"
#include "core/io/resource_loader_hooks.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"

namespace {

Ref<Resource> load_ignoring_cache(const String &p_path, const String &p_type_hint) {
	return ResourceLoader::load(p_path, p_type_hint, ResourceFormatLoader::CACHE_MODE_IGNORE);
}

String path_remap(const String &p_path) {
	return ResourceLoader::_path_remap(p_path);
}

} // namespace

void register_resource_loader_types() {
	ClassDB::register_class<ResourceFormatLoader>();
	ClassDB::register_class<ResourceFormatSaver>();
	ClassDB::register_class<ResourceLoadToken>();

	ResourceLoaderHooks &hooks = resource_loader_hooks();
	hooks.load_ignoring_cache = &load_ignoring_cache;
	hooks.path_remap = &path_remap;
	hooks.is_inside_threaded_load = &ResourceLoader::is_within_threaded_load;
	hooks.emit_changed_during_load = &ResourceLoader::emit_deferred_changed;
	hooks.connect_changed_during_load = &ResourceLoader::defer_changed_connect;
	hooks.disconnect_changed_during_load = &ResourceLoader::defer_changed_disconnect;
	hooks.get_resource_uid = &ResourceLoader::get_resource_uid;
}

void unregister_resource_loader_types() {
	ResourceLoader::clear_thread_load_tasks();
}
