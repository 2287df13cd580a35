#pragma once

// ZIP archives as resource packs: `ZipArchive` mounts archives (".zip" or
// ".pcz") and remembers where each entry lies; `FileAccessZip` reads one
// entry. Every archive byte is read through the engine's `FileAccess`, so an
// archive may itself lie inside another mounted pack.

#include "core/io/file_access.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

#include <minizip/unzip.h>

#include <cstdint>

/// The process-wide table of mounted ZIP archives and their entries.
///
/// The central directory of an archive is read once, at mounting; opening an
/// entry later reopens the archive and jumps straight to the entry's
/// directory record. No archive stays open between operations. Mounting
/// happens during start-up or project loading, lookups afterwards; no locks.
class ZipArchive {
public:
	/// Where one registered entry lies.
	struct ZipEntry {
		/// Index into `packages` of the archive holding the entry.
		int32_t package = -1;
		/// The entry's directory record position and ordinal, as minizip reports them.
		unz64_file_pos file_pos = {};
	};

	/// Entry names longer than this many bytes are skipped with a warning.
	static constexpr int MAX_NAME_LENGTH = 255;

private:
	/// Path of every mounted archive, in mounting order.
	Vector<String> packages;
	/// Keyed by "res://" + the entry's name exactly as the archive stores it.
	HashMap<String, ZipEntry> files;

	static ZipArchive *singleton;

public:
	/// The one archive table, created on first use.
	static ZipArchive *get_singleton();

	/// Mounts the archive at `p_path` when its extension is "zip" or "pcz"
	/// (any case); false, silently, for other extensions so that another
	/// pack source may take it. A non-zero offset and an unreadable archive
	/// are reported. A later archive's entry replaces an earlier one's of the
	/// same name in this table.
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset);
	/// A new accessor on the entry `p_path` (exact key, no simplification),
	/// returned even when opening failed (it is then not open).
	Ref<FileAccess> get_file(const String &p_path) const;
	/// Whether the table holds `p_path` (exact key).
	bool file_exists(const String &p_path) const { return files.has(p_path); }
	/// Paths of the mounted archives, in mounting order.
	const Vector<String> &get_packages() const { return packages; }
	/// Number of registered entries.
	int64_t get_file_count() const { return int64_t(files.size()); }
	/// Every registered path ("res://" + entry name), in no fixed order.
	Vector<String> get_file_paths() const;

	/// Opens the archive holding `p_path`, positioned on the entry with the
	/// entry open for reading; null (reported) on failure. The caller closes
	/// it with `close_handle`.
	unzFile get_file_handle(const String &p_path) const;
	/// Closes an entry handle from `get_file_handle`.
	void close_handle(unzFile p_file) const;

	ZipArchive() = default;
	~ZipArchive();
	ZipArchive(const ZipArchive &) = delete;
	ZipArchive &operator=(const ZipArchive &) = delete;
};

/// A read-only accessor of one entry of a mounted ZIP archive.
///
/// Reads decompress sequentially. Seeking forward reads and discards; seeking
/// backwards restarts decompression at the entry's start, so random access
/// into large compressed entries is expensive. A position past the end reads
/// as end of file. Each accessor holds its own archive handle: different
/// accessors may be used on different threads; one accessor by one thread.
class FileAccessZip : public FileAccess {
	ORMCLASS(FileAccessZip, FileAccess);

	/// The archive with the entry open for reading; null while closed.
	unzFile zfile = nullptr;
	/// The entry's directory information (its uncompressed size is the length).
	unz_file_info64 file_info = {};
	mutable bool at_eof = false;

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return true; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	/// Opens the entry `p_path` ("res://" + name, unchanged) for reading;
	/// any write bit is refused.
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	bool is_open() const override { return zfile != nullptr; }
	String get_path() const override { return String(); }
	String get_path_absolute() const override { return String(); }
	/// Moves within the entry; past the end reads as end of file.
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	/// Uncompressed bytes consumed from the entry.
	uint64_t get_position() const override;
	/// The entry's uncompressed size.
	uint64_t get_length() const override;
	bool eof_reached() const override;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	/// `ERR_UNCONFIGURED` while closed, `ERR_FILE_EOF` after a short read.
	Error get_error() const override;
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	/// Refused: entries are read-only.
	void flush() override;
	/// Refused: entries are read-only.
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override;
	bool file_exists(const String &p_name) override { return false; }

	FileAccessZip() = default;
	~FileAccessZip() override;
};
