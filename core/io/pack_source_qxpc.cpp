// Mounting packs of the engine's own format: locating the pack, reading the
// header and the directory with every count, length and range checked
// against the bytes that remain, then registering the entries.

#include "core/io/pack_source_qxpc.h"

#include "core/error/error_macros.h"
#include "core/io/file_access_pack.h"
#include "core/io/pack_embedded_section.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

#include <cstring>

namespace {

/// Little-endian reads that fail instead of reading past the end.
class BoundedReader {
	Ref<FileAccess> f;

public:
	explicit BoundedReader(const Ref<FileAccess> &p_file) : f(p_file) {}

	void set_file(const Ref<FileAccess> &p_file) { f = p_file; }
	uint64_t remaining() const {
		const uint64_t length = f->get_length();
		const uint64_t position = f->get_position();
		return position < length ? length - position : 0;
	}
	bool bytes(uint8_t *r_bytes, uint64_t p_count) {
		return p_count <= remaining() && f->get_buffer(r_bytes, p_count) == int64_t(p_count);
	}
	bool u32(uint32_t &r_value) {
		uint8_t b[4];
		if (!bytes(b, 4)) {
			return false;
		}
		r_value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
		return true;
	}
	bool u64(uint64_t &r_value) {
		uint32_t low = 0, high = 0;
		if (!u32(low) || !u32(high)) {
			return false;
		}
		r_value = uint64_t(high) << 32 | low;
		return true;
	}
};

/// Whether 32 bits at `p_at` hold the magic.
bool magic_at(const Ref<FileAccess> &p_file, uint64_t p_at) {
	const uint64_t length = p_file->get_length();
	if (p_at > length || length - p_at < 4) {
		return false;
	}
	p_file->seek(p_at);
	BoundedReader reader(p_file);
	uint32_t magic = 0;
	return reader.u32(magic) && magic == PackFormat::MAGIC;
}

/// Where the pack in `p_file` starts, or false when there is none.
Error find_pack_start(const Ref<FileAccess> &p_file, uint64_t p_offset, uint64_t &r_start) {
	if (magic_at(p_file, p_offset)) {
		r_start = p_offset;
		return OK;
	}
	ERR_FAIL_COND_V_MSG(p_offset != 0, ERR_INVALID_DATA, "Loading self-contained executable with offset not supported.");

	// The pack stored in the executable's own section, within a few bytes of
	// the section start (its alignment).
	const uint64_t section = PackEmbeddedSection::find_section_offset(p_file);
	if (section != 0) {
		for (uint64_t i = 0; i < 8; i++) {
			if (magic_at(p_file, section + i)) {
				r_start = section + i;
				return OK;
			}
		}
	}

	// A pack appended to another file: [pack][size S: 8 bytes][magic] at the end.
	const uint64_t length = p_file->get_length();
	if (length >= 16 && magic_at(p_file, length - 4)) {
		p_file->seek(length - 12);
		BoundedReader reader(p_file);
		uint64_t size = 0;
		if (reader.u64(size) && size <= length - 12) {
			const uint64_t start = length - 12 - size;
			if (magic_at(p_file, start)) {
				r_start = start;
				return OK;
			}
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

/// One directory entry, read and checked before anything is registered.
struct Entry {
	String path;
	uint64_t offset = 0; // absolute
	uint64_t size = 0;
	uint8_t md5[16] = {};
	uint32_t flags = 0;
};

} // namespace

bool PackedSourcePCK::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	return mount(p_path, p_replace_files, p_offset) == OK;
}

Ref<FileAccess> PackedSourcePCK::get_file(const String &p_path, PackedFile *p_file) {
	return memnew(FileAccessPack(p_path, *p_file));
}

Error PackedSourcePCK::mount(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return ERR_FILE_UNRECOGNIZED;
	}
	return mount_file(f, p_path, p_replace_files, p_offset);
}

Error PackedSourcePCK::mount_file(const Ref<FileAccess> &p_file, const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V(p_file.is_null() || !p_file->is_open(), ERR_FILE_CANT_OPEN);
	PackedData *registry = PackedData::get_singleton();
	ERR_FAIL_NULL_V(registry, ERR_UNCONFIGURED);

	uint64_t start = 0;
	const Error found = find_pack_start(p_file, p_offset, start);
	if (found != OK) {
		return found;
	}
	const uint64_t file_length = p_file->get_length();
	p_file->seek(start + 4);
	BoundedReader reader(p_file);

	uint32_t version = 0, ver_major = 0, ver_minor = 0, ver_patch = 0, pack_flags = 0;
	uint64_t file_base = 0;
	ERR_FAIL_COND_V_MSG(!reader.u32(version) || !reader.u32(ver_major) || !reader.u32(ver_minor) || !reader.u32(ver_patch), ERR_FILE_CORRUPT,
			"Pack header is cut short.");
	ERR_FAIL_COND_V_MSG(version != 3 && version != 2, ERR_INVALID_DATA, vformat("Pack version unsupported: %d.", version));
	ERR_FAIL_COND_V_MSG(ver_major > 4 || (ver_major == 4 && ver_minor > 5), ERR_INVALID_DATA,
			vformat("Pack created with a newer version of the engine: %d.%d.%d.", ver_major, ver_minor, ver_patch));
	ERR_FAIL_COND_V_MSG(!reader.u32(pack_flags) || !reader.u64(file_base), ERR_FILE_CORRUPT, "Pack header is cut short.");

	// Offsets of the file data are taken relative to `file_base`; in version 2
	// without the relative flag it is an absolute position in the file.
	const bool relative_base = version == 3 || (pack_flags & PackFormat::PACK_REL_FILEBASE);
	if (relative_base) {
		ERR_FAIL_COND_V_MSG(file_base > file_length - start, ERR_FILE_CORRUPT, "Pack file base lies past the end of the file.");
		file_base += start;
	} else {
		ERR_FAIL_COND_V_MSG(file_base > file_length, ERR_FILE_CORRUPT, "Pack file base lies past the end of the file.");
	}
	uint64_t directory = start + PackFormat::HEADER_SIZE_V2;
	if (version == 3) {
		uint64_t directory_offset = 0;
		ERR_FAIL_COND_V_MSG(!reader.u64(directory_offset), ERR_FILE_CORRUPT, "Pack header is cut short.");
		ERR_FAIL_COND_V_MSG(directory_offset > file_length - start, ERR_FILE_CORRUPT, "Pack directory lies past the end of the file.");
		directory = start + directory_offset;
	}
	p_file->seek(directory);

	uint32_t file_count = 0;
	ERR_FAIL_COND_V_MSG(!reader.u32(file_count), ERR_FILE_CORRUPT, "Pack directory is cut short.");

	Ref<FileAccess> decrypted;
	if (pack_flags & PackFormat::PACK_DIR_ENCRYPTED) {
		PackedData::EncryptedBlockOpener opener = PackedData::get_encrypted_block_opener();
		Error err = ERR_UNAVAILABLE;
		if (opener != nullptr) {
			decrypted = opener(p_file, PackedData::get_pack_key(), false, &err);
		}
		ERR_FAIL_COND_V_MSG(decrypted.is_null() || err != OK, ERR_UNAVAILABLE, "Can't open encrypted pack directory.");
		reader.set_file(decrypted);
	}

	// Even the smallest entry takes 40 bytes: a count that the rest cannot
	// hold is refused before anything is allocated for it.
	ERR_FAIL_COND_V_MSG(uint64_t(file_count) > reader.remaining() / PackFormat::MIN_ENTRY_SIZE, ERR_FILE_CORRUPT,
			vformat("Pack directory claims %d entries, more than its bytes can hold.", file_count));

	LocalVector<Entry> entries;
	entries.reserve(file_count);
	LocalVector<uint8_t> name;
	const bool sparse = pack_flags & PackFormat::PACK_SPARSE_BUNDLE;
	for (uint32_t i = 0; i < file_count; i++) {
		Entry entry;
		uint32_t path_length = 0;
		ERR_FAIL_COND_V_MSG(!reader.u32(path_length), ERR_FILE_CORRUPT, "Pack directory is cut short.");
		ERR_FAIL_COND_V_MSG(uint64_t(path_length) > reader.remaining() || reader.remaining() - path_length < PackFormat::MIN_ENTRY_SIZE - 4,
				ERR_FILE_CORRUPT, "Pack entry is longer than the directory.");
		// A zero length is an empty name (refused below as unsafe); the C
		// string routines must not see the null buffer of an empty vector.
		name.resize(path_length);
		ERR_FAIL_COND_V(path_length > 0 && !reader.bytes(name.ptr(), path_length), ERR_FILE_CORRUPT);
		// The name ends at its first zero byte: the padding is not part of it.
		const int text_length = path_length > 0 ? int(strnlen(reinterpret_cast<const char *>(name.ptr()), path_length)) : 0;
		ERR_FAIL_COND_V_MSG(entry.path.append_utf8(reinterpret_cast<const char *>(name.ptr()), text_length) != OK, ERR_FILE_CORRUPT,
				"Pack entry path is not valid UTF-8.");
		uint64_t offset = 0;
		ERR_FAIL_COND_V(!reader.u64(offset) || !reader.u64(entry.size) || !reader.bytes(entry.md5, 16) || !reader.u32(entry.flags), ERR_FILE_CORRUPT);

		String relative;
		PackedData::path_key(entry.path, &relative);
		ERR_FAIL_COND_V_MSG(!PackedData::is_safe_relative_path(relative), ERR_FILE_CORRUPT,
				vformat("Pack entry path is outside the pack's tree: '%s'.", entry.path));

		if (!(entry.flags & PackFormat::PACK_FILE_REMOVAL) && !sparse) {
			// The stored bytes must lie inside the file.
			ERR_FAIL_COND_V_MSG(offset > file_length - file_base, ERR_FILE_CORRUPT, vformat("Pack entry '%s' lies past the end of the file.", entry.path));
			const uint64_t at = file_base + offset;
			uint64_t stored = entry.size;
			if (entry.flags & PackFormat::PACK_FILE_ENCRYPTED) {
				ERR_FAIL_COND_V_MSG(entry.size > file_length, ERR_FILE_CORRUPT, vformat("Pack entry '%s' lies past the end of the file.", entry.path));
				stored = PackFormat::ENCRYPTED_BLOCK_HEADER + ((entry.size + 15) & ~uint64_t(15));
			}
			ERR_FAIL_COND_V_MSG(stored > file_length - at, ERR_FILE_CORRUPT, vformat("Pack entry '%s' lies past the end of the file.", entry.path));
		}
		entry.offset = file_base + offset;
		entries.push_back(entry);
	}

	for (const Entry &entry : entries) {
		if (entry.flags & PackFormat::PACK_FILE_REMOVAL) {
			registry->remove_path(entry.path);
		} else {
			registry->add_path(p_path, entry.path, entry.offset, entry.size, entry.md5, this, p_replace_files,
					entry.flags & PackFormat::PACK_FILE_ENCRYPTED, sparse);
		}
	}
	return OK;
}
