#pragma once

// The directory accessor for the local file system.

#include "core/io/dir_access.h"

#include <dirent.h>

/// Directories on disk. Keeps its own current directory (the process's
/// working directory is never changed), lists with `opendir`/`readdir`, and
/// confines resource and user-data accessors to their root: a change of
/// directory that would leave the root is ignored. One thread at a time.
class DirAccessUnix : public DirAccess {
	ORMCLASS(DirAccessUnix, DirAccess);

	DIR *dir_stream = nullptr;
	bool _cisdir = false;
	bool _cishidden = false;
	String current_dir;

	/// The native folder the accessor is confined to (empty: none).
	String root_path() const;
	/// `p_path` joined to the current directory when relative, then mapped.
	String _resolve(const String &p_path) const;

protected:
	static void _bind_methods() {}

	/// The entry name as text (UTF-8).
	virtual String decode_entry_name(const char *p_name) const;
	/// Names beginning with "." other than "." and "..".
	virtual bool is_hidden(const String &p_name);

public:
	/// Starts in the process's working directory.
	DirAccessUnix();
	~DirAccessUnix() override;

	Error list_dir_begin() override;
	String get_next() override;
	bool current_is_dir() const override { return _cisdir; }
	bool current_is_hidden() const override { return _cishidden; }
	void list_dir_end() override;

	/// "/" and the user's home folder.
	int get_drive_count() override;
	String get_drive(int p_drive) override;
	/// The drive whose text is the longest prefix of the current directory.
	int get_current_drive() override;

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(String p_dir) override;

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;
	bool is_readable(String p_dir) override;
	bool is_writable(String p_dir) override;
	uint64_t get_space_left() override;

	Error rename(String p_from, String p_to) override;
	Error remove(String p_name) override;

	bool is_link(String p_file) override;
	String read_link(String p_file) override;
	Error create_link(String p_source, String p_target) override;

	String get_filesystem_type() const override;
	bool is_case_sensitive(const String &p_path) const override;
	bool is_equivalent(const String &p_path_a, const String &p_path_b) const override;

	/// Modification time in seconds, 0 (reported) when the path cannot be read.
	uint64_t get_modified_time(String p_file);
};
