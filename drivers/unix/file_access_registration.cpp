#include "drivers/unix/file_access_registration.h"

#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"

namespace UnixFileAccess {

void register_defaults() {
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_USERDATA);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	// The named-pipe accessor (ACCESS_PIPE) joins with the process layer.
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_RESOURCES);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_USERDATA);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
}

} // namespace UnixFileAccess
