#pragma once

// `ResourceUID`: stable 63-bit identifiers for resources that survive
// renames and moves, their "uid://" text form (base 34: digits 'a'..'y' then
// '0'..'8'), and the process-wide table from identifier to the resource's
// current path. The table is filled at start-up from the cache file
// "uid_cache.bin" and afterwards by loaders, importers and scripts.

#include "core/io/resource_uid_id.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

/// The identifier table. One instance (the singleton), created by core
/// registration; every operation may be called from any thread and holds
/// the table's re-entrant lock for its whole run.
class ResourceUID : public Object {
	ORMCLASS(ResourceUID, Object);

public:
	using ID = ResourceUIDConstants::ID;
	static constexpr ID INVALID_ID = ResourceUIDConstants::INVALID_ID;
	/// Name of the cache file inside the project data directory.
	static constexpr const char *CACHE_FILE_NAME = "uid_cache.bin";

private:
	/// One identifier's path.
	struct PathRecord {
		/// The path, UTF-8.
		CharString cs;
		/// True for an entry as read from the cache file.
		bool from_cache_file = false;
	};
	struct RandomSource;

	static ResourceUID *singleton;

	mutable Mutex mutex;
	HashMap<ID, PathRecord> unique_ids;
	bool changed = false;
	uint32_t cached_entry_count = 0;
	/// The random generator of `create_id` (made on first use, owned).
	RandomSource *random = nullptr;

protected:
	static void _bind_methods();

public:
	/// The instance, or null before registration.
	static ResourceUID *get_singleton() { return singleton; }

	/// The text form: "uid://" and base-34 digits; "uid://<invalid>" for a negative id.
	String id_to_text(ID p_id) const { return id_to_text_static(p_id); }
	/// The identifier of a text; `INVALID_ID` for any text of bad form.
	ID text_to_id(const String &p_text) const { return text_to_id_static(p_text); }
	/// The text conversions without the singleton.
	static String id_to_text_static(ID p_id);
	static ID text_to_id_static(const String &p_text);

	/// A new random identifier not in the table (not registered).
	ID create_id();
	/// An identifier derived from the project name, the path and the file's
	/// contents; the first candidate not in the table (not registered).
	ID create_id_for_path(const String &p_path);
	bool has_id(ID p_id) const;
	/// Registers a new identifier; one already present is reported and kept.
	void add_id(ID p_id, const String &p_path);
	/// Changes a registered identifier's path; an unknown one is reported.
	void set_id(ID p_id, const String &p_path);
	/// The path of an identifier ("" with a report for invalid or unknown ones).
	String get_id_path(ID p_id) const;
	/// Erases an identifier; an unknown one is reported.
	void remove_id(ID p_id);

	/// `get_id_path(text_to_id(p_uid))`.
	static String uid_to_path(const String &p_uid);
	/// The "uid://" text a registered loader knows for the path, else the path unchanged.
	static String path_to_uid(const String &p_path);
	/// A "uid://" text resolved to its path; any other text unchanged.
	static String ensure_path(const String &p_uid_or_path);

	/// The cache file's path: "res://" + project data directory + "/uid_cache.bin".
	static String get_cache_file();
	/// Reads the cache file into the table (`p_reset`: drop every entry first).
	/// A missing file is silent; a corrupt one is reported and the load stops
	/// at the bad entry with the earlier entries kept.
	void load_from_cache(bool p_reset);
	/// `load_from_cache` from a given file: `OK` (also for a missing file,
	/// which changes nothing) or `ERR_FILE_CORRUPT`.
	Error load_from_file(const String &p_path, bool p_reset);
	/// Reads cache-file bytes into the table: `OK`, or `ERR_FILE_CORRUPT` when
	/// an entry does not fit in the bytes left (reported; earlier entries kept).
	Error load_from_buffer(const uint8_t *p_data, uint64_t p_size, bool p_reset);
	/// The whole table in the cache-file layout.
	Vector<uint8_t> save_to_buffer() const;
	/// Writes the table to `p_path` in the cache-file layout.
	Error save_to_file(const String &p_path) const;

	/// True when `add_id`/`set_id` changed the table since the last cache load.
	bool has_changed() const;
	/// Entries the last complete cache load read.
	uint32_t get_cached_entry_count() const;
	/// Number of registered identifiers.
	int get_id_count() const;
	/// Drops every entry (tests and shut-down).
	void clear();

	ResourceUID();
	~ResourceUID() override;
};
