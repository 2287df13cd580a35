#pragma once

// Registers the Unix file and directory accessors as the back ends of every
// access kind. The OS layer calls it while it starts, before anything is opened.

namespace UnixFileAccess {

/// Makes `FileAccessUnix` the file back end of the resources, user-data and
/// file-system kinds and `DirAccessUnix` the directory back end of all
/// three. Idempotent.
void register_defaults();

} // namespace UnixFileAccess
