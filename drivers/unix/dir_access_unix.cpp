#include "drivers/unix/dir_access_unix.h"

#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/os/os.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

/// The process's working directory, or empty when it cannot be read.
String working_directory() {
	char buffer[2048];
	if (getcwd(buffer, sizeof(buffer)) == nullptr) {
		return String();
	}
	String text;
	if (text.parse_utf8(buffer) != OK) {
		text = String(buffer); // not UTF-8: read the bytes as Latin-1
	}
	return text;
}

/// The canonical path of an existing directory (links resolved), or empty.
String real_path(const String &p_path) {
	char *resolved = realpath(p_path.utf8().get_data(), nullptr);
	if (resolved == nullptr) {
		return String();
	}
	String text = String::utf8(resolved);
	free(resolved);
	return text;
}

String drop_trailing_slash(const String &p_path) {
	if (p_path.length() > 1 && p_path.ends_with("/")) {
		return p_path.substr(0, p_path.length() - 1);
	}
	return p_path;
}

/// The drives shown on this platform: the root and the user's home.
Vector<String> drive_list() {
	Vector<String> drives;
	drives.push_back("/");
	const char *home = getenv("HOME");
	if (home != nullptr && home[0] == '/' && strcmp(home, "/") != 0) {
		drives.push_back(String::utf8(home));
	}
	return drives;
}

struct FilesystemName {
	uint32_t magic;
	const char *name;
};

constexpr FilesystemName FILESYSTEM_NAMES[] = {
#include "drivers/unix/filesystem_type_names.inc"
};

} // namespace

DirAccessUnix::DirAccessUnix() {
	const String cwd = working_directory();
	if (cwd.is_empty()) {
		const char *getcwd_result = nullptr;
		ERR_FAIL_NULL_MSG(getcwd_result, "Parameter \"getcwd(real_current_dir_name, 2048)\" is null.");
	}
	current_dir = cwd;
	change_dir(current_dir);
}

DirAccessUnix::~DirAccessUnix() {
	list_dir_end();
}

String DirAccessUnix::root_path() const {
	switch (get_access_type()) {
		case ACCESS_RESOURCES:
			return FileAccess::get_resource_path();
		case ACCESS_USERDATA:
			return OS::get_singleton() != nullptr ? OS::get_singleton()->get_user_data_dir() : String();
		default:
			return String();
	}
}

String DirAccessUnix::_resolve(const String &p_path) const {
	String path = p_path;
	if (path.is_relative_path()) {
		path = get_current_dir(true).path_join(path);
	}
	return fix_path(path);
}

String DirAccessUnix::decode_entry_name(const char *p_name) const {
	return String::utf8(p_name);
}

bool DirAccessUnix::is_hidden(const String &p_name) {
	return p_name != "." && p_name != ".." && p_name.begins_with(".");
}

Error DirAccessUnix::list_dir_begin() {
	list_dir_end();
	dir_stream = opendir(current_dir.utf8().get_data());
	return dir_stream != nullptr ? OK : ERR_CANT_OPEN;
}

String DirAccessUnix::get_next() {
	if (dir_stream == nullptr) {
		return String();
	}
	dirent *entry = readdir(dir_stream);
	if (entry == nullptr) {
		list_dir_end();
		return String();
	}
	const String name = decode_entry_name(entry->d_name);
	if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) {
		_cisdir = entry->d_type == DT_DIR;
	} else {
		// Links count as what they point at; a dangling link is a file.
		struct stat st = {};
		const String full = current_dir.path_join(name);
		_cisdir = stat(full.utf8().get_data(), &st) == 0 && S_ISDIR(st.st_mode);
	}
	_cishidden = is_hidden(name);
	return name;
}

void DirAccessUnix::list_dir_end() {
	if (dir_stream != nullptr) {
		closedir(dir_stream);
	}
	dir_stream = nullptr;
	_cisdir = false;
}

int DirAccessUnix::get_drive_count() {
	return int(drive_list().size());
}

String DirAccessUnix::get_drive(int p_drive) {
	const Vector<String> list = drive_list();
	ERR_FAIL_INDEX_V(p_drive, list.size(), String());
	return list[p_drive];
}

int DirAccessUnix::get_current_drive() {
	const String path = get_current_dir(true).to_lower();
	const Vector<String> list = drive_list();
	int best = 0;
	int best_length = 0;
	for (int i = 0; i < int(list.size()); i++) {
		const String drive = list[i].to_lower();
		if (path.begins_with(drive) && drive.length() > best_length) {
			best = i;
			best_length = drive.length();
		}
	}
	return best;
}

