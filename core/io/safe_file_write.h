#pragma once

// Whole-file saves that never leave a half-written file behind: the bytes go
// to a new file beside the target, which replaces the target by a rename only
// once every byte is known to be on disk.

#include "core/error/error_list.h"
#include "core/io/file_access.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// One save in progress. `begin` opens the temporary file; the caller writes
/// through `file`, then calls `commit` (which closes, checks and renames) or
/// lets the object go out of scope, which removes the temporary file. Not
/// thread-safe; one save per object.
class SafeFileWrite {
	String target_path;
	String temp_path;
	bool write_failed = false;

public:
	/// The open temporary file (null before `begin` and after `commit`).
	Ref<FileAccess> file;

	/// Opens a new temporary file next to `p_path` for writing. Returns the
	/// open error unchanged when it cannot be created.
	Error begin(const String &p_path);
	/// Records the result of one store call; a false result fails the commit.
	void note_write(bool p_stored) { write_failed = write_failed || !p_stored; }
	/// Writes `p_data` whole and records the result.
	void write_bytes(const Vector<uint8_t> &p_data);
	/// Closes the temporary file and, when every store succeeded and (for
	/// `p_expected_size` ≥ 0) the closed file holds exactly that many bytes,
	/// renames it over the target. On any failure the temporary file is
	/// removed, the target is left as it was, and ERR_FILE_CANT_WRITE (or the
	/// rename's error) is returned.
	Error commit(int64_t p_expected_size = -1);
	/// Removes the temporary file when the save was not committed.
	~SafeFileWrite();

	/// Saves `p_data` as the whole content of `p_path` in one step.
	static Error save_bytes(const String &p_path, const Vector<uint8_t> &p_data);
};
