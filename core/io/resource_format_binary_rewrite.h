#pragma once

// Shared first step of the in-place rewrites of a binary resource (renaming
// dependencies, changing the UID): read the magic, then open the input as a
// plain or compressed stream and a temporary output of the same kind.

#include "core/io/file_access.h"

/// Opens the rewrite of the binary resource `p_path` (already opened for
/// reading as `r_in`): "RSCC" files are read and written through the
/// compressed container, "RSRC" files directly, the magic already written
/// to `r_out` (a new file at `p_temp_path`). Any other magic gives
/// ERR_FILE_UNRECOGNIZED, reported only when `p_report_unrecognized`.
Error binary_resource_open_rewrite(const String &p_path, const String &p_temp_path, Ref<FileAccess> &r_in,
		Ref<FileAccess> &r_out, bool p_report_unrecognized);