Error DirAccessUnix::change_dir(String p_dir) {
	// The working directory of the process is never touched: a directory the
	// process could enter is one that exists and is searchable, and where
	// `chdir` would land is its canonical path.
	const String path = fix_path(p_dir);
	String target = path;
	if (!path.is_absolute_path()) {
		target = current_dir.path_join(path).simplify_path();
	}
	if (target.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	struct stat st = {};
	const CharString native = target.utf8();
	if (stat(native.get_data(), &st) != 0 || !S_ISDIR(st.st_mode) || access(native.get_data(), X_OK) != 0) {
		return ERR_INVALID_PARAMETER;
	}

	const String root = root_path();
	if (!root.is_empty() && !target.begins_with(root)) {
		// Outside the root by name: kept only when its real place is inside
		// (through a link); otherwise the change is silently ignored.
		const String real = real_path(target);
		if (!real.begins_with(root)) {
			target = current_dir;
		}
	}
	current_dir = target;
	return OK;
}

String DirAccessUnix::get_current_dir(bool p_include_drive) const {
	const String root = root_path();
	if (root.is_empty()) {
		return current_dir;
	}
	String relative = current_dir.replace_first(root, "");
	if (relative.begins_with("/")) {
		relative = relative.substr(1);
	}
	return _get_root_path() + relative;
}

Error DirAccessUnix::make_dir(String p_dir) {
	const String path = _resolve(p_dir);
	if (mkdir(path.utf8().get_data(), 0775) == 0) {
		return OK;
	}
	return errno == EEXIST ? ERR_ALREADY_EXISTS : ERR_CANT_CREATE;
}

bool DirAccessUnix::file_exists(String p_file) {
	const String path = _resolve(p_file);
	struct stat st = {};
	return stat(path.utf8().get_data(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirAccessUnix::dir_exists(String p_dir) {
	const String path = _resolve(p_dir);
	struct stat st = {};
	return stat(path.utf8().get_data(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DirAccessUnix::is_readable(String p_dir) {
	return access(_resolve(p_dir).utf8().get_data(), R_OK) == 0;
}

bool DirAccessUnix::is_writable(String p_dir) {
	return access(_resolve(p_dir).utf8().get_data(), W_OK) == 0;
}

uint64_t DirAccessUnix::get_space_left() {
	struct statvfs info = {};
	if (statvfs(current_dir.utf8().get_data(), &info) != 0) {
		return 0;
	}
	return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

Error DirAccessUnix::rename(String p_from, String p_to) {
	const String from = _resolve(p_from);
	const String to = _resolve(p_to);
	if (::rename(from.utf8().get_data(), to.utf8().get_data()) == 0) {
		return OK;
	}
	if (errno != EXDEV) {
		return FAILED;
	}
	// Across file systems: copy, then remove the source.
	const Error err = copy(from, to, -1);
	if (err != OK) {
		return err;
	}
	return remove(from);
}

Error DirAccessUnix::remove(String p_name) {
	const String path = drop_trailing_slash(_resolve(p_name));
	const CharString native = path.utf8();
	struct stat st = {};
	if (lstat(native.get_data(), &st) != 0) {
		return FAILED;
	}
	const int result = S_ISDIR(st.st_mode) ? rmdir(native.get_data()) : unlink(native.get_data());
	return result == 0 ? OK : FAILED;
}

bool DirAccessUnix::is_link(String p_file) {
	const String path = drop_trailing_slash(_resolve(p_file));
	struct stat st = {};
	return lstat(path.utf8().get_data(), &st) == 0 && S_ISLNK(st.st_mode);
}

String DirAccessUnix::read_link(String p_file) {
	const String path = drop_trailing_slash(_resolve(p_file));
	char buffer[4096] = {};
	const ssize_t length = readlink(path.utf8().get_data(), buffer, sizeof(buffer) - 1);
	if (length <= 0) {
		return String();
	}
	return String::utf8(buffer, int(length));
}

Error DirAccessUnix::create_link(String p_source, String p_target) {
	String target = p_target;
	if (target.is_relative_path()) {
		target = get_current_dir(true).path_join(target);
	}
	const String source = fix_path(p_source);
	target = fix_path(target);
	return symlink(source.utf8().get_data(), target.utf8().get_data()) == 0 ? OK : FAILED;
}

String DirAccessUnix::get_filesystem_type() const {
	struct statfs info = {};
	if (statfs(current_dir.utf8().get_data(), &info) != 0) {
		return String();
	}
	const uint32_t magic = uint32_t(uint64_t(info.f_type) & 0xFFFFFFFFu);
	for (const FilesystemName &entry : FILESYSTEM_NAMES) {
		if (entry.magic == magic) {
			return String(entry.name);
		}
	}
	return String();
}

bool DirAccessUnix::is_case_sensitive(const String &p_path) const {
	const String path = _resolve(p_path);
	const int fd = ::open(path.utf8().get_data(), O_RDONLY | O_NONBLOCK);
	if (fd < 0) {
		return true;
	}
	long flags = 0;
	const int result = ioctl(fd, FS_IOC_GETFLAGS, &flags);
	::close(fd);
	if (result < 0) {
		return true;
	}
	constexpr long CASE_FOLD_FLAG = 0x40000000;
	return (flags & CASE_FOLD_FLAG) == 0;
}

bool DirAccessUnix::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	struct stat a = {};
	struct stat b = {};
	if (stat(fix_path(p_path_a).utf8().get_data(), &a) != 0 || stat(fix_path(p_path_b).utf8().get_data(), &b) != 0) {
		return p_path_a == p_path_b;
	}
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

uint64_t DirAccessUnix::get_modified_time(String p_file) {
	const String path = _resolve(p_file);
	struct stat st = {};
	if (stat(path.utf8().get_data(), &st) != 0) {
		ERR_FAIL_V(0);
	}
	return uint64_t(st.st_mtime);
}
