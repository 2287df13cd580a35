#pragma once

// The reader of the engine's own resource pack format ("QXPC", versions 2
// and 3): finds the pack (at an offset, in the executable's "pck" section,
// or before a trailer at the end of a file), reads its header and directory,
// and registers every entry with the pack registry.

#include "core/io/packed_data.h"

#include <cstdint>

/// Layout constants shared by the pack reader and writer.
namespace PackFormat {
/// "QXPC" read as a little-endian 32-bit number.
constexpr uint32_t MAGIC = 0x43505851;
constexpr uint32_t VERSION_2 = 2;
constexpr uint32_t VERSION_3 = 3;
/// The engine version the writer stamps and the newest the reader accepts.
constexpr uint32_t ENGINE_MAJOR = 4;
constexpr uint32_t ENGINE_MINOR = 5;
constexpr uint32_t ENGINE_PATCH = 1;
/// Size of the version-3 header.
constexpr uint64_t HEADER_SIZE_V3 = 104;
/// Position of the directory in a version-2 pack.
constexpr uint64_t HEADER_SIZE_V2 = 96;
/// Pack flags.
constexpr uint32_t PACK_DIR_ENCRYPTED = 1 << 0;
constexpr uint32_t PACK_REL_FILEBASE = 1 << 1;
constexpr uint32_t PACK_SPARSE_BUNDLE = 1 << 2;
/// Entry flags.
constexpr uint32_t PACK_FILE_ENCRYPTED = 1 << 0;
constexpr uint32_t PACK_FILE_REMOVAL = 1 << 1;
/// The smallest directory entry: length, no path, offset, size, MD5, flags.
constexpr uint64_t MIN_ENTRY_SIZE = 4 + 8 + 8 + 16 + 4;
/// An encrypted block: MD5, length and IV before the data rounded up to 16.
constexpr uint64_t ENCRYPTED_BLOCK_HEADER = 16 + 8 + 16;
} // namespace PackFormat

/// The pack-format source; holds no state. Created by the registry.
class PackedSourcePCK : public PackSource {
public:
	/// `mount` == OK.
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	/// A `FileAccessPack` over the record (see there).
	Ref<FileAccess> get_file(const String &p_path, PackedFile *p_file) override;

	/// Opens `p_path` and mounts the pack in it. See `mount_file`.
	Error mount(const String &p_path, bool p_replace_files, uint64_t p_offset);
	/// Mounts the pack read through `p_file` (registered as `p_path`) into the
	/// registry. ERR_FILE_UNRECOGNIZED when there is no pack (nothing
	/// reported); ERR_INVALID_DATA for an unsupported version, a newer engine
	/// or an offset without magic; ERR_UNAVAILABLE for an encrypted directory
	/// that cannot be opened; ERR_FILE_CORRUPT when a count, length, offset or
	/// size does not fit the bytes that remain, or an entry path leads out of
	/// the pack's tree. The whole directory is checked before the first entry
	/// is registered, so a refused pack leaves the registry unchanged.
	Error mount_file(const Ref<FileAccess> &p_file, const String &p_path, bool p_replace_files, uint64_t p_offset);
};
