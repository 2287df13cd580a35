#pragma once

// The engine's own binary resource format: one resource with the
// sub-resources it owns and the list of files it depends on, in a plain
// ("RSRC") or compressed ("RSCC") file. The reader, the format loader (with
// its header queries and dependency renaming) and the saver share the layout
// constants of resource_format_binary_layout.h.

#include "core/io/file_access.h"
#include "core/io/resource.h"
#include "core/io/resource_format_loader.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rb_map.h"
#include "core/templates/vector.h"

/// The working object of one read of a binary resource file. Created on the
/// stack for one request, then `open`, then (for a full load) `load`.
///
/// Loading a resource file is trusting it: a file may name any registered
/// class and set any stored property of it, and may make the engine load
/// other files it names. Only load files from sources you trust. The reader
/// itself never reads out of bounds nor reserves memory beyond what the
/// remaining bytes can back; a damaged file gives `ERR_FILE_CORRUPT`.
///
/// Used by one thread at a time. Holds every resource it created until it
/// is destroyed.
class BinaryResourceReader {
public:
	/// One entry of the external resource table.
	struct ExtResource {
		String path;
		String type;
		int64_t uid = -1;
		Ref<ResourceLoader::LoadToken> load_token;
	};
	/// One entry of the internal resource table.
	struct IntResource {
		String path;
		uint64_t offset = 0;
	};

	/// Deepest nesting of arrays and dictionaries accepted in one value.
	static constexpr int MAX_NESTING = 1024;

	/// The file's path in project form (set by the caller before `open`).
	String local_path;
	/// Class name of the main resource, from the header.
	String resource_type;
	/// The main resource once `load` succeeded.
	Ref<Resource> resource;
	uint32_t format_version = 0;
	/// The stream read: the file, or the compressed reader around it.
	Ref<FileAccess> f;
	/// Header UID; -1 without the UID flag.
	int64_t uid = -1;
	/// Global class name of the main resource's script ("" without flag 8).
	String script_class;
	bool using_named_scene_ids = false;
	bool using_uids = false;
	bool using_real64 = false;
	Vector<StringName> string_table;
	Vector<ExtResource> external_resources;
	Vector<IntResource> internal_resources;
	/// Every sub-resource read or reused so far, by path.
	HashMap<String, Ref<Resource>> subresource_cache;
	/// Every resource created or filled, in reading order (kept alive).
	List<Ref<Resource>> loaded_resources;
	/// Replacement paths for dependencies (old-format renaming only).
	HashMap<String, String> dependency_remaps;
	bool use_sub_threads = false;
	/// Where the fraction of records read is published (may be null).
	float *progress = nullptr;
	ResourceFormatLoader::CacheMode cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	ResourceFormatLoader::CacheMode external_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	bool translation_remapped = false;
	/// The outcome of `open`.
	Error error = OK;

	/// Reads magic, header and, unless `p_no_resources`, the three tables;
	/// sets `error`. `p_keep_uid_paths` keeps dependency paths as stored
	/// instead of resolving their UIDs.
	void open(const Ref<FileAccess> &p_file, bool p_no_resources = false, bool p_keep_uid_paths = false);
	/// After a successful `open`: starts the dependencies and reads every
	/// record. `OK` with `resource` set, or the error.
	Error load();
	/// Reads one tagged value at the current position into `r_value`.
	Error parse_variant(Variant &r_value, int p_depth = 0);
	/// Reads one length-prefixed string; sets `r_ok` false (and returns "")
	/// when the length runs past the end of the stream.
	String get_unicode_string(bool *r_ok = nullptr);
	/// Reads one string reference (table index, or inline with bit 31);
	/// sets `r_ok` false for an index outside the table or a cut string.
	StringName get_string_reference(bool *r_ok = nullptr);
	/// Reads `p_count` reals (f32, or f64 narrowed with the real64 flag).
	void read_reals(float *r_dest, uint32_t p_count);

	/// Bytes left in the stream after the current position.
	uint64_t remaining() const;

private:
	Vector<uint8_t> string_buffer;
	/// Length of the stream, taken once at `open` (asking the file each
	/// time would cost system calls per value).
	uint64_t stream_length = 0;

	Error _parse_object(Variant &r_value);
	Error _parse_packed(uint32_t p_tag, Variant &r_value);
	Error _parse_node_path(Variant &r_value);
	void _restore_container_type(Resource *p_resource, const StringName &p_name, Variant &r_value);
};

