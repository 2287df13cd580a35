#pragma once

// The "res://" directory accessor once packs are mounted: a read-only view
// of the pack registry's directory tree.

#include "core/io/dir_access.h"
#include "core/io/packed_data.h"
#include "core/templates/list.h"

/// Browses the registry's tree: listing, changing directory and existence
/// tests; every operation that would change the tree is refused. Each
/// accessor has its own current directory and listing snapshot. The tree's
/// nodes live until shut-down, so `current` stays valid. One thread at a time.
class DirAccessPack : public DirAccess {
	ORMCLASS(DirAccessPack, DirAccess);

	PackedDir *current = nullptr; ///< The current directory; not owned.
	List<String> list_dirs; ///< Directories still to be listed.
	List<String> list_files; ///< Files still to be listed.
	bool cdir = false; ///< The name last listed is a directory.

	/// The node `p_path` names, relative to `current` or from the root
	/// ("res://..." or "/..."); null when the tree does not hold it.
	PackedDir *_find_dir(const String &p_path) const;

protected:
	static void _bind_methods() {}

public:
	/// Starts at the registry's root (null when there is no registry).
	DirAccessPack();

	/// Snapshot of the current directory: children in creation order, then files in set order.
	Error list_dir_begin() override;
	String get_next() override;
	bool current_is_dir() const override { return cdir; }
	bool current_is_hidden() const override { return false; }
	void list_dir_end() override;

	int get_drive_count() override { return 0; }
	String get_drive(int p_drive) override { return String(); }

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;

	/// Refused: the tree is read-only.
	Error make_dir(String p_dir) override { return ERR_UNAVAILABLE; }
	Error rename(String p_from, String p_to) override { return ERR_UNAVAILABLE; }
	Error remove(String p_name) override { return ERR_UNAVAILABLE; }

	uint64_t get_space_left() override { return 0; }

	bool is_link(String p_file) override { return false; }
	String read_link(String p_file) override { return p_file; }
	Error create_link(String p_source, String p_target) override { return FAILED; }

	String get_filesystem_type() const override { return "PCK"; }
};
