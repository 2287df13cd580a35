#pragma once

// `Resource`: the base of every saveable data object (textures, meshes,
// scripts, scenes...). A reference-counted object with a path registered in
// the resource cache (one live resource per path), a user-visible name, an
// identifier unique inside its file, the local-to-scene setting, the
// "changed" signal with an emission block, and copying/duplication.

#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/templates/hash_map.h"
#include "core/templates/rid.h"
#include "core/variant/variant.h"

class Node;
class Resource;

/// The map that one duplication operation shares: source resource → its
/// copy. Both sides are held, so sources and copies stay alive as long as the
/// table. Keyed by the source's identity.
class ResourceDuplicateRemap {
	struct Entry {
		Ref<Resource> source;
		Ref<Resource> copy;
	};
	HashMap<const Resource *, Entry> entries;

public:
	/// The copy recorded for `p_source`, or null.
	Ref<Resource> get(const Resource *p_source) const;
	/// Records (or replaces) the copy of `p_source`.
	void set(const Ref<Resource> &p_source, const Ref<Resource> &p_copy);
	bool has(const Resource *p_source) const { return entries.has(p_source); }
	int size() const { return int(entries.size()); }
};

/// Base of every saveable data object. Owned through `Ref<Resource>`; the
/// path, name and local-scene fields belong to the thread that uses the
/// resource; the resource cache is thread-safe.
class Resource : public RefCounted {
	ORMCLASS(Resource, RefCounted);

public:
	/// Which sub-resources a deep copy duplicates.
	enum DeepDuplicateMode {
		/// No sub-resource is duplicated.
		DEEP_DUPLICATE_NONE = 0,
		/// Only sub-resources without a file of their own.
		DEEP_DUPLICATE_INTERNAL = 1,
		/// Every sub-resource except scripts.
		DEEP_DUPLICATE_ALL = 2,
		/// Bound of the valid modes; also the mode of a copy for a local scene.
		RESOURCE_DEEP_DUPLICATE_MAX = 3,
	};

	/// The request handed down through one copy operation.
	struct DuplicateParams {
		/// Copy arrays, dictionaries and packed arrays, and allow sub-resource copies.
		bool deep = false;
		/// Which sub-resources are copied (`RESOURCE_DEEP_DUPLICATE_MAX` for a local scene).
		DeepDuplicateMode subres_mode = RESOURCE_DEEP_DUPLICATE_MAX;
		/// When set, the copy is made for this scene instance (not owned).
		Node *local_scene = nullptr;
	};

private:
	friend class ResourceCache;

	/// States of the changed-emission block.
	enum EmitChangedState : int32_t {
		EMIT_CHANGED_UNBLOCKED = 0,
		EMIT_CHANGED_BLOCKED = 1,
		EMIT_CHANGED_BLOCKED_PENDING_EMIT = 2,
	};

	String name;
	String path_cache;
	String scene_unique_id;
	EmitChangedState emit_changed_state = EMIT_CHANGED_UNBLOCKED;
	bool local_to_scene = false;
	Node *local_scene = nullptr;

	/// Membership in the cache's list of locale-remapped resources (changed
	/// under the resource cache lock only).
	Resource *remap_prev = nullptr;
	Resource *remap_next = nullptr;
	bool remap_linked = false;

	/// Extension implementations of the four script-overridable hooks.
	mutable ExtensionOverrideSlot setup_local_to_scene_override;
	mutable ExtensionOverrideSlot get_rid_override;
	mutable ExtensionOverrideSlot set_path_cache_override;
	mutable ExtensionOverrideSlot reset_state_override;

	/// `duplicate_value` of one stored value (see the duplication rules).
	static Variant _duplicate_value(const Variant &p_value, const DuplicateParams &p_params, uint32_t p_usage);

protected:
	static void _bind_methods();

	/// Hook called by `set_path` after the path changed.
	virtual void _on_path_changed() {}
	/// Hook for dropping state tied to a local scene; empty here.
	virtual void reset_local_scene() {}
	/// The copy step: a new instance with every stored property taken over
	/// per `p_params`. Needs an active remap table (every entry point makes one).
	virtual Ref<Resource> _duplicate(const DuplicateParams &p_params) const;

