#include "core/io/image_file_source.h"

#include "core/io/file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

/// Whether the engine's file layer can serve the path (an OS layer has
/// registered its back ends); otherwise the native path is read directly.
bool use_file_access(const String &p_path) {
	return FileAccess::has_back_end(FileAccess::get_access_type_for_path(p_path));
}

} // namespace

Error ImageFileSource::open(const String &p_path) {
	if (use_file_access(p_path)) {
		Error err = OK;
		Vector<uint8_t> contents = FileAccess::get_file_as_bytes(p_path, &err);
		if (err != OK) {
			return err;
		}
		bytes = contents;
		position = 0;
		return OK;
	}
	FILE *file = fopen(p_path.utf8().get_data(), "rb");
	if (file == nullptr) {
		return errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
	}
	Vector<uint8_t> contents;
	Error err = OK;
	if (fseek(file, 0, SEEK_END) != 0) {
		err = ERR_FILE_CANT_READ;
	} else {
		const long length = ftell(file);
		if (length < 0 || fseek(file, 0, SEEK_SET) != 0) {
			err = ERR_FILE_CANT_READ;
		} else if (length > 0) {
			err = contents.resize(length);
			if (err == OK && fread(contents.ptrw(), 1, size_t(length), file) != size_t(length)) {
				err = ERR_FILE_CANT_READ;
			}
		}
	}
	fclose(file);
	if (err != OK) {
		return err;
	}
	bytes = contents;
	position = 0;
	return OK;
}

uint64_t ImageFileSource::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	const uint64_t available = get_length() - uint64_t(position);
	const uint64_t count = p_length < available ? p_length : available;
	if (count > 0) {
		memcpy(p_dst, bytes.ptr() + position, count);
		position += int64_t(count);
	}
	return count;
}

Error image_file_write(const String &p_path, const Vector<uint8_t> &p_bytes) {
	if (use_file_access(p_path)) {
		Error err = OK;
		Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE, &err);
		if (f.is_null()) {
			return err == ERR_FILE_NOT_FOUND ? ERR_FILE_CANT_OPEN : err;
		}
		return f->store_buffer(p_bytes) ? OK : ERR_CANT_CREATE;
	}
	FILE *file = fopen(p_path.utf8().get_data(), "wb");
	if (file == nullptr) {
		return ERR_FILE_CANT_OPEN;
	}
	const size_t count = size_t(p_bytes.size());
	const bool written = count == 0 || fwrite(p_bytes.ptr(), 1, count, file) == count;
	const bool closed = fclose(file) == 0;
	return written && closed ? OK : ERR_CANT_CREATE;
}
