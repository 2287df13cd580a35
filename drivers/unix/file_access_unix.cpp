#include "drivers/unix/file_access_unix.h"

#include "core/error/error_macros.h"
#include "core/string/print_string.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_file_or_link(mode_t p_mode) {
	return S_ISREG(p_mode) || S_ISLNK(p_mode);
}

} // namespace

FileAccessUnix::~FileAccessUnix() {
	_close();
}

void FileAccessUnix::check_errors(bool p_write) const {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	last_error = OK;
	if (ferror(f)) {
		if (p_write) {
			last_error = ERR_FILE_CANT_WRITE;
			return;
		}
		last_error = ERR_FILE_CANT_READ;
	}
	if (!p_write && feof(f)) {
		last_error = ERR_FILE_EOF;
	}
}

Error FileAccessUnix::open_internal(const String &p_path, int p_mode_flags) {
	_close();

	path_src = p_path;
	path = fix_path(p_path);

	ERR_FAIL_COND_V_MSG(f != nullptr, ERR_ALREADY_IN_USE, "File is already in use.");
	const char *mode_string;
	switch (p_mode_flags) {
		case READ:
			mode_string = "rb";
			break;
		case WRITE:
			mode_string = "wb";
			break;
		case READ_WRITE:
			mode_string = "rb+";
			break;
		case WRITE_READ:
			mode_string = "wb+";
			break;
		default:
			return ERR_INVALID_PARAMETER;
	}

	// Directories, devices, FIFOs and sockets are not files.
	struct stat st = {};
	if (stat(path.utf8().get_data(), &st) == 0 && !is_file_or_link(st.st_mode)) {
		return ERR_FILE_CANT_OPEN;
	}

	if (is_backup_save_enabled() && p_mode_flags == WRITE) {
		// Save through a link replaces the link's target and keeps the link.
		save_path = path;
		struct stat lst = {};
		if (lstat(path.utf8().get_data(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
			char target[4096] = {};
			const ssize_t length = readlink(path.utf8().get_data(), target, sizeof(target) - 1);
			if (length > 0) {
				String link_target = String::utf8(target, int(length));
				if (link_target.is_relative_path()) {
					link_target = path.get_base_dir().path_join(link_target);
				}
				save_path = link_target;
			}
		}
		CharString name_template = (path + "-XXXXXX").utf8();
		const int fd = mkstemp(name_template.ptrw());
		if (fd == -1) {
			save_path = String();
			last_error = ERR_FILE_CANT_OPEN;
			return last_error;
		}
		fchmod(fd, 0644);
		path = String::utf8(name_template.get_data());
		f = fdopen(fd, mode_string);
		if (f == nullptr) {
			unlink(name_template.get_data());
			::close(fd);
			save_path = String();
			last_error = ERR_FILE_CANT_OPEN;
			return last_error;
		}
	} else {
		f = fopen(path.utf8().get_data(), mode_string);
	}

	if (f == nullptr) {
		last_error = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		return last_error;
	}

	// Child processes must not inherit the descriptor.
	const int fd = fileno(f);
	if (fd != -1) {
		const int descriptor_flags = fcntl(fd, F_GETFD);
		if (descriptor_flags != -1) {
			fcntl(fd, F_SETFD, descriptor_flags | FD_CLOEXEC);
		}
	}
	last_error = OK;
	flags = p_mode_flags;
	return OK;
}

void FileAccessUnix::_close() {
	if (f == nullptr) {
		return;
	}
	fclose(f);
	f = nullptr;
	if (!save_path.is_empty()) {
		const int rename_error = rename(path.utf8().get_data(), save_path.utf8().get_data());
		save_path = String();
		ERR_FAIL_COND(rename_error != 0);
	}
}

void FileAccessUnix::seek(uint64_t p_position) {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	if (fseeko(f, off_t(p_position), SEEK_SET) != 0) {
		check_errors();
	}
}

void FileAccessUnix::seek_end(int64_t p_position) {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	if (fseeko(f, off_t(p_position), SEEK_END) != 0) {
		check_errors();
	}
}

uint64_t FileAccessUnix::get_position() const {
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
	const off_t pos = ftello(f);
	if (pos < 0) {
		check_errors();
		ERR_FAIL_V(0);
	}
	return uint64_t(pos);
}

uint64_t FileAccessUnix::get_length() const {
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
	const off_t pos = ftello(f);
	ERR_FAIL_COND_V(pos < 0, 0);
	ERR_FAIL_COND_V(fseeko(f, 0, 2), 0); // 2: SEEK_END
	const off_t size = ftello(f);
	ERR_FAIL_COND_V(size < 0, 0);
	ERR_FAIL_COND_V(fseeko(f, pos, 0), 0); // 0: SEEK_SET
	return uint64_t(size);
}

bool FileAccessUnix::eof_reached() const {
	return f != nullptr && feof(f);
}

int64_t FileAccessUnix::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_NULL_V_MSG(f, -1, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	if (p_length == 0) {
		return 0; // as in store_buffer: no null pointer reaches fread
	}
	const size_t read = fread(p_dst, 1, size_t(p_length), f);
	check_errors();
	return int64_t(read);
}

Error FileAccessUnix::resize(int64_t p_length) {
	ERR_FAIL_NULL_V_MSG(f, FAILED, "File must be opened before use.");
	if (ftruncate(fileno(f), off_t(p_length)) == 0) {
		return OK;
	}
	switch (errno) {
		case EBADF:
			return ERR_FILE_CANT_OPEN;
		case EFBIG:
			return ERR_OUT_OF_MEMORY;
		case EINVAL:
			return ERR_INVALID_PARAMETER;
		default:
			return FAILED;
	}
}

void FileAccessUnix::flush() {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	fflush(f);
}

bool FileAccessUnix::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_NULL_V_MSG(f, false, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_src && p_length > 0, false);
	if (p_length == 0) {
		return true; // fwrite must not see the null pointer an empty buffer may carry
	}
	const size_t written = fwrite(p_src, 1, size_t(p_length), f);
	check_errors(true);
	return written == size_t(p_length);
}

bool FileAccessUnix::file_exists(const String &p_path) {
	const String filename = fix_path(p_path);
	const CharString native = filename.utf8();
	struct stat st = {};
	if (stat(native.get_data(), &st) != 0 || access(native.get_data(), F_OK) != 0) {
		return false;
	}
	return is_file_or_link(st.st_mode);
}

uint64_t FileAccessUnix::_get_modified_time(const String &p_file) {
	const String file = fix_path(p_file);
	struct stat st = {};
	if (stat(file.utf8().get_data(), &st) == 0 && (is_file_or_link(st.st_mode) || (st.st_mode & S_IFDIR) != 0)) {
		return uint64_t(st.st_mtime);
	}
	return 0;
}

uint64_t FileAccessUnix::_get_access_time(const String &p_file) {
	const String file = fix_path(p_file);
	struct stat st = {};
	if (stat(file.utf8().get_data(), &st) == 0 && (is_file_or_link(st.st_mode) || (st.st_mode & S_IFDIR) != 0)) {
		return uint64_t(st.st_atime);
	}
	ERR_FAIL_V_MSG(0, "Failed to get access time for: " + p_file);
}

int64_t FileAccessUnix::_get_size(const String &p_file) {
	const String file = fix_path(p_file);
	struct stat st = {};
	if (stat(file.utf8().get_data(), &st) == 0 && is_file_or_link(st.st_mode)) {
		return int64_t(st.st_size);
	}
	ERR_FAIL_V_MSG(-1, "Failed to get size for: " + p_file);
}

uint32_t FileAccessUnix::_get_unix_permissions(const String &p_file) {
	const String file = fix_path(p_file);
	struct stat st = {};
	if (stat(file.utf8().get_data(), &st) == 0) {
		return uint32_t(st.st_mode & 07777);
	}
	ERR_FAIL_V_MSG(0, "Failed to get unix permissions for: " + p_file + ".");
}

Error FileAccessUnix::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	const String file = fix_path(p_file);
	return chmod(file.utf8().get_data(), mode_t(p_permissions)) == 0 ? OK : FAILED;
}
