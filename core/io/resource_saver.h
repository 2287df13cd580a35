#pragma once

// The single entry point through which the engine writes resources.

#include "core/io/resource.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/templates/list.h"

/// A writer of one or more resource file formats, registered with
/// `ResourceSaver`. Written natively or by a script or extension that
/// implements "_save", "_set_uid", "_recognize", "_get_recognized_extensions"
/// and "_recognize_path". Savers run on the thread that saves.
class ResourceFormatSaver : public RefCounted {
	ORMCLASS(ResourceFormatSaver, RefCounted);

	mutable ExtensionOverrideSlot slot_save;
	mutable ExtensionOverrideSlot slot_set_uid;
	mutable ExtensionOverrideSlot slot_recognize;
	mutable ExtensionOverrideSlot slot_get_recognized_extensions;
	mutable ExtensionOverrideSlot slot_recognize_path;

	Object *_self() const { return const_cast<ResourceFormatSaver *>(this); }

protected:
	static void _bind_methods() {}

public:
	/// Writes `p_resource` to the file `p_path` (`ResourceSaver::SaverFlags`).
	/// `ResourceSaver::save` hands over a temporary file beside the target
	/// with the target's extension and renames it over the target on success.
	virtual Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0);
	/// Rewrites the identifier stored in the file at `p_path`.
	virtual Error set_uid(const String &p_path, int64_t p_uid);
	/// Whether this saver can write `p_resource`.
	virtual bool recognize(const Ref<Resource> &p_resource) const;
	/// Appends the extensions (without dot) this saver writes for the resource.
	virtual void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const;
	/// Whether this saver writes `p_resource` to `p_path`: by default, whether
	/// the path's extension is one of the recognised ones, ignoring case.
	virtual bool recognize_path(const Ref<Resource> &p_resource, const String &p_path) const;
};

/// Writes resources through the first registered format saver that accepts
/// both the resource and the target path. Static; the registry is changed
/// only on the main thread (start-up, shut-down, scripts); `save` runs on
/// the calling thread.
class ResourceSaver {
public:
	/// Most format savers that can be registered at once.
	static constexpr int MAX_SAVERS = 64;

	/// Options of one save, passed unchanged to the format saver.
	enum SaverFlags {
		FLAG_NONE = 0,
		FLAG_RELATIVE_PATHS = 1,
		FLAG_BUNDLE_RESOURCES = 2,
		/// On success the resource takes the target path; on failure its old path is restored.
		FLAG_CHANGE_PATH = 4,
		FLAG_OMIT_EDITOR_PROPERTIES = 8,
		FLAG_SAVE_BIG_ENDIAN = 16,
		FLAG_COMPRESS = 32,
		FLAG_REPLACE_SUBRESOURCE_PATHS = 64,
	};

	/// Saves `p_resource` to `p_path` (its own path when empty). The file
	/// is written to a temporary file beside the target and renamed over it
	/// only when the format saver succeeded, so a failed save never leaves a
	/// half-written target. `ERR_INVALID_PARAMETER` for a null resource or
	/// no path, `ERR_FILE_UNRECOGNIZED` when no saver accepts, else the
	/// error of the last saver tried.
	static Error save(const Ref<Resource> &p_resource, const String &p_path = String(), uint32_t p_flags = FLAG_NONE);
	/// Rewrites the identifier of the file at `p_path` through the first saver that can.
	static Error set_uid(const String &p_path, int64_t p_uid);
	/// Appends every saver's extensions for the resource, in registry order.
	static void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions);
	/// Registers a saver at the back (lowest priority) or the front.
	static void add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front = false);
	/// Unregisters the first registration of the saver.
	static void remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver);
	/// Number of registered savers.
	static int get_saver_count();
	/// The temporary file a save of `p_target` writes first: same directory
	/// and extension, so that relative paths and extension checks hold.
	static String get_temporary_save_path(const String &p_target);
};

VARIANT_ENUM_CAST(ResourceSaver::SaverFlags);
