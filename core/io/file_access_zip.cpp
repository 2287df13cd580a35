#include "core/io/file_access_zip.h"

#include "core/string/vformat.h"

#include <climits>

namespace {

// One archive stream of minizip: the engine accessor it reads through.
struct ZipStream {
	Ref<FileAccess> f;
};

// Archives are read only: a write mode gets nothing.
voidpf ormel_open(voidpf p_opaque, const char *p_fname, int p_mode) {
	if (p_mode & ZLIB_FILEFUNC_MODE_WRITE) {
		return nullptr;
	}
	Ref<FileAccess> f = FileAccess::open(String::utf8(p_fname), FileAccess::READ);
	ERR_FAIL_COND_V(f.is_null(), nullptr);
	ZipStream *stream = memnew(ZipStream);
	stream->f = f;
	return stream;
}

uLong ormel_read(voidpf p_opaque, voidpf p_stream, void *p_buf, uLong p_size) {
	// A short or failed read reaches minizip as a short count, never as
	// stale buffer bytes.
	const int64_t read = static_cast<ZipStream *>(p_stream)->f->get_buffer(static_cast<uint8_t *>(p_buf), uint64_t(p_size));
	return read < 0 ? 0 : uLong(read);
}

uLong ormel_write(voidpf p_opaque, voidpf p_stream, const void *p_buf, uLong p_size) {
	return 0;
}

long ormel_tell(voidpf p_opaque, voidpf p_stream) {
	return long(static_cast<ZipStream *>(p_stream)->f->get_position());
}

long ormel_seek(voidpf p_opaque, voidpf p_stream, uLong p_offset, int p_origin) {
	FileAccess *f = static_cast<ZipStream *>(p_stream)->f.ptr();
	uint64_t target = uint64_t(p_offset);
	if (p_origin == ZLIB_FILEFUNC_SEEK_CUR) {
		target = f->get_position() + uint64_t(p_offset);
	} else if (p_origin == ZLIB_FILEFUNC_SEEK_END) {
		target = f->get_length() + uint64_t(p_offset);
	}
	f->seek(target);
	return 0;
}

int ormel_close(voidpf p_opaque, voidpf p_stream) {
	memdelete(static_cast<ZipStream *>(p_stream));
	return 0;
}

int ormel_testerror(voidpf p_opaque, voidpf p_stream) {
	return static_cast<ZipStream *>(p_stream)->f->get_error() != OK ? 1 : 0;
}

zlib_filefunc_def stream_io() {
	zlib_filefunc_def io = {};
	io.zopen_file = ormel_open;
	io.zread_file = ormel_read;
	io.zwrite_file = ormel_write;
	io.ztell_file = ormel_tell;
	io.zseek_file = ormel_seek;
	io.zclose_file = ormel_close;
	io.zerror_file = ormel_testerror;
	io.opaque = nullptr;
	return io;
}

unzFile open_archive(const String &p_path) {
	zlib_filefunc_def io = stream_io();
	return unzOpen2(p_path.utf8().get_data(), &io);
}

// Whether the file is nothing but an end-of-central-directory record that
// counts no entries (22 bytes, or more with an archive comment).
bool is_empty_archive(const String &p_path) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null() || f->get_length() < 22) {
		return false;
	}
	uint8_t record[22] = {};
	if (f->get_buffer(record, 22) != 22) {
		return false;
	}
	const uint16_t entries = uint16_t(record[10] | (record[11] << 8));
	const uint16_t comment = uint16_t(record[20] | (record[21] << 8));
	return record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 && entries == 0 &&
			f->get_length() == 22u + comment;
}

// Bytes discarded per step when seeking forward inside a compressed entry.
constexpr uint64_t SKIP_PIECE = 512;

} // namespace

// ZipArchive -------------------------------------------------------------

ZipArchive *ZipArchive::singleton = nullptr;

ZipArchive *ZipArchive::get_singleton() {
	if (singleton == nullptr) {
		singleton = memnew(ZipArchive);
	}
	return singleton;
}

