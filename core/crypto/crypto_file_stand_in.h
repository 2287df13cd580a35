#pragma once

// Whole-file reads and writes for the key and certificate back ends.
//
// Stand-in: files belong to the file-access layer (`FileAccess`), which does
// not exist yet. The back ends need only these two operations; they move to
// `FileAccess` when it lands. Plain file-system paths only.

#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/variant/packed_arrays.h"

#include <cstddef>
#include <cstdint>

/// Reads the whole file at `p_path` into `r_bytes`. `ERR_FILE_CANT_OPEN`
/// when it cannot be opened, `ERR_FILE_CANT_READ` when reading fails.
/// Does not report; callers report with their own messages.
Error crypto_read_whole_file(const String &p_path, PackedByteArray &r_bytes);

/// Replaces the file at `p_path` with `p_size` bytes (truncating first).
/// `ERR_FILE_CANT_OPEN` or `ERR_FILE_CANT_WRITE`; does not report.
Error crypto_write_whole_file(const String &p_path, const uint8_t *p_bytes, size_t p_size);

/// An open file being written piece by piece (truncated on open).
class CryptoFileWriter {
	void *file = nullptr;
	bool failed = false;

public:
	/// Opens `p_path` for writing, truncating it.
	explicit CryptoFileWriter(const String &p_path);
	~CryptoFileWriter();
	CryptoFileWriter(const CryptoFileWriter &) = delete;
	CryptoFileWriter &operator=(const CryptoFileWriter &) = delete;

	/// False when the file could not be opened.
	bool is_open() const { return file != nullptr; }
	/// Appends bytes; a failure is remembered for `close`.
	void store(const uint8_t *p_bytes, size_t p_size);
	/// Closes the file: `OK`, or `ERR_FILE_CANT_WRITE` when a write failed.
	Error close();
};