	/// Script-facing `set_path` (no take-over).
	void _set_path(const String &p_path) { set_path(p_path, false); }
	/// Script-facing `take_over_path`.
	void _take_over_path(const String &p_path) { set_path(p_path, true); }
	/// Script-facing `duplicate_deep` with an integer mode.
	Ref<Resource> _duplicate_deep_bind(int p_mode) const { return duplicate_deep(DeepDuplicateMode(p_mode)); }

public:
	/// Default file extension for saving resources of this class ("res").
	virtual String get_resource_extension() const { return "res"; }
	/// True when the editor may reload this resource from its file.
	virtual bool editor_can_reload_from_file() { return true; }
	/// Offers "_reset_state" to a script or extension override; nothing else.
	virtual void reset_state();
	/// Copies `p_resource`'s stored properties (values shared) into this
	/// resource, inside one changed-emission block. `ERR_INVALID_PARAMETER`
	/// for a null resource or one of another class.
	virtual Error copy_from(const Ref<Resource> &p_resource);
	/// Reloads from the file at the path (only for a "res://" path without "::").
	virtual void reload_from_file();

	/// Gives the resource `p_path` and registers it in the resource cache.
	/// Without `p_take_over` a path held by another live resource is refused
	/// (the resource is left without a path); with it, the other loses it.
	virtual void set_path(const String &p_path, bool p_take_over = false);
	/// Sets the path without touching the cache; then offers "_set_path_cache".
	virtual void set_path_cache(const String &p_path);
	/// `set_path(p_path, true)`.
	void take_over_path(const String &p_path) { set_path(p_path, true); }
	/// The path ("" when none).
	const String &get_path() const { return path_cache; }
	/// True when the resource has no file of its own: empty path, a path
	/// with "::", or one beginning with "local://".
	bool is_built_in() const;
	/// True for a path naming no file of its own (the rule of `is_built_in`).
	static bool is_built_in_path(const String &p_path);

	/// Emits "setup_local_to_scene_requested", then offers "_setup_local_to_scene".
	virtual void setup_local_to_scene();
	/// The server-side handle: the script's or extension's answer, else the invalid RID.
	virtual RID get_rid() const;

	/// Stores the name, then emits "changed" (also when it did not change).
	void set_name(const String &p_name);
	const String &get_name() const { return name; }

	void set_local_to_scene(bool p_enable) { local_to_scene = p_enable; }
	bool is_local_to_scene() const { return local_to_scene; }
	/// The root of the scene instance this copy was made for (not owned).
	Node *get_local_scene() const { return local_scene; }
	Object *_get_local_scene_object() const;

	/// Stores the identifier when it is valid (letters, digits and '_' only,
	/// or empty); an invalid one is reported and a generated one stored instead.
	void set_scene_unique_id(const String &p_id);
	const String &get_scene_unique_id() const { return scene_unique_id; }
	/// A new random five-character identifier from the UID alphabet.
	static String generate_scene_unique_id();
	/// True when `p_id` may be a scene-unique identifier.
	static bool is_valid_scene_unique_id(const String &p_id);

	/// Kept for compatibility: no per-path identifiers in this runtime.
	void set_id_for_path(const String &p_path, const String &p_id) {}
	String get_id_for_path(const String &p_path) const { return String(); }

	/// Emits "changed", or records a pending emission while blocked; inside a
	/// threaded load on a worker thread the load task takes it instead.
	void emit_changed();
	/// Connects "changed" (or records it in the running threaded load).
	void connect_changed_signal(const Callable &p_callable, uint32_t p_flags = 0);
	/// Disconnects "changed" (or drops the recorded connection).
	void disconnect_changed(const Callable &p_callable);
	/// Starts a block: emissions only mark the block as pending.
	void block_changed_emission();
	/// Ends any block; emits once if an emission was requested meanwhile.
	void unblock_changed_emission();

	/// A copy: { `p_deep`, `DEEP_DUPLICATE_INTERNAL`, no local scene }.
	Ref<Resource> duplicate(bool p_deep = false) const;
	/// A deep copy with a sub-resource mode; null (reported) for a mode outside 0..2.
	Ref<Resource> duplicate_deep(DeepDuplicateMode p_mode = DEEP_DUPLICATE_INTERNAL) const;
	/// The copy for one scene instance, with the caller's table active.
	Ref<Resource> duplicate_for_local_scene(Node *p_for_scene, ResourceDuplicateRemap &p_remap) const;
	/// The Variant duplication of a value for arrays and dictionaries
	/// (`p_recursion_count` is the nesting depth of the containers).
	static Variant duplicate_variant(const Variant &p_value, bool p_deep, int p_deep_subresources_mode, int p_recursion_count);

	/// Sets the local scene of a copy (scene instancing).
	void _set_local_scene(Node *p_scene) { local_scene = p_scene; }

	Resource();
	~Resource() override;
};

VARIANT_ENUM_CAST(Resource::DeepDuplicateMode);