ZipArchive::~ZipArchive() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void ZipArchive::_add_entry(unzFile p_zfile, const String &p_archive, int32_t p_package, const String &p_name, bool p_replace_files) {
	const String path = String("res://") + p_name;
	String relative;
	PackedData::path_key(path, &relative);
	// The same rule as for the engine's own packs: a name that could reach
	// or shadow files outside the pack's tree is never served.
	if (!PackedData::is_safe_relative_path(relative)) {
		WARN_PRINT(vformat("Skipping ZIP entry with an unsafe path '%s' in '%s'.", p_name, p_archive));
		return;
	}
	ZipEntry entry;
	entry.package = p_package;
	if (unzGetFilePos64(p_zfile, &entry.file_pos) != UNZ_OK) {
		entry.file_pos = {};
	}
	// Later archives always win here; the pack registry applies
	// `p_replace_files` to its own records, and those decide what is read.
	files.insert(path, entry);
	if (p_name.ends_with("/")) {
		return; // A directory record: its files create the directory in the registry.
	}
	registered[p_archive][relative] = entry.file_pos;
	PackedData *registry = PackedData::get_singleton();
	if (registry != nullptr) {
		static const uint8_t no_md5[16] = {};
		registry->add_path(p_archive, path, 1, 0, no_md5, this, p_replace_files, false, false);
	}
}

bool ZipArchive::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false, "Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	const String extension = p_path.get_extension().to_lower();
	if (extension != "zip" && extension != "pcz") {
		return false;
	}
	unzFile zfile = open_archive(p_path);
	if (zfile == nullptr && is_empty_archive(p_path)) {
		// minizip cannot find an end record at offset 0, the whole of an
		// archive without entries; such an archive mounts with nothing in it.
		packages.push_back(p_path);
		return true;
	}
	ERR_FAIL_NULL_V(zfile, false);

	unz_global_info64 global_info = {};
	if (unzGetGlobalInfo64(zfile, &global_info) != UNZ_OK) {
		unzClose(zfile);
		ERR_FAIL_V(false);
	}
	packages.push_back(p_path);
	const int32_t package = int32_t(packages.size() - 1);

	for (uint64_t i = 0; i < global_info.number_entry; i++) {
		char name[MAX_NAME_LENGTH + 1] = {};
		unz_file_info64 info = {};
		const int err = unzGetCurrentFileInfo64(zfile, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
		// A directory record that cannot be read ends the walk: the library
		// would stay on it for every remaining count.
		ERR_BREAK(err != UNZ_OK);
		if (info.size_filename > uLong(MAX_NAME_LENGTH)) {
			WARN_PRINT(vformat("Skipping ZIP entry with a name longer than %d bytes in '%s'.", MAX_NAME_LENGTH, p_path));
		} else {
			_add_entry(zfile, p_path, package, String::utf8(name), p_replace_files);
		}
		if (i + 1 < global_info.number_entry && unzGoToNextFile(zfile) != UNZ_OK) {
			break; // The directory ends before its count: keep what was read.
		}
	}
	unzClose(zfile);
	return true;
}

Vector<String> ZipArchive::get_file_paths() const {
	Vector<String> paths;
	for (const KeyValue<String, ZipEntry> &entry : files) {
		paths.push_back(entry.key);
	}
	return paths;
}

Ref<FileAccess> ZipArchive::get_file(const String &p_path) const {
	Ref<FileAccessZip> f(memnew(FileAccessZip));
	f->reopen(p_path, FileAccess::READ);
	return f;
}

unzFile ZipArchive::get_file_handle(const String &p_path) const {
	ERR_FAIL_COND_V_MSG(!file_exists(p_path), nullptr, vformat("File '%s' doesn't exist.", p_path));
	const ZipEntry &entry = *files.getptr(p_path);
	return open_entry_handle(packages[entry.package], entry.file_pos);
}

unzFile ZipArchive::open_entry_handle(const String &p_archive, const unz64_file_pos &p_pos) {
	unzFile pkg = open_archive(p_archive);
	ERR_FAIL_NULL_V_MSG(pkg, nullptr, vformat("Cannot open file '%s'.", p_archive));
	unz64_file_pos file_pos = p_pos;
	if (unzGoToFilePos64(pkg, &file_pos) != UNZ_OK || unzOpenCurrentFile(pkg) != UNZ_OK) {
		unzClose(pkg);
		ERR_FAIL_V(nullptr);
	}
	return pkg;
}

Ref<FileAccess> ZipArchive::get_file(const String &p_path, PackedFile *p_file) {
	if (p_file == nullptr) {
		return get_file(p_path);
	}
	Ref<FileAccessZip> f(memnew(FileAccessZip));
	String relative;
	PackedData::path_key(p_path, &relative);
	const HashMap<String, unz64_file_pos> *archive = registered.getptr(p_file->pack);
	const unz64_file_pos *pos = archive != nullptr ? archive->getptr(relative) : nullptr;
	if (pos == nullptr) {
		ERR_PRINT(vformat("File '%s' doesn't exist.", p_path));
		return f;
	}
	f->open_entry(p_file->pack, *pos);
	return f;
}

