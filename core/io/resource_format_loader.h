#pragma once

// The interface of one resource file format as the loader front end sees it.

#include "core/io/resource.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"

/// A reader of one or more resource file formats, registered with
/// `ResourceLoader`. A format is written either natively, by overriding the
/// virtual operations, or by a script or native extension that implements
/// the underscore-named methods ("_load", "_recognize_path", ...): each
/// default below offers the call to the script first, then to the
/// extension class, and only then answers on its own. Loaders are called
/// from any loading thread, including worker-pool tasks, and must keep no
/// per-load state in the object.
class ResourceFormatLoader : public RefCounted {
	ORMCLASS(ResourceFormatLoader, RefCounted);

public:
	/// The cache policy of one load.
	enum CacheMode {
		/// The loaded resource is not cached and a cached one is not reused.
		CACHE_MODE_IGNORE = 0,
		/// A resource already cached under the path is returned (default).
		CACHE_MODE_REUSE = 1,
		/// The load runs; an already cached resource receives the new content.
		CACHE_MODE_REPLACE = 2,
		/// As `CACHE_MODE_IGNORE`, and applied to the resources the file references.
		CACHE_MODE_IGNORE_DEEP = 3,
		/// As `CACHE_MODE_REPLACE`, and applied to the resources the file references.
		CACHE_MODE_REPLACE_DEEP = 4,
	};

	/// Whether the mode leaves the cache alone (ignore or ignore-deep).
	static bool is_ignoring(CacheMode p_mode) { return p_mode == CACHE_MODE_IGNORE || p_mode == CACHE_MODE_IGNORE_DEEP; }
	/// Whether the mode refreshes a cached resource (replace or replace-deep).
	static bool is_replacing(CacheMode p_mode) { return p_mode == CACHE_MODE_REPLACE || p_mode == CACHE_MODE_REPLACE_DEEP; }

private:
	// One cached extension lookup per overridable method.
	mutable ExtensionOverrideSlot slot_get_recognized_extensions;
	mutable ExtensionOverrideSlot slot_recognize_path;
	mutable ExtensionOverrideSlot slot_handles_type;
	mutable ExtensionOverrideSlot slot_get_resource_type;
	mutable ExtensionOverrideSlot slot_get_resource_script_class;
	mutable ExtensionOverrideSlot slot_get_resource_uid;
	mutable ExtensionOverrideSlot slot_get_dependencies;
	mutable ExtensionOverrideSlot slot_get_classes_used;
	mutable ExtensionOverrideSlot slot_rename_dependencies;
	mutable ExtensionOverrideSlot slot_exists;
	mutable ExtensionOverrideSlot slot_load;

	Object *_self() const { return const_cast<ResourceFormatLoader *>(this); }

protected:
	static void _bind_methods();

public:
	/// Reads the resource stored at `p_path`. `p_original_path` is the path
	/// the caller asked for before remapping; `r_error` and `r_progress`
	/// may be null; `r_progress` receives 0..1 while loading. Null on
	/// failure, with the error in `r_error`.
	virtual Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE);
	/// Whether a resource of this format exists at the path (by default:
	/// whether the file exists).
	virtual bool exists(const String &p_path) const;
	/// Appends the file extensions this format reads (without the dot).
	virtual void get_recognized_extensions(List<String> *p_extensions) const;
	/// Appends the extensions for `p_type`: all of them when the type is
	/// empty or handled, none otherwise.
	virtual void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const;
	/// Whether this loader reads `p_path`: by default, whether the path
	/// ends, ignoring case, in one of the extensions (for the type hint when
	/// one is given).
	virtual bool recognize_path(const String &p_path, const String &p_for_type = String()) const;
	/// Whether this loader produces resources of class `p_type`.
	virtual bool handles_type(const String &p_type) const;
	/// Adds the class names the file at `p_path` uses.
	virtual void get_classes_used(const String &p_path, HashSet<StringName> *r_classes);
	/// The class name of the resource at `p_path`, or "".
	virtual String get_resource_type(const String &p_path) const;
	/// The script class name of the resource at `p_path`, or "".
	virtual String get_resource_script_class(const String &p_path) const;
	/// The identifier of the resource at `p_path` (by default read from its
	/// ".uid" side file), or -1 (`ResourceUID::INVALID_ID`).
	virtual int64_t get_resource_uid(const String &p_path) const;
	/// Whether this loader answers identifier queries itself instead of the
	/// ".uid" side file.
	virtual bool provides_uids() const;
	/// Appends the paths (with ::type when `p_add_types`) the file depends on.
	virtual void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) const;
	/// Rewrites the dependency paths of the file at `p_path` (old → new).
	virtual Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_renames);
	/// Whether the import data of `p_path` is valid (true by default).
	virtual bool import_file_valid(const String &p_path) const { return true; }
	/// Whether `p_path` is served through an import record (false by default).
	virtual bool has_import_file(const String &p_path) const { return false; }
	/// The order in which the importer of `p_path` runs (0 by default).
	virtual int import_order(const String &p_path) const { return 0; }
	/// The group file of the import of `p_path` ("" by default).
	virtual String import_group_file(const String &p_path) const { return String(); }
};

VARIANT_ENUM_CAST(ResourceFormatLoader::CacheMode);
