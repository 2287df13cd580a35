#pragma once

// A block of bytes already in memory, read and written through the file
// interface, so that code written against `FileAccess` can parse a buffer.

#include "core/io/file_access.h"

/// A file over a caller-owned byte block. The block is neither copied nor
/// owned nor grown: the caller keeps it alive while the accessor is used,
/// and writes go into it in place. Positions past the end are accepted; reads
/// there return nothing and writes there store nothing. Opening by path is
/// not supported. One thread at a time.
class FileAccessMemory : public FileAccess {
	ORMCLASS(FileAccessMemory, FileAccess);

	uint8_t *data = nullptr;
	uint64_t length = 0;
	mutable uint64_t pos = 0; // reads move it, and reads are const

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	/// Always fails: there is no table of named memory buffers.
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	/// Attaches `p_length` bytes at `p_data` (not copied, not owned) and
	/// moves to their start. May be called again to attach another block.
	virtual Error open_custom(uint8_t *p_data, uint64_t p_length);

	bool is_open() const override { return data != nullptr; }
	String get_path() const override { return String(); }
	String get_path_absolute() const override { return String(); }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override { return pos >= length; }
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return pos >= length ? ERR_FILE_EOF : OK; }
	/// The block never changes size.
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	/// Leaves the block attached.
	void close() override {}
	bool file_exists(const String &p_name) override { return false; }
};
