// Writing packs: header, data blocks (plain or encrypted), directory.

#include "core/io/pck_packer.h"

#include "core/error/error_macros.h"
#include "core/io/pack_source_qxpc.h"
#include "core/io/packed_data.h"
#include "core/object/class_db_bind.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <mbedtls/md5.h>

namespace {

int hex_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a' + 10);
	}
	return -1;
}

/// Copy buffer size for the source files: small enough that a big source is
/// never held whole, large enough that the copy runs at disk speed. Large
/// writes also matter for reading the pack back while it is still cached:
/// the kernel caches a file written in small pieces as many small pages,
/// and reading those costs a quarter more than reading a file written in
/// large runs (measured with 64 KiB against 1 MiB writes).
constexpr uint64_t COPY_CHUNK = 1024 * 1024;

} // namespace

String PCKPacker::default_key() {
	return String(PackedData::get_pack_key_hex());
}

void PCKPacker::_bind_methods() {
	ClassDB::bind_method("pck_start", &PCKPacker::pck_start, 32, default_key(), false);
	ClassDB::bind_method("add_file", &PCKPacker::add_file, false);
	ClassDB::bind_method("add_file_removal", &PCKPacker::add_file_removal);
	ClassDB::bind_method("flush", &PCKPacker::flush, false);
}

PCKPacker::~PCKPacker() {
	if (file.is_valid()) {
		flush(false);
	}
}

bool PCKPacker::_target_path(const String &p_target, String &r_path) {
	PackedData::path_key(p_target, &r_path);
	return PackedData::is_safe_relative_path(r_path);
}

void PCKPacker::_pad_to_alignment() {
	// Computed on the full 64-bit position, so packs beyond 2 GiB stay aligned.
	const uint64_t remainder = file->get_position() % uint64_t(alignment);
	if (remainder == 0) {
		return;
	}
	static const uint8_t zeros[256] = {};
	uint64_t missing = uint64_t(alignment) - remainder;
	while (missing > 0) {
		const uint64_t chunk = missing < sizeof(zeros) ? missing : sizeof(zeros);
		file->store_buffer(zeros, chunk);
		missing -= chunk;
	}
}

Error PCKPacker::pck_start(const String &p_pack_path, int p_alignment, const String &p_key, bool p_encrypt_directory) {
	// Digits only: a sign, which the general hexadecimal test admits, would
	// become a byte that is no hexadecimal value.
	const String lower_key = p_key.to_lower();
	bool key_valid = p_key.length() == 64;
	for (int i = 0; key_valid && i < 64; i++) {
		key_valid = hex_value(lower_key[i]) >= 0;
	}
	ERR_FAIL_COND_V_MSG(!key_valid, ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long).");
	ERR_FAIL_COND_V_MSG(p_alignment <= 0, ERR_CANT_CREATE, "Invalid alignment, must be greater then 0.");

	key.resize(32);
	for (int i = 0; i < 32; i++) {
		key.write[i] = uint8_t(hex_value(lower_key[2 * i]) << 4 | hex_value(lower_key[2 * i + 1]));
	}
	encrypt_directory = p_encrypt_directory;

	file = FileAccess::open(p_pack_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_CANT_CREATE, vformat("Can't open file to write: '%s'.", p_pack_path));

	alignment = p_alignment;
	file->store_32(PackFormat::MAGIC);
	file->store_32(PackFormat::VERSION_3);
	file->store_32(PackFormat::ENGINE_MAJOR);
	file->store_32(PackFormat::ENGINE_MINOR);
	file->store_32(PackFormat::ENGINE_PATCH);
	file->store_32(PackFormat::PACK_REL_FILEBASE | (encrypt_directory ? PackFormat::PACK_DIR_ENCRYPTED : 0));
	file_base_position = file->get_position();
	file->store_64(0);
	directory_offset_position = file->get_position();
	file->store_64(0);
	for (int i = 0; i < 16; i++) {
		file->store_32(0);
	}
	_pad_to_alignment();

	file_base = file->get_position();
	file->seek(file_base_position);
	file->store_64(file_base);
	file->seek(file_base);

	files.clear();
	return OK;
}

