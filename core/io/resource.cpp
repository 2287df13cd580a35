#include "core/io/resource.h"

#include "core/io/resource_cache.h"
#include "core/io/resource_loader_hooks.h"
#include "core/math/random_global.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"

namespace {

/// Offers a hook without a result to the script, then the extension. True
/// when one of them ran it.
bool dispatch_void_hook(Resource *p_self, const StringName &p_name, ExtensionOverrideSlot &p_slot, const Variant *p_arg) {
	const Variant *args[1] = { p_arg };
	Variant ignored;
	if (call_script_override(p_self, p_name, p_arg != nullptr ? args : nullptr, p_arg != nullptr ? 1 : 0, ignored)) {
		return true;
	}
	if (ExtensionVirtualCall call = find_extension_override(p_self, p_name, p_slot)) {
		if (p_arg != nullptr) {
			const void *raw_args[1] = { p_arg };
			call(p_self->_get_extension_instance(), raw_args, nullptr);
		} else {
			call(p_self->_get_extension_instance(), nullptr, nullptr);
		}
		return true;
	}
	return false;
}

/// True while the calling thread runs a threaded load that takes over the
/// resource's "changed" traffic.
bool inside_threaded_load() {
	const ResourceLoaderHooks &hooks = resource_loader_hooks();
	return !Thread::is_main_thread() && hooks.is_inside_threaded_load != nullptr && hooks.is_inside_threaded_load();
}

/// The scene-unique identifier generator: one PCG32 for the process, seeded
/// from the clock on first use.
struct SceneIdGenerator {
	BinaryMutex lock;
	PCG32 pcg;
	uint64_t current_seed = 0;

	SceneIdGenerator() {
		pcg.seed(0, RandomPCG::DEFAULT_INC);
	}
};

SceneIdGenerator &scene_id_generator() {
	static SceneIdGenerator generator;
	return generator;
}

/// Digits of the identifier alphabet shared with UID texts: 0..24 → 'a'..'y', 25..33 → '0'..'8'.
char32_t base34_digit(uint32_t p_value) {
	return p_value < 25 ? char32_t('a' + p_value) : char32_t('0' + (p_value - 25));
}

} // namespace

Resource::Resource() = default;

Resource::~Resource() {
	if (!path_cache.is_empty() || remap_linked) {
		ResourceCache::_unregister(this);
	}
}

// Paths ---------------------------------------------------------------------

void Resource::set_path(const String &p_path, bool p_take_over) {
	if (p_path == path_cache) {
		return;
	}
	const bool take_over = p_take_over && !p_path.is_empty();
	{
		Mutex &cache_lock = ResourceCache::get_lock();
		MutexLock lock(cache_lock);
		if (!path_cache.is_empty()) {
			ResourceCache::_erase_path(path_cache);
		}
		path_cache = String();

		Ref<Resource> existing = p_path.is_empty() ? Ref<Resource>() : ResourceCache::get_ref(p_path);
		if (existing.is_valid()) {
			if (!take_over) {
				ERR_FAIL_MSG("Another resource is loaded from path '" + p_path + "' (possible cyclic resource inclusion).");
			}
			existing->path_cache = String();
			ResourceCache::_erase_path(p_path);
		}
		path_cache = p_path;
		if (!path_cache.is_empty()) {
			ResourceCache::_insert_path(path_cache, this);
		}
		// `existing` is released under the lock: if it was the last holder,
		// the destructor re-enters the (re-entrant) lock and finds no entry.
	}
	_on_path_changed();
}

void Resource::set_path_cache(const String &p_path) {
	path_cache = p_path;
	const Variant path(p_path);
	dispatch_void_hook(this, SNAME("_set_path_cache"), set_path_cache_override, &path);
}

bool Resource::is_built_in_path(const String &p_path) {
	return p_path.is_empty() || p_path.find("::") != -1 || p_path.begins_with("local://");
}

bool Resource::is_built_in() const {
	return is_built_in_path(path_cache);
}

// Hooks ---------------------------------------------------------------------

void Resource::reset_state() {
	dispatch_void_hook(this, SNAME("_reset_state"), reset_state_override, nullptr);
}

void Resource::setup_local_to_scene() {
	emit_signal(SNAME("setup_local_to_scene_requested"));
	dispatch_void_hook(this, SNAME("_setup_local_to_scene"), setup_local_to_scene_override, nullptr);
}

