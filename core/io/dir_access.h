#pragma once

// The engine's interface to a directory: listing, moving between
// directories, creating, copying, renaming and removing entries. Like
// `FileAccess` it is an abstract base over back ends chosen by the kind of
// path (the Unix accessor for every kind at start-up; the pack view for
// "res://" once packs are mounted).

#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// A directory cursor. Abstract; always held through `Ref<DirAccess>`.
///
/// Thread rules: one accessor is used by one thread at a time; the factory
/// table is written during start-up (and once more by the project loader
/// for the resources kind); the last script-level open error is per thread.
class DirAccess : public RefCounted {
	ORMCLASS(DirAccess, RefCounted);

public:
	/// The kind of path an accessor serves.
	enum AccessType : int32_t {
		ACCESS_RESOURCES = 0, ///< "res://" paths.
		ACCESS_USERDATA = 1, ///< "user://" paths.
		ACCESS_FILESYSTEM = 2, ///< Native paths.
		ACCESS_MAX = 3,
	};

	/// Creator of a back end for one access kind.
	typedef Ref<DirAccess> (*CreateFunc)();

private:
	AccessType access_type = ACCESS_FILESYSTEM;
	bool include_navigational = false;
	bool include_hidden = false;
	bool is_temp = false;
	bool temp_keep_after_free = false;
	String temp_path;

	static CreateFunc create_func[ACCESS_MAX];
	static thread_local Error last_dir_open_error;

	void _delete_temp();

	// Script-facing forms (dir_access_bind.cpp).
	static Ref<DirAccess> _open(const String &p_path);
	static int _get_drive_count();
	static String get_drive_name(int p_idx);
	Error _copy(const String &p_from, const String &p_to, int p_chmod_flags);
	String _get_current_dir(bool p_include_drive) const;
	bool _current_is_dir() const;
	bool _is_bundle(const String &p_file) const;
	String _get_filesystem_type() const;
	bool _is_case_sensitive(const String &p_path) const;
	bool _is_equivalent(const String &p_path_a, const String &p_path_b) const;

protected:
	static void _bind_methods();

	/// "res://", "user://" or empty, by kind.
	virtual String _get_root_path() const;
	/// Maps a virtual path to a native one: every "res:/" becomes the
	/// resource path, every "user:/" the user data directory.
	virtual String fix_path(const String &p_path) const;

	void set_access_type(AccessType p_access) { access_type = p_access; }

public:
	DirAccess() = default;
	/// Erases a temporary directory made by `create_temp` unless kept.
	~DirAccess() override;

	AccessType get_access_type() const { return access_type; }

	// Back-end contract --------------------------------------------------

	/// Starts a listing of the current directory.
	virtual Error list_dir_begin() = 0;
	/// The next entry ("." and ".." included), empty at the end.
	virtual String get_next() = 0;
	/// Whether the entry last returned is a directory.
	virtual bool current_is_dir() const = 0;
	/// Whether the entry last returned is hidden.
	virtual bool current_is_hidden() const = 0;
	virtual void list_dir_end() = 0;

	virtual int get_drive_count() = 0;
	virtual String get_drive(int p_drive) = 0;
	/// Index of the drive the current directory lies on (0 when none matches).
	virtual int get_current_drive();
	virtual bool drives_are_shortcuts() { return false; }

	virtual Error change_dir(String p_dir) = 0;
	virtual String get_current_dir(bool p_include_drive = true) const = 0;
	virtual Error make_dir(String p_dir) = 0;
	/// Creates the directory and every missing parent.
	virtual Error make_dir_recursive(const String &p_dir);
	/// Deletes everything below the current directory (which stays).
	virtual Error erase_contents_recursive();

	virtual bool file_exists(String p_file) = 0;
	virtual bool dir_exists(String p_dir) = 0;
	virtual bool is_readable(String p_dir) { return true; }
	virtual bool is_writable(String p_dir) { return true; }
	/// Free bytes on the current directory's file system.
	virtual uint64_t get_space_left() = 0;

	/// Copies a file through `FileAccess` (so packed files can be copied out);
	/// `p_chmod_flags` -1 leaves the permissions alone.
	virtual Error copy(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	virtual Error rename(String p_from, String p_to) = 0;
	virtual Error remove(String p_name) = 0;

	virtual bool is_link(String p_file) = 0;
	virtual String read_link(String p_file) = 0;
	virtual Error create_link(String p_source, String p_target) = 0;

	virtual String get_filesystem_type() const = 0;
	virtual bool is_case_sensitive(const String &p_path) const { return true; }
	virtual bool is_bundle(const String &p_file) const { return false; }
	virtual bool is_equivalent(const String &p_path_a, const String &p_path_b) const { return p_path_a == p_path_b; }

	// Listings -------------------------------------------------------------

	/// The filtered listing: skips "." and ".." and hidden entries unless included.
	String _get_next();
	/// Names of the files of the current directory, sorted by code point.
	Vector<String> get_files();
	/// Names of the directories of the current directory, sorted by code point.
	Vector<String> get_directories();

	void set_include_navigational(bool p_enable) { include_navigational = p_enable; }
	bool get_include_navigational() const { return include_navigational; }
	void set_include_hidden(bool p_enable) { include_hidden = p_enable; }
	bool get_include_hidden() const { return include_hidden; }

	// Class-level operations -----------------------------------------------

	/// A new accessor of the kind's back end, in "res://" or "user://" for
	/// those kinds; null when no creator is registered.
	static Ref<DirAccess> create(AccessType p_access);
	static Ref<DirAccess> create_for_path(const String &p_path);
	/// An accessor in `p_path`, or null with `change_dir`'s error in `r_error`.
	static Ref<DirAccess> open(const String &p_path, Error *r_error = nullptr);
	/// Whether a directory exists at the path.
	static bool exists(const String &p_dir);

	static Error make_dir_absolute(const String &p_dir);
	static Error make_dir_recursive_absolute(const String &p_dir);
	static bool dir_exists_absolute(const String &p_dir);
	static Error remove_absolute(const String &p_path);
	static Error rename_absolute(const String &p_from, const String &p_to);
	static Error copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags = -1);

	static Vector<String> get_files_at(const String &p_path);
	static Vector<String> get_directories_at(const String &p_path);

	/// A uniquely named directory in the temporary directory; removed with
	/// its contents when the last reference goes unless `p_keep`.
	static Ref<DirAccess> create_temp(const String &p_prefix = "", bool p_keep = false);
	/// This thread's outcome of the last script-level open.
	static Error get_open_error();

	/// Registers the creator of a back end for a kind.
	static void make_default(AccessType p_access, CreateFunc p_create);
	template <class T>
	static void make_default(AccessType p_access) {
		make_default(p_access, [] { return Ref<DirAccess>(memnew(T)); });
	}
};