Error PCKPacker::add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	PackedFileEntry entry;
	ERR_FAIL_COND_V_MSG(!_target_path(p_target_path, entry.path), ERR_INVALID_PARAMETER,
			vformat("Pack target path is outside the pack's tree: '%s'.", p_target_path));

	Ref<FileAccess> source = FileAccess::open(p_source_path, FileAccess::READ);
	if (source.is_null()) {
		return ERR_FILE_CANT_OPEN;
	}
	entry.src_path = p_source_path;
	entry.ofs = file->get_position();
	entry.size = source->get_length();
	entry.encrypted = p_encrypt;

	Ref<FileAccess> target = file;
	if (p_encrypt) {
		PackedData::EncryptedBlockOpener opener = PackedData::get_encrypted_block_opener();
		Error err = ERR_UNAVAILABLE;
		if (opener != nullptr) {
			target = opener(file, key, true, &err);
		}
		ERR_FAIL_COND_V_MSG(target.is_null() || err != OK, ERR_CANT_CREATE, "Can't open encrypted file container to write the pack entry.");
	}

	// The digest is taken while the bytes are copied, so a source is read once
	// and never held whole.
	mbedtls_md5_context md5;
	mbedtls_md5_init(&md5);
	mbedtls_md5_starts_ret(&md5);
	Vector<uint8_t> chunk;
	chunk.resize(int(COPY_CHUNK));
	uint64_t left = entry.size;
	while (left > 0) {
		const int64_t got = source->get_buffer(chunk.ptrw(), left < COPY_CHUNK ? left : COPY_CHUNK);
		if (got <= 0) {
			break;
		}
		mbedtls_md5_update_ret(&md5, chunk.ptr(), size_t(got));
		target->store_buffer(chunk.ptr(), uint64_t(got));
		left -= uint64_t(got);
	}
	mbedtls_md5_finish_ret(&md5, entry.md5);
	mbedtls_md5_free(&md5);
	// A source that shrank while it was read is recorded at the length copied.
	entry.size -= left;

	if (p_encrypt) {
		target->close(); // writes the encrypted block
		target.unref();
	}
	_pad_to_alignment();
	files.push_back(entry);
	return OK;
}

Error PCKPacker::add_file_removal(const String &p_target_path) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	PackedFileEntry entry;
	ERR_FAIL_COND_V_MSG(!_target_path(p_target_path, entry.path), ERR_INVALID_PARAMETER,
			vformat("Pack target path is outside the pack's tree: '%s'.", p_target_path));
	entry.ofs = file->get_position();
	entry.removal = true;
	files.push_back(entry);
	return OK;
}

Error PCKPacker::flush(bool p_verbose) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");

	_pad_to_alignment();
	const uint64_t directory_offset = file->get_position();
	file->seek(directory_offset_position);
	file->store_64(directory_offset);
	file->seek(directory_offset);

	file->store_32(uint32_t(files.size()));

	Ref<FileAccess> target = file;
	if (encrypt_directory) {
		PackedData::EncryptedBlockOpener opener = PackedData::get_encrypted_block_opener();
		Error err = ERR_UNAVAILABLE;
		if (opener != nullptr) {
			target = opener(file, key, true, &err);
		}
		ERR_FAIL_COND_V_MSG(target.is_null() || err != OK, ERR_CANT_CREATE, "Can't open encrypted file container to write the pack directory.");
	}

	static const uint8_t zeros[4] = {};
	for (int i = 0; i < files.size(); i++) {
		const PackedFileEntry &entry = files[i];
		const CharString utf8 = entry.path.utf8();
		const uint32_t length = uint32_t(utf8.length());
		const uint32_t padded = (length + 3) & ~uint32_t(3);
		target->store_32(padded);
		target->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length);
		target->store_buffer(zeros, padded - length);
		target->store_64(entry.ofs - file_base);
		target->store_64(entry.size);
		target->store_buffer(entry.md5, 16);
		target->store_32((entry.encrypted ? PackFormat::PACK_FILE_ENCRYPTED : 0) | (entry.removal ? PackFormat::PACK_FILE_REMOVAL : 0));
		if (p_verbose) {
			const int percent = int(double(i) / double(files.size()) * 100.0);
			print_line(vformat("[%d/%d - %d%%] PCKPacker flush: %s -> %s", i, files.size(), percent, entry.src_path, entry.path));
		}
	}

	if (encrypt_directory) {
		target->close(); // writes the encrypted directory block
		target.unref();
	}
	file->close();
	file.unref();
	return OK;
}
