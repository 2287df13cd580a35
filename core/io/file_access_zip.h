#pragma once

// ZIP archives as resource packs: `ZipArchive` mounts archives (".zip" or
// ".pcz") and remembers where each entry lies; `FileAccessZip` reads one
// entry. Every archive byte is read through the engine's `FileAccess`, so an
// archive may itself lie inside another mounted pack.

#include "core/io/file_access.h"
#include "core/io/packed_data.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

#include <minizip/unzip.h>

#include <cstdint>

/// The process-wide table of mounted ZIP archives and their entries, and the
/// pack source that mounts them into the pack registry.
///
/// Each entry is registered with the pack registry under its simplified
/// path, so "res://" paths reach it through `FileAccess::open`; entries
/// whose names are empty, absolute, contain ":" or lead out with ".." are
/// refused, and directory records ("dir/") are not registered as files.
/// Opening through the registry reads the archive that the registry's record
/// names, so the registry's choice between archives holding the same path
/// (`p_replace_files`) is also what is read.
///
/// The central directory of an archive is read once, at mounting; opening an
/// entry later reopens the archive and jumps straight to the entry's
/// directory record. No archive stays open between operations. Mounting
/// happens during start-up or project loading, lookups afterwards; no locks.
class ZipArchive : public PackSource {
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
	/// Per archive path: the registered entries by their registry path
	/// (simplified, without "res://"). What the registry's records lead to.
	HashMap<String, HashMap<String, unz64_file_pos>> registered;

	static ZipArchive *singleton;

	/// Records one directory entry (the library's current one) of archive
	/// `p_archive` in the tables and the pack registry.
	void _add_entry(unzFile p_zfile, const String &p_archive, int32_t p_package, const String &p_name, bool p_replace_files);

public:
	/// The one archive table, created on first use.
	static ZipArchive *get_singleton();

	/// Mounts the archive at `p_path` when its extension is "zip" or "pcz"
	/// (any case); false, silently, for other extensions so that another
	/// pack source may take it. A non-zero offset and an unreadable archive
	/// are reported. A later archive's entry replaces an earlier one's of the
	/// same name in this table.
	/// Each safe file entry is also registered with the pack registry, when
	/// one exists, with `p_replace_files` passed on.
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	/// A new accessor on the entry `p_path` (exact key, no simplification),
	/// returned even when opening failed (it is then not open).
	Ref<FileAccess> get_file(const String &p_path) const;
	/// The registry's opener: an accessor on the entry of the archive that
	/// `p_file` names (`PackedFile::pack`), found by the simplified path;
	/// without a record, as `get_file(p_path)`.
	Ref<FileAccess> get_file(const String &p_path, PackedFile *p_file) override;
	/// Opens archive `p_archive` positioned on the entry at `p_pos` with the
	/// entry open for reading; null (reported) on failure.
	static unzFile open_entry_handle(const String &p_archive, const unz64_file_pos &p_pos);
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
	~ZipArchive() override;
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
	/// Takes an entry handle from the archive table and reads its information.
	Error _adopt_handle(unzFile p_handle);
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	/// Opens the entry at `p_pos` of the archive `p_archive` for reading.
	Error open_entry(const String &p_archive, const unz64_file_pos &p_pos);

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