/// The loader of binary resource files, registered with `ResourceLoader`.
/// Holds no state between calls; every operation works on its own reader.
class ResourceFormatLoaderBinary : public ResourceFormatLoader {
	ORMCLASS(ResourceFormatLoaderBinary, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const override;
	/// True for every type: any resource can be stored in this format.
	bool handles_type(const String &p_type) const override { return true; }
	void get_classes_used(const String &p_path, HashSet<StringName> *r_classes) override;
	String get_resource_type(const String &p_path) const override;
	String get_resource_script_class(const String &p_path) const override;
	int64_t get_resource_uid(const String &p_path) const override;
	bool provides_uids() const override { return true; }
	/// Appends "main[::type][::fallback]" per dependency (see the class doc of the format).
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) const override;
	/// Rewrites the stored dependency paths through `p_renames`, through a
	/// temporary copy ("<path>.depren") renamed over the file on success.
	Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_renames) override;

	/// The reader's cache policy for the caller's mode: (own, dependencies).
	static void map_cache_mode(CacheMode p_mode, CacheMode *r_own, CacheMode *r_external);
};

/// Hashes a resource reference by the identity of the resource.
struct ResourceRefHasher {
	static uint32_t hash(const Ref<Resource> &p_resource) { return hash_one_uint64(uint64_t(uintptr_t(p_resource.ptr()))); }
};

/// Resource reference → index, keyed by identity.
using ResourceIndexMap = HashMap<Ref<Resource>, int, ResourceRefHasher>;

/// The working object of one save of a binary resource file.
class BinaryResourceWriter {
public:
	/// Key of a captured non-persistent property value.
	struct NonPersistentKey {
		Ref<Resource> base;
		StringName property;
		bool operator<(const NonPersistentKey &p_other) const;
	};

	/// Directory of the target (relative external paths start there).
	String local_path;
	/// The target in project form.
	String path;
	bool relative_paths = false;
	bool bundle_resources = false;
	bool skip_editor = false;
	bool big_endian = false;
	bool takeover_paths = false;
	HashSet<Ref<Resource>, ResourceRefHasher> resource_set;
	RBMap<NonPersistentKey, Variant> non_persistent_map;
	List<Ref<Resource>> saved_resources;
	ResourceIndexMap external_resources;
	HashMap<StringName, int> string_map;
	Vector<StringName> strings;

	/// Writes `p_resource` to `p_path`. `p_logical_path` is the path the file
	/// will finally have (identifiers, circular references and sub-resource
	/// paths use it); empty means `p_path`.
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags, const String &p_logical_path = String());
	/// Walks a value, scheduling resources for writing or as dependencies.
	void _find_resources(const Variant &p_value, bool p_main = false);
	/// The string-table index of `p_name`, appending it when new.
	int get_string_index(const StringName &p_name);
	/// Writes one tagged value.
	void write_variant(const Ref<FileAccess> &p_file, const Variant &p_value, const ResourceIndexMap &p_resource_map,
			const ResourceIndexMap &p_external_resources, const HashMap<StringName, int> &p_string_map);
	/// Writes a length-prefixed string with its terminator.
	static void save_unicode_string(const Ref<FileAccess> &p_file, const String &p_string);

private:
	uint64_t id_state = 0;
	/// Current nesting of arrays and dictionaries in the walk and the
	/// writer: a container that holds itself would otherwise recurse forever.
	int find_depth = 0;
	int write_depth = 0;
	/// One fresh instance per class, made on demand: a property whose value
	/// equals the one a new object has is not written.
	HashMap<StringName, Ref<RefCounted>> default_instances;
	/// The default value of a property of `p_class` (Nil when unknown).
	Variant _get_property_default(const StringName &p_class, const StringName &p_property);
	String _generate_id();
};

/// The saver of binary resource files, registered with `ResourceSaver`.
class ResourceFormatSaverBinary : public ResourceFormatSaver {
	ORMCLASS(ResourceFormatSaverBinary, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	/// Writes the file through a temporary file beside `p_path`, renamed over
	/// it only when every byte was written (when `p_path` is already the save
	/// front end's temporary file, the front end renames it).
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	/// Rewrites the header UID of an existing file (through "<path>.uidren").
	Error set_uid(const String &p_path, int64_t p_uid) override;
	bool recognize(const Ref<Resource> &p_resource) const override { return p_resource.is_valid(); }
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;
};

/// Names the classes of this format are also known by.
using ResourceLoaderBinary = BinaryResourceReader;
using ResourceFormatSaverBinaryInstance = BinaryResourceWriter;

/// Registers the binary loader and saver classes with ClassDB and their
/// instances with the front ends (idempotent); unregister removes them.
void register_binary_resource_types(bool p_install_formats = true);
void unregister_binary_resource_types();
