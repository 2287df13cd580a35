#pragma once

// One file inside a resource pack of the engine's own format, read through
// an accessor on the pack (or, for a file the pack only lists, on the file
// beside it) and limited to the file's byte range.

#include "core/io/file_access.h"
#include "core/io/packed_data.h"

/// A read-only view of one packed file. Made only by the pack-format source
/// (`PackedSourcePCK::get_file`); opening by path is refused.
///
/// Positions run from 0 to the record's size. A seek past the end is kept
/// and reads there return nothing (end of file); no read ever passes the
/// file's end, whatever the pack holds behind it. Reads go straight to the
/// underlying accessor with no buffering of their own. One thread at a time.
class FileAccessPack : public FileAccess {
	ORMCLASS(FileAccessPack, FileAccess);

	PackedFile pf; ///< Copy of the registry's record.
	String path; ///< The path the file was asked for.
	mutable uint64_t pos = 0; ///< Position in the file (reads are const).
	mutable bool eof = false; ///< A read ended short, or a seek went past the end.
	uint64_t base_offset = 0; ///< Position of the file's first byte in `f`.
	Ref<FileAccess> f; ///< The pack, the file beside it, or the decrypting view; null when opening failed and after close.

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return true; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	/// Always refused: packed files are made by their source only.
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return int64_t(pf.size); }

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	/// Opens the bytes of `p_file`, asked for as `p_path`: the pack file at the
	/// record's offset, or, for an external record, the file of the same
	/// relative path in the pack's own folder (never outside it); an encrypted
	/// record is read through the encrypted-block opener. Failures are
	/// reported and leave the accessor not open.
	FileAccessPack(const String &p_path, const PackedFile &p_file);

	bool is_open() const override { return f.is_valid() && f->is_open(); }
	String get_path() const override { return path; }
	String get_path_absolute() const override { return path; }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return pos; }
	uint64_t get_length() const override { return pf.size; }
	bool eof_reached() const override { return eof; }
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return eof ? ERR_FILE_EOF : OK; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void set_big_endian(bool p_big_endian) override;
	/// Refused: packed files are read-only.
	void flush() override;
	/// Refused: packed files are read-only.
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	/// Drops the underlying accessor.
	void close() override { f.unref(); }
	bool file_exists(const String &p_name) override { return false; }

	/// The record this accessor reads.
	const PackedFile &get_record() const { return pf; }
};
