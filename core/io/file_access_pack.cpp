// Reading one packed file: opening its bytes at construction and the
// range-limited stream operations.

#include "core/io/file_access_pack.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"

FileAccessPack::FileAccessPack(const String &p_path, const PackedFile &p_file) :
		pf(p_file), path(p_path) {
	if (pf.external) {
		// The file lies beside the pack under its relative path; the registry
		// only holds relative paths that stay inside a tree, so the file is
		// confined to the pack's own folder.
		String relative;
		PackedData::path_key(p_path, &relative);
		if (PackedData::is_safe_relative_path(relative)) {
			f = FileAccess::open(pf.pack.get_base_dir().path_join(relative), FileAccess::READ | FileAccess::SKIP_PACK);
		}
		base_offset = 0;
	} else {
		f = FileAccess::open(pf.pack, FileAccess::READ);
		if (f.is_valid()) {
			f->seek(pf.offset);
		}
		base_offset = pf.offset;
	}
	if (f.is_null()) {
		ERR_PRINT(vformat("Can't open pack-referenced file '%s'.", pf.pack));
		return;
	}

	if (pf.encrypted) {
		PackedData::EncryptedBlockOpener opener = PackedData::get_encrypted_block_opener();
		Error err = ERR_UNAVAILABLE;
		Ref<FileAccess> decrypted = opener != nullptr ? opener(f, PackedData::get_pack_key(), false, &err) : Ref<FileAccess>();
		if (decrypted.is_null() || err != OK) {
			// Handing out the stored block as if it were the file's bytes would
			// pass ciphertext off as data: the accessor stays closed instead.
			f.unref();
			ERR_PRINT(vformat("Can't open encrypted pack-referenced file '%s'.", pf.pack));
			return;
		}
		f = decrypted;
		base_offset = 0;
	}
}

Error FileAccessPack::open_internal(const String &p_path, int p_mode_flags) {
	ERR_FAIL_V_MSG(ERR_UNAVAILABLE, "Can't open pack-referenced file.");
}

void FileAccessPack::seek(uint64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	pos = p_position;
	eof = p_position > pf.size;
	if (!eof) {
		// Past the end nothing is read, so the underlying file stays where it
		// is (and the sum below cannot overflow).
		f->seek(base_offset + p_position);
	}
}

void FileAccessPack::seek_end(int64_t p_position) {
	seek(pf.size + uint64_t(p_position));
}

int64_t FileAccessPack::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	if (eof) {
		return 0;
	}
	uint64_t to_read = p_length;
	const uint64_t left = pf.size - pos; // pos <= size while eof is clear
	if (to_read > left) {
		eof = true;
		to_read = left;
	}
	if (to_read == 0) {
		return 0;
	}
	const int64_t got = f->get_buffer(p_dst, to_read);
	if (got < 0) {
		eof = true;
		return -1;
	}
	// A pack cut short after mounting delivers less than the record promises:
	// report what arrived, not bytes that were never read.
	if (uint64_t(got) < to_read) {
		eof = true;
	}
	pos += uint64_t(got);
	return got;
}

void FileAccessPack::set_big_endian(bool p_big_endian) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	FileAccess::set_big_endian(p_big_endian);
	f->set_big_endian(p_big_endian);
}

void FileAccessPack::flush() {
	ERR_FAIL();
}

bool FileAccessPack::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_V(false);
}
