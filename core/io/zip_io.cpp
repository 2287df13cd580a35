#include "core/io/zip_io.h"

namespace {

// The slot behind minizip's opaque pointer; null (reported) when the
// pointer or the file it holds is missing.
Ref<FileAccess> *checked_slot(voidpf p_opaque) {
	Ref<FileAccess> *fa = static_cast<Ref<FileAccess> *>(p_opaque);
	ERR_FAIL_NULL_V(fa, nullptr);
	ERR_FAIL_COND_V(fa->is_null(), nullptr);
	return fa;
}

} // namespace

voidpf zipio_open(voidpf p_opaque, const char *p_filename, int p_mode) {
	Ref<FileAccess> *fa = static_cast<Ref<FileAccess> *>(p_opaque);
	ERR_FAIL_NULL_V(fa, nullptr);
	ERR_FAIL_NULL_V(p_filename, nullptr);
	const String path = String::utf8(p_filename);
	int flags = p_mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER;
	if (p_mode & ZLIB_FILEFUNC_MODE_CREATE) {
		flags = FileAccess::WRITE_READ;
	}
	*fa = FileAccess::open(path, flags);
	return fa->is_null() ? nullptr : p_opaque;
}

uLong zipio_read(voidpf p_opaque, voidpf p_stream, void *p_buf, uLong p_size) {
	Ref<FileAccess> *fa = checked_slot(p_opaque);
	if (fa == nullptr) {
		return 0;
	}
	const int64_t read = (*fa)->get_buffer(static_cast<uint8_t *>(p_buf), uint64_t(p_size));
	return read < 0 ? 0 : uLong(read);
}

uLong zipio_write(voidpf p_opaque, voidpf p_stream, const void *p_buf, uLong p_size) {
	Ref<FileAccess> *fa = checked_slot(p_opaque);
	if (fa == nullptr) {
		return 0;
	}
	(*fa)->store_buffer(static_cast<const uint8_t *>(p_buf), uint64_t(p_size));
	return p_size;
}

long zipio_tell(voidpf p_opaque, voidpf p_stream) {
	Ref<FileAccess> *fa = checked_slot(p_opaque);
	if (fa == nullptr) {
		return 0;
	}
	return long((*fa)->get_position());
}

long zipio_seek(voidpf p_opaque, voidpf p_stream, uLong p_offset, int p_origin) {
	Ref<FileAccess> *fa = checked_slot(p_opaque);
	if (fa == nullptr) {
		return 0;
	}
	// minizip hands offsets over unsigned; seeks from the end are negative.
	const int64_t offset = int64_t(p_offset);
	uint64_t target = uint64_t(offset);
	if (p_origin == ZLIB_FILEFUNC_SEEK_CUR) {
		target = (*fa)->get_position() + uint64_t(offset);
	} else if (p_origin == ZLIB_FILEFUNC_SEEK_END) {
		target = (*fa)->get_length() + uint64_t(offset);
	}
	(*fa)->seek(target);
	return 0;
}

int zipio_close(voidpf p_opaque, voidpf p_stream) {
	Ref<FileAccess> *fa = checked_slot(p_opaque);
	if (fa == nullptr) {
		return 0;
	}
	fa->unref();
	return 0;
}

int zipio_testerror(voidpf p_opaque, voidpf p_stream) {
	Ref<FileAccess> *fa = static_cast<Ref<FileAccess> *>(p_opaque);
	ERR_FAIL_NULL_V(fa, 1);
	ERR_FAIL_COND_V(fa->is_null(), 0);
	return (*fa)->get_error() != OK ? 1 : 0;
}

zlib_filefunc_def zipio_create_io(Ref<FileAccess> *p_file) {
	zlib_filefunc_def io = {};
	io.zopen_file = zipio_open;
	io.zread_file = zipio_read;
	io.zwrite_file = zipio_write;
	io.ztell_file = zipio_tell;
	io.zseek_file = zipio_seek;
	io.zclose_file = zipio_close;
	io.zerror_file = zipio_testerror;
	io.opaque = p_file;
	return io;
}
