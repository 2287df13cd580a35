#pragma once

// Stand-in for the engine's file access, covering what image loading needs:
// a read-only byte source with a length, a position and block reads. Files
// are read and written through `FileAccess` whenever a back end serves the
// path (so "res://" and "user://" work); a process without an OS layer
// reads native paths directly. Image format loaders are still to receive a
// `Ref<FileAccess>` in its place.

#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// Read-only bytes of one opened file (or of a buffer standing in for one).
/// Not thread-safe: one reader at a time.
class ImageFileSource {
	Vector<uint8_t> bytes;
	int64_t position = 0;

public:
	ImageFileSource() = default;
	/// A source over bytes already in memory (a "custom file").
	explicit ImageFileSource(const Vector<uint8_t> &p_bytes) : bytes(p_bytes) {}

	/// Reads the whole file at `p_path`; ERR_FILE_NOT_FOUND, ERR_FILE_CANT_OPEN or ERR_FILE_CANT_READ on failure.
	Error open(const String &p_path);
	/// Length in bytes.
	uint64_t get_length() const { return uint64_t(bytes.size()); }
	uint64_t get_position() const { return uint64_t(position); }
	/// Moves the read position; positions past the end are clamped to the end.
	void seek(uint64_t p_position) { position = p_position > get_length() ? int64_t(get_length()) : int64_t(p_position); }
	/// Copies up to `p_length` bytes from the position; returns the count copied.
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length);
};

/// Writes bytes to a file, replacing it; ERR_FILE_CANT_OPEN or ERR_CANT_CREATE on failure.
/// Stand-in for `FileAccess::open(path, WRITE)` and `store_buffer`.
Error image_file_write(const String &p_path, const Vector<uint8_t> &p_bytes);
