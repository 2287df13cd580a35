#pragma once

// The file accessor for the local file system, over a C stdio stream.

#include "core/io/file_access.h"

#include <cstdio>

/// Files on disk: "res://" (when the project is a folder), "user://" and
/// native paths. With the process-wide save-and-swap switch on, a file
/// opened for `WRITE` is written to a fresh sibling and renamed over the
/// target only on close, so a crash never leaves a half-written file.
/// One thread at a time.
class FileAccessUnix : public FileAccess {
	ORMCLASS(FileAccessUnix, FileAccess);

	FILE *f = nullptr;
	int flags = 0;
	mutable Error last_error = OK;
	String save_path;
	String path;
	String path_src;

	void check_errors(bool p_write = false) const;
	void _close();

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	FileAccessUnix() = default;
	/// Closes the file (finishing a save-and-swap write).
	~FileAccessUnix() override;

	bool is_open() const override { return f != nullptr; }
	String get_path() const override { return path_src; }
	String get_path_absolute() const override { return path; }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return last_error; }
	Error resize(int64_t p_length) override;
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override { _close(); }
	bool file_exists(const String &p_path) override;
};