void ZipArchive::close_handle(unzFile p_file) const {
	ERR_FAIL_NULL_MSG(p_file, "Cannot close a file if none is open.");
	unzCloseCurrentFile(p_file);
	unzClose(p_file);
}

// FileAccessZip ----------------------------------------------------------

Error FileAccessZip::open_internal(const String &p_path, int p_mode_flags) {
	close();
	ERR_FAIL_COND_V(p_mode_flags & FileAccess::WRITE, FAILED);
	return _adopt_handle(ZipArchive::get_singleton()->get_file_handle(p_path));
}

Error FileAccessZip::open_entry(const String &p_archive, const unz64_file_pos &p_pos) {
	close();
	return _adopt_handle(ZipArchive::open_entry_handle(p_archive, p_pos));
}

Error FileAccessZip::_adopt_handle(unzFile p_handle) {
	zfile = p_handle;
	ERR_FAIL_NULL_V(zfile, FAILED);
	at_eof = false;
	const int err = unzGetCurrentFileInfo64(zfile, &file_info, nullptr, 0, nullptr, 0, nullptr, 0);
	ERR_FAIL_COND_V(err != UNZ_OK, FAILED);
	return OK;
}

void FileAccessZip::close() {
	if (zfile == nullptr) {
		return;
	}
	ZipArchive::get_singleton()->close_handle(zfile);
	zfile = nullptr;
}

FileAccessZip::~FileAccessZip() {
	close();
}

void FileAccessZip::seek(uint64_t p_position) {
	ERR_FAIL_NULL(zfile);
	at_eof = false;
	ZPOS64_T current = unztell64(zfile);
	if (current == ZPOS64_T(-1) || p_position < current) {
		// Backwards (or no open entry): decompression restarts at the start.
		unzCloseCurrentFile(zfile); // A CRC complaint about the abandoned pass is irrelevant.
		ERR_FAIL_COND(unzOpenCurrentFile(zfile) != UNZ_OK);
		current = 0;
	}
	// Forwards: read and discard. Past the entry's end the reads simply stop.
	uint8_t scratch[SKIP_PIECE];
	while (current < p_position) {
		const uint64_t want = p_position - current < SKIP_PIECE ? p_position - current : SKIP_PIECE;
		const int read = unzReadCurrentFile(zfile, scratch, unsigned(want));
		ERR_FAIL_COND(read < 0);
		if (read == 0) {
			break;
		}
		current += uint64_t(read);
	}
}

void FileAccessZip::seek_end(int64_t p_position) {
	ERR_FAIL_NULL(zfile);
	seek(get_length() + uint64_t(p_position));
}

uint64_t FileAccessZip::get_position() const {
	ERR_FAIL_NULL_V(zfile, 0);
	return uint64_t(unztell64(zfile));
}

uint64_t FileAccessZip::get_length() const {
	ERR_FAIL_NULL_V(zfile, 0);
	return uint64_t(file_info.uncompressed_size);
}

bool FileAccessZip::eof_reached() const {
	ERR_FAIL_NULL_V(zfile, true);
	return at_eof;
}

Error FileAccessZip::get_error() const {
	if (zfile == nullptr) {
		return ERR_UNCONFIGURED;
	}
	return at_eof ? ERR_FILE_EOF : OK;
}

int64_t FileAccessZip::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	ERR_FAIL_NULL_V(zfile, -1);
	// Nonzero: at the end, or no entry open.
	if (unzeof(zfile) != 0) {
		at_eof = true;
		return 0;
	}
	at_eof = false;
	uint64_t total = 0;
	while (total < p_length) {
		const uint64_t left = p_length - total;
		const unsigned chunk = left > uint64_t(INT_MAX) ? unsigned(INT_MAX) : unsigned(left);
		const int read = unzReadCurrentFile(zfile, p_dst + total, chunk);
		ERR_FAIL_COND_V(read < 0, read);
		total += uint64_t(read);
		if (unsigned(read) < chunk) {
			break;
		}
	}
	if (total < p_length) {
		at_eof = true;
	}
	return int64_t(total);
}

void FileAccessZip::flush() {
	ERR_FAIL();
}

bool FileAccessZip::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_V(false);
}
