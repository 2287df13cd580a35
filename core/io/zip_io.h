#pragma once

// The bridge through which minizip reads and writes archives: a table of
// file callbacks that route every operation to an engine `FileAccess`, so
// archives can live at any engine path ("res://", "user://", packed files,
// native paths).

#include "core/io/file_access.h"

#include <minizip/ioapi.h>

/// Opens `p_filename` (UTF-8) into the slot `p_opaque` (a `Ref<FileAccess> *`).
/// minizip's create bit (8) opens `WRITE_READ`; otherwise the low two mode
/// bits are the engine's `READ`, `WRITE` or `READ_WRITE`. Answers the slot,
/// or null when nothing was opened.
voidpf zipio_open(voidpf p_opaque, const char *p_filename, int p_mode);
/// Reads up to `p_size` bytes; the count read (0 on a failed check).
uLong zipio_read(voidpf p_opaque, voidpf p_stream, void *p_buf, uLong p_size);
/// Writes `p_size` bytes and answers `p_size`; a failed write shows through
/// `zipio_testerror`.
uLong zipio_write(voidpf p_opaque, voidpf p_stream, const void *p_buf, uLong p_size);
/// The file's position.
long zipio_tell(voidpf p_opaque, voidpf p_stream);
/// Seeks from the start (0), the current position (1) or the end (2); the
/// offset is taken as signed. Always answers 0.
long zipio_seek(voidpf p_opaque, voidpf p_stream, uLong p_offset, int p_origin);
/// Releases the slot's file and empties the slot; answers 0.
int zipio_close(voidpf p_opaque, voidpf p_stream);
/// 1 when the file reports an error other than OK (or the slot pointer is
/// null), else 0.
int zipio_testerror(voidpf p_opaque, voidpf p_stream);

/// The callback table for one archive whose file lives in `p_file`. The slot
/// must outlive the archive handle. (Debian's minizip allocates with its own
/// malloc: its table has no allocator entries.)
zlib_filefunc_def zipio_create_io(Ref<FileAccess> *p_file);