RID Resource::get_rid() const {
	Resource *self = const_cast<Resource *>(this);
	Variant answer;
	if (call_script_override(self, SNAME("_get_rid"), nullptr, 0, answer)) {
		return answer.get_type() == Variant::RID ? RID(answer) : RID();
	}
	if (ExtensionVirtualCall call = find_extension_override(self, SNAME("_get_rid"), get_rid_override)) {
		RID rid;
		call(_get_extension_instance(), nullptr, &rid);
		return rid;
	}
	// An extension class's own RID callback belongs to the extension
	// interface, which does not offer one in this build.
	return RID();
}

// Copying -------------------------------------------------------------------

Error Resource::copy_from(const Ref<Resource> &p_resource) {
	ERR_FAIL_COND_V(p_resource.is_null(), ERR_INVALID_PARAMETER);
	if (get_class() != p_resource->get_class()) {
		return ERR_INVALID_PARAMETER;
	}
	block_changed_emission();
	reset_state();
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		if (property.name == "resource_path") {
			continue;
		}
		set(property.name, p_resource->get(property.name));
	}
	unblock_changed_emission();
	return OK;
}

void Resource::reload_from_file() {
	const String path = path_cache;
	if (!path.begins_with("res://") || path.find("::") != -1) {
		return;
	}
	const ResourceLoaderHooks &hooks = resource_loader_hooks();
	if (hooks.load_ignoring_cache == nullptr) {
		return;
	}
	const String remapped = hooks.path_remap != nullptr ? hooks.path_remap(path) : path;
	Ref<Resource> reloaded = hooks.load_ignoring_cache(remapped, get_class());
	if (reloaded.is_valid()) {
		copy_from(reloaded);
	}
}

// Name, local scene, scene-unique id ----------------------------------------

void Resource::set_name(const String &p_name) {
	name = p_name;
	emit_changed();
}

Object *Resource::_get_local_scene_object() const {
	return reinterpret_cast<Object *>(local_scene);
}

bool Resource::is_valid_scene_unique_id(const String &p_id) {
	for (int i = 0; i < p_id.length(); i++) {
		const char32_t c = p_id[i];
		const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
		if (!ok) {
			return false;
		}
	}
	return true;
}

void Resource::set_scene_unique_id(const String &p_id) {
	const bool is_valid = is_valid_scene_unique_id(p_id);
	if (!is_valid) {
		scene_unique_id = generate_scene_unique_id();
	}
	ERR_FAIL_COND_MSG(!is_valid, "The scene unique ID must contain only letters, numbers, and underscores.");
	scene_unique_id = p_id;
}

String Resource::generate_scene_unique_id() {
	SceneIdGenerator &generator = scene_id_generator();
	uint32_t value;
	{
		MutexLock lock(generator.lock);
		if (generator.current_seed == 0) {
			const OS *os = OS::get_singleton();
			uint32_t h = HASH_MURMUR3_SEED;
			h = hash_murmur3_one_32(static_cast<uint32_t>(os != nullptr ? os->get_ticks_usec() : 0), h);
			const OS::DateTime dt = os != nullptr ? os->get_datetime() : OS::DateTime();
			h = hash_murmur3_one_32(static_cast<uint32_t>(dt.year), h);
			h = hash_murmur3_one_32(dt.month, h);
			h = hash_murmur3_one_32(dt.day, h);
			h = hash_murmur3_one_32(dt.hour, h);
			h = hash_murmur3_one_32(dt.minute, h);
			h = hash_murmur3_one_32(dt.second, h);
			h = hash_murmur3_one_32(Math::rand(), h);
			generator.pcg.seed(uint64_t(h), RandomPCG::DEFAULT_INC);
			generator.current_seed = h;
		}
		value = generator.pcg.next();
	}
	static constexpr int CHARACTERS = 5;
	char32_t text[CHARACTERS + 1];
	for (int i = 0; i < CHARACTERS; i++) {
		text[i] = base34_digit(value % 34);
		value /= 34;
	}
	text[CHARACTERS] = 0;
	return String(text);
}

// Changed signal ------------------------------------------------------------

void Resource::emit_changed() {
	if (emit_changed_state != EMIT_CHANGED_UNBLOCKED) {
		emit_changed_state = EMIT_CHANGED_BLOCKED_PENDING_EMIT;
		return;
	}
	if (inside_threaded_load()) {
		const ResourceLoaderHooks &hooks = resource_loader_hooks();
		if (hooks.emit_changed_during_load != nullptr) {
			hooks.emit_changed_during_load(this);
			return;
		}
	}
	emit_signal(SNAME("changed"));
}

