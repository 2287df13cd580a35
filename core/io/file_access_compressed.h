#pragma once

// A file stored as a sequence of independently compressed blocks of a fixed
// uncompressed size, so that any position can be reached by decompressing a
// single block.
//
// Layout (32-bit little-endian integers unless the underlying file is set to
// big-endian):
//   magic (4 ASCII bytes) | mode | block size B | total size T |
//   N compressed block sizes, N = T / B + 1 | the compressed blocks | magic
// Block i holds bytes [i*B, min((i+1)*B, T)); the last block holds T mod B
// bytes and is stored (compressed, possibly empty) even when that is zero.

#include "core/io/compression.h"
#include "core/io/file_access.h"
#include "core/templates/vector.h"

#include <cstdint>

/// A `FileAccess` over a block-compressed container held in another file.
///
/// Reading keeps one decompressed block and one compressed block in memory;
/// writing keeps the whole content in memory and writes the container when
/// the accessor is closed (or reopened, or destroyed). Headers from outside
/// are checked against the bytes the file really holds: a table or block
/// that claims more than is there fails with `ERR_FILE_CORRUPT` before any
/// allocation. One thread at a time; no locks.
class FileAccessCompressed : public FileAccess {
	ORMCLASS(FileAccessCompressed, FileAccess);

public:
	/// Uncompressed bytes per block in containers written here.
	static constexpr uint32_t DEFAULT_BLOCK_SIZE = 4096;
	/// Largest block size accepted from a header: a larger one could make a
	/// few header bytes demand a huge decompression buffer.
	static constexpr uint32_t MAX_BLOCK_SIZE = 16 * 1024 * 1024;
	/// Magic of a new accessor until `configure` sets another.
	static constexpr const char *DEFAULT_MAGIC = "QCMP";
	/// Magic of the script-level compressed files (`FileAccess.open_compressed`).
	static constexpr const char *SCRIPT_MAGIC = "QCPF";

private:
	/// One block of the table: where its compressed bytes lie in `f`.
	struct BlockEntry {
		uint32_t compressed_size = 0;
		uint64_t offset = 0;
	};

	Compression::Mode mode = Compression::MODE_ZSTD;
	bool writing = false;

	// Writing state.
	uint64_t write_position = 0;
	uint64_t write_buffer_size = 0; ///< Capacity `buffer` has been grown to.
	uint64_t write_max = 0; ///< Length of the content written so far.

	uint32_t block_size = 0;

	// Reading state. Reads are const in the interface but move the position.
	mutable bool eof_flag = false; ///< A read came up short.
	mutable bool at_data_end = false; ///< The read position is at the end of the content.
	mutable Vector<uint8_t> compressed_block; ///< Compressed bytes of the block being loaded.
	mutable uint32_t current_block = 0; ///< Index of the block held in `buffer`.
	mutable bool current_block_valid = false; ///< `buffer` holds `current_block` decompressed.
	uint32_t block_count = 0;
	mutable uint32_t current_block_size = 0; ///< Valid bytes of `buffer`.
	mutable uint64_t block_offset = 0; ///< Read position inside the current block.
	Vector<BlockEntry> blocks;
	uint64_t read_total = 0;

	String magic = DEFAULT_MAGIC;
	/// Writing: the whole content. Reading: the current block, decompressed.
	mutable Vector<uint8_t> buffer;
	/// The underlying file; null while closed.
	Ref<FileAccess> f;

	/// Loads block `p_block` (seeking `f` to it) into `buffer`. False, with
	/// the block marked invalid, when it cannot be read or decompressed.
	bool _load_block(uint32_t p_block) const;
	/// Writes the container of the content written so far; false when a block
	/// failed to compress (the file is then incomplete).
	bool _write_container();
	/// Closes: writes the container when writing, then releases everything.
	void _close();

protected:
	static void _bind_methods() {}

	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;

	/// Opens the container at `p_path`. `READ_WRITE` is refused
	/// (`ERR_UNAVAILABLE`); a mode with the write bit starts a new container
	/// written at close; otherwise the magic and header are read.
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

public:
	using FileAccess::get_buffer;
	using FileAccess::store_buffer;

	/// Sets the magic (ASCII, padded with spaces or cut to exactly four
	/// characters) and the compression mode of containers written next;
	/// the block size becomes 4,096. Call before opening: readers take
	/// mode and block size from the file, and compare the magic.
	void configure(const String &p_magic, Compression::Mode p_mode = Compression::MODE_ZSTD);
	/// The four-character magic compared and written.
	String get_magic() const { return magic; }
	/// The compression mode (of the file being read, or of the one being written).
	Compression::Mode get_compression_mode() const { return mode; }

	/// Reads the header of a container whose magic `p_base` has just read
	/// and matched, and decompresses its first block; keeps `p_base` on
	/// success. `ERR_FILE_CORRUPT` for a header or first block that does
	/// not hold together.
	Error open_after_magic(const Ref<FileAccess> &p_base);

	bool is_open() const override { return f.is_valid(); }
	String get_path() const override;
	String get_path_absolute() const override;

	/// Reading: any position up to the length; a position at or past the
	/// end reads as end of file. Writing: at most the written length.
	void seek(uint64_t p_position) override;
	/// `seek(length + p_position)`.
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	/// Uncompressed length.
	uint64_t get_length() const override;
	bool eof_reached() const override;

	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	/// `ERR_FILE_EOF` after a short read, else `OK`.
	Error get_error() const override { return eof_flag ? ERR_FILE_EOF : OK; }
	/// Not supported.
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	/// Writes nothing: the content goes out at close. Refused while reading.
	void flush() override;
	/// Appends or overwrites at the write position. Refused while reading,
	/// and past 4 GiB - 1 bytes of content (the header counts in 32 bits).
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	/// Writes the container when writing, then releases the underlying file.
	void close() override { _close(); }
	/// Whether the path can be opened for reading.
	bool file_exists(const String &p_name) override;

	FileAccessCompressed() = default;
	~FileAccessCompressed() override;
};
