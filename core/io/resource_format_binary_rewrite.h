#pragma once

// Shared first step of the in-place rewrites of a binary resource (renaming
// dependencies, changing the UID): read the magic, then open the input as a
// plain or compressed stream and a temporary output of the same kind; then
// copy the byte-order words and check the version words.

#include "core/io/file_access.h"

/// Opens the rewrite of the binary resource `p_path` (already opened for
/// reading as `r_in`): "RSCC" files are read and written through the
/// compressed container, "RSRC" files directly, the magic already written
/// to `r_out` (a new file at `p_temp_path`). Any other magic gives
/// ERR_FILE_UNRECOGNIZED, reported only when `p_report_unrecognized`.
Error binary_resource_open_rewrite(const String &p_path, const String &p_temp_path, Ref<FileAccess> &r_in,
		Ref<FileAccess> &r_out, bool p_report_unrecognized);

/// Version words of a binary resource being rewritten.
struct BinaryRewriteVersion {
	uint32_t major = 0;
	uint32_t minor = 0;
	uint32_t format = 0;
};

/// Copies the byte-order and real-size words from `p_in` to `p_out` (both
/// streams then use the file's byte order) and reads the version words.
BinaryRewriteVersion binary_resource_copy_byte_order(const Ref<FileAccess> &p_in, const Ref<FileAccess> &p_out);

/// Refuses, with a report, a file of a format or engine version newer than
/// this engine reads (ERR_FILE_UNRECOGNIZED); otherwise writes the version
/// words to `p_out` and returns OK. Format 0 (files too old to rewrite in
/// place) is the caller's to handle first.
Error binary_resource_accept_version(const String &p_path, const BinaryRewriteVersion &p_version, const Ref<FileAccess> &p_out);
