#pragma once

// The pack writer: builds a resource pack (format version 3) from files on
// disk, optionally encrypting entries and the directory.

#include "core/io/file_access.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

/// Writes one pack at a time: `pck_start` creates the file and its header,
/// `add_file` / `add_file_removal` append entries, `flush` writes the
/// directory and closes the file. A packer destroyed with a pack open
/// flushes it. One thread at a time.
class PCKPacker : public RefCounted {
	ORMCLASS(PCKPacker, RefCounted);

	/// One entry of the directory being built.
	struct PackedFileEntry {
		String path; ///< Path inside the pack: simplified, no "res://".
		String src_path; ///< The file it was read from (empty for a removal).
		uint64_t ofs = 0; ///< Absolute position of its data in the pack.
		uint64_t size = 0; ///< Length of the source (0 for a removal).
		bool encrypted = false;
		bool removal = false;
		uint8_t md5[16] = {}; ///< MD5 of the source's bytes; zero for a removal.
	};

	Ref<FileAccess> file; ///< The pack being written; null while idle.
	int32_t alignment = 0; ///< Data blocks and the directory start at multiples of it.
	Vector<uint8_t> key; ///< The 32-byte AES-256 key.
	bool encrypt_directory = false;
	uint64_t file_base = 0; ///< Absolute offset of the data area.
	uint64_t file_base_position = 0; ///< Position of the header's file-base field.
	uint64_t directory_offset_position = 0; ///< Position of the header's directory-offset field.
	Vector<PackedFileEntry> files; ///< Entries in the order added.

	/// Zero bytes up to the next multiple of `alignment`.
	void _pad_to_alignment();
	/// The stored form of a target path; false when it leads out of the pack's tree.
	static bool _target_path(const String &p_target, String &r_path);

protected:
	static void _bind_methods();

public:
	PCKPacker() = default;
	~PCKPacker() override;

	/// Creates `p_pack_path` and writes the header. `p_key` is 64 hexadecimal
	/// digits (either case). ERR_CANT_CREATE for a bad key, an alignment of 0
	/// or less (both leave the packer unchanged) or a file that cannot be
	/// created (the packer is then idle).
	Error pck_start(const String &p_pack_path, int p_alignment = 32, const String &p_key = default_key(), bool p_encrypt_directory = false);
	/// Appends the bytes of `p_source_path` under `p_target_path`.
	/// ERR_INVALID_PARAMETER while idle or for a target path outside the
	/// pack's tree; ERR_FILE_CANT_OPEN for an unreadable source;
	/// ERR_CANT_CREATE when encryption cannot be set up.
	Error add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt = false);
	/// Appends an entry that removes `p_target_path` from the packs mounted before.
	Error add_file_removal(const String &p_target_path);
	/// Writes the directory and closes the pack. With `p_verbose`, one line per entry.
	Error flush(bool p_verbose = false);

	/// The build's pack key as text: the default key of `pck_start`.
	static String default_key();
};
