#pragma once

// Import remaps: a source asset (an image, a sound, a foreign scene) is
// converted ahead of time into an engine resource file, and a ".import" file
// beside the asset names that file. `ResourceFormatImporter` is the format
// loader that follows such records at run time; `ResourceFormatImporterSaver`
// writes a new resource identifier into an existing record.

#include "core/io/resource_format_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid_id.h"
#include "core/templates/vector.h"

/// The interface of an importer that writes ".import" records. Only the
/// answers the run-time remap loader needs are part of it; importers
/// override them. Registered in the class database as abstract.
class ResourceImporter : public RefCounted {
	ORMCLASS(ResourceImporter, RefCounted);

protected:
	static void _bind_methods();

public:
	/// When the importer runs relative to others (lower first).
	enum ImportOrder {
		IMPORT_ORDER_DEFAULT = 0,
		IMPORT_ORDER_SCENE = 100,
	};

	/// The name recorded as "importer" in the records it writes.
	virtual String get_importer_name() const { return String(); }
	/// Appends the source file extensions it imports (lower case, no dot).
	virtual void get_recognized_extensions(List<String> *p_extensions) const {}
	/// Extension of the files it writes; empty when it writes none.
	virtual String get_save_extension() const { return String(); }
	/// Class name of the resources it produces; may be empty.
	virtual String get_resource_type() const { return String(); }
	/// Preference among importers of the same extension (higher wins; 0 or less never chosen).
	virtual float get_priority() const { return 1.0f; }
	/// Its `ImportOrder` value (or any other order number).
	virtual int get_import_order() const { return IMPORT_ORDER_DEFAULT; }
};

VARIANT_ENUM_CAST(ResourceImporter::ImportOrder);

/// The format loader of paths that have a ".import" record. Registered at the
/// back of the loader registry. Every query reads the record afresh; nothing
/// is cached, so it may run on any loading thread while `add_importer` and
/// `remove_importer` are not being called.
class ResourceFormatImporter : public ResourceFormatLoader {
	ORMCLASS(ResourceFormatImporter, ResourceFormatLoader);

	/// Registered importers, in registration order.
	Vector<Ref<ResourceImporter>> importers;

protected:
	static void _bind_methods() {}

public:
	/// What one ".import" record says.
	struct ImportTarget {
		String path; ///< The file to load.
		String type; ///< Class name of the resource.
		String importer; ///< Name of the importer that wrote the record.
		String group_file;
		Variant metadata;
		int64_t uid = ResourceUIDConstants::INVALID_ID;
	};

	/// Reads the record of `p_path` (the file `p_path` + ".import").
	/// `p_for_load` allows a texture path in a format this build can only
	/// decompress as the last resort. `r_valid` (may be null) receives false
	/// when the record cannot be opened, else its "valid" entry (true by default).
	Error _get_path_and_type(const String &p_path, ImportTarget &r_target, bool p_for_load, bool *r_valid) const;

	/// Appends an importer. Call while no load runs.
	void add_importer(const Ref<ResourceImporter> &p_importer);
	/// Removes an importer. Call while no load runs.
	void remove_importer(const Ref<ResourceImporter> &p_importer);
	/// The first registered importer called `p_name`, or null.
	Ref<ResourceImporter> find_importer_by_name(const String &p_name) const;

	/// Loads the file the record names, with the recorded type as hint and
	/// `p_path` as the source path.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	/// Whether `p_path` + ".import" exists.
	bool exists(const String &p_path) const override;
	/// Every importer's extensions, each once, in order of first appearance.
	void get_recognized_extensions(List<String> *p_extensions) const override;
	/// As `get_recognized_extensions`, limited to importers of `p_type` or a class derived from it.
	void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const override;
	/// Whether `p_path` + ".import" exists; the type is not consulted.
	bool recognize_path(const String &p_path, const String &p_for_type = String()) const override;
	/// True for every type (an importer may produce any resource).
	bool handles_type(const String &p_type) const override;
	/// The classes the recorded file uses, from the loader that recognises it.
	void get_classes_used(const String &p_path, HashSet<StringName> *r_classes) override;
	/// The recorded type; "" when the record cannot be read.
	String get_resource_type(const String &p_path) const override;
	/// The recorded identifier; -1 when the record cannot be read or has none.
	int64_t get_resource_uid(const String &p_path) const override;
	/// True: the record answers identifier queries.
	bool provides_uids() const override { return true; }
	/// The dependencies of the recorded file; nothing when the record cannot be read.
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) const override;
	/// The record's validity flag (false when it cannot be opened).
	bool import_file_valid(const String &p_path) const override;
	/// As `recognize_path`.
	bool has_import_file(const String &p_path) const override { return recognize_path(p_path); }
	/// The import order of the recorded importer, or of the best importer for the path's extension.
	int import_order(const String &p_path) const override;
	/// The recorded group file, or "" when the record cannot be opened or is not valid.
	String import_group_file(const String &p_path) const override;
	/// The recorded metadata; nil when the record cannot be read.
	Variant get_import_metadata(const String &p_path) const;
};

/// The saver counterpart of import records: only writes new identifiers.
class ResourceFormatImporterSaver : public ResourceFormatSaver {
	ORMCLASS(ResourceFormatImporterSaver, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	/// Sets "uid" of section "remap" in `p_path` + ".import"; the record's
	/// other sections and keys are kept. The load error when the record cannot be read.
	Error set_uid(const String &p_path, int64_t p_uid) override;
};

/// Registers `ResourceImporter` (abstract), `ResourceFormatImporter` and
/// `ResourceFormatImporterSaver` with the class database. Idempotent.
void register_resource_importer_types();