void Resource::connect_changed_signal(const Callable &p_callable, uint32_t p_flags) {
	if (inside_threaded_load()) {
		const ResourceLoaderHooks &hooks = resource_loader_hooks();
		if (hooks.connect_changed_during_load != nullptr) {
			hooks.connect_changed_during_load(this, p_callable, p_flags);
			return;
		}
	}
	if (!(p_flags & CONNECT_REFERENCE_COUNTED) && is_connected(SNAME("changed"), p_callable)) {
		return;
	}
	connect(SNAME("changed"), p_callable, p_flags);
}

void Resource::disconnect_changed(const Callable &p_callable) {
	if (inside_threaded_load()) {
		const ResourceLoaderHooks &hooks = resource_loader_hooks();
		if (hooks.disconnect_changed_during_load != nullptr) {
			hooks.disconnect_changed_during_load(this, p_callable);
			return;
		}
	}
	if (is_connected(SNAME("changed"), p_callable)) {
		disconnect(SNAME("changed"), p_callable);
	}
}

void Resource::block_changed_emission() {
	if (emit_changed_state == EMIT_CHANGED_UNBLOCKED) {
		emit_changed_state = EMIT_CHANGED_BLOCKED;
	}
}

void Resource::unblock_changed_emission() {
	const EmitChangedState previous = emit_changed_state;
	emit_changed_state = EMIT_CHANGED_UNBLOCKED;
	if (previous == EMIT_CHANGED_BLOCKED_PENDING_EMIT) {
		emit_changed();
	}
}

// Registration --------------------------------------------------------------

void Resource::_bind_methods() {
	ClassDB::bind_method("set_path", &Resource::_set_path);
	ClassDB::bind_method("take_over_path", &Resource::_take_over_path);
	ClassDB::bind_method("get_path", &Resource::get_path);
	ClassDB::bind_method("set_path_cache", &Resource::set_path_cache);
	ClassDB::bind_method("set_name", &Resource::set_name);
	ClassDB::bind_method("get_name", &Resource::get_name);
	ClassDB::bind_method("get_rid", &Resource::get_rid);
	ClassDB::bind_method("set_local_to_scene", &Resource::set_local_to_scene);
	ClassDB::bind_method("is_local_to_scene", &Resource::is_local_to_scene);
	ClassDB::bind_method("get_local_scene", &Resource::_get_local_scene_object);
	ClassDB::bind_method("setup_local_to_scene", &Resource::setup_local_to_scene);
	ClassDB::bind_method("reset_state", &Resource::reset_state);
	ClassDB::bind_method("set_id_for_path", &Resource::set_id_for_path);
	ClassDB::bind_method("get_id_for_path", &Resource::get_id_for_path);
	ClassDB::bind_method("is_built_in", &Resource::is_built_in);
	ClassDB::bind_static_method(get_class_static(), "generate_scene_unique_id", &Resource::generate_scene_unique_id);
	ClassDB::bind_method("set_scene_unique_id", &Resource::set_scene_unique_id);
	ClassDB::bind_method("get_scene_unique_id", &Resource::get_scene_unique_id);
	ClassDB::bind_method("emit_changed", &Resource::emit_changed);
	ClassDB::bind_method("duplicate", &Resource::duplicate, false);
	ClassDB::bind_method("duplicate_deep", &Resource::duplicate_deep, DEEP_DUPLICATE_INTERNAL);

	ADD_SIGNAL(MethodInfo("changed"));
	ADD_SIGNAL(MethodInfo("setup_local_to_scene_requested"));

	ADD_GROUP("Resource", "resource_");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "resource_local_to_scene"), "set_local_to_scene", "is_local_to_scene");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_path", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR), "set_path", "get_path");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_name"), "set_name", "get_name");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_scene_unique_id", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NONE), "set_scene_unique_id", "get_scene_unique_id");

	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_NONE);
	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_INTERNAL);
	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_ALL);

	ClassDB::add_virtual_method(get_class_static(), MethodInfo("_setup_local_to_scene"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo(PropertyInfo(Variant::RID, String()), "_get_rid"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo("_reset_state"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo("_set_path_cache", PropertyInfo(Variant::STRING, "path")));
}
