// The rotating log file.
//
// The engine's file and directory accessors do not exist yet, so this file
// carries a tiny private POSIX layer (stat, mkdir, rename, unlink, opendir)
// for the few file operations the rotation needs. When the accessors land,
// the layer is replaced by them (and "user://" is resolved by them).

#include "core/io/rotated_file_logger.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/print_string.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Private POSIX file layer -----------------------------------------------------

bool is_regular_file(const std::string &p_path) {
	struct stat info = {};
	return stat(p_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

/// Creates `p_dir` and every missing parent; errors are ignored (opening the
/// log reports nothing either, the logger just stays silent).
void make_dir_recursive(const std::string &p_dir) {
	if (p_dir.empty()) {
		return;
	}
	for (size_t i = 1; i <= p_dir.size(); i++) {
		if (i == p_dir.size() || p_dir[i] == '/') {
			mkdir(p_dir.substr(0, i).c_str(), 0755);
		}
	}
}

struct DirEntry {
	std::string name;
	bool is_dir = false;
};

/// Entries of `p_dir` except "." and ".."; false when it cannot be opened.
bool list_dir(const std::string &p_dir, std::vector<DirEntry> &r_entries) {
	DIR *dir = opendir(p_dir.c_str());
	if (dir == nullptr) {
		return false;
	}
	while (const dirent *entry = readdir(dir)) {
		const std::string name = entry->d_name;
		if (name == "." || name == "..") {
			continue;
		}
		struct stat info = {};
		const bool is_dir = stat((p_dir + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
		r_entries.push_back({ name, is_dir });
	}
	closedir(dir);
	return true;
}

// Path pieces --------------------------------------------------------------------

/// Resolves "user://" to the user data directory and removes "." pieces,
/// empty pieces and "<dir>/.." pairs.
std::string simplify_log_path(const std::string &p_path) {
	std::string path = p_path;
	if (path.starts_with("user://")) {
		const OS *os = OS::get_singleton();
		const std::string user_dir = os != nullptr ? std::string(os->get_user_data_dir().utf8().get_data()) : ".";
		path = user_dir + "/" + path.substr(7);
	}
	const bool absolute = path.starts_with("/");
	std::vector<std::string> pieces;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos) {
			end = path.size();
		}
		const std::string piece = path.substr(start, end - start);
		if (piece == "..") {
			if (!pieces.empty() && pieces.back() != "..") {
				pieces.pop_back();
			} else if (!absolute) {
				pieces.push_back(piece);
			}
		} else if (!piece.empty() && piece != ".") {
			pieces.push_back(piece);
		}
		start = end + 1;
	}
	std::string result = absolute ? "/" : "";
	for (size_t i = 0; i < pieces.size(); i++) {
		result += (i > 0 ? "/" : "") + pieces[i];
	}
	return result.empty() ? "." : result;
}

std::string dir_of(const std::string &p_path) {
	const size_t slash = p_path.rfind('/');
	if (slash == std::string::npos) {
		return ".";
	}
	return slash == 0 ? "/" : p_path.substr(0, slash);
}

std::string file_of(const std::string &p_path) {
	const size_t slash = p_path.rfind('/');
	return slash == std::string::npos ? p_path : p_path.substr(slash + 1);
}

/// Position of the extension's "." in `p_name` (a plain file name), or npos.
size_t extension_dot(const std::string &p_name) {
	return p_name.rfind('.');
}

std::string extension_of(const std::string &p_name) {
	const size_t dot = extension_dot(p_name);
	return dot == std::string::npos ? "" : p_name.substr(dot + 1);
}

std::string stem_of(const std::string &p_name) {
	const size_t dot = extension_dot(p_name);
	return dot == std::string::npos ? p_name : p_name.substr(0, dot);
}

/// The local date and time as "YYYY-MM-DDTHH.MM.SS" (":" would be unsafe in
/// file names on some systems).
std::string backup_timestamp() {
	const time_t now = time(nullptr);
	struct tm local = {};
	localtime_r(&now, &local);
	char text[64];
	snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
			local.tm_hour, local.tm_min, local.tm_sec);
	return text;
}

/// Whether `p_text` has the shape of `backup_timestamp` ("dddd-dd-ddTdd.dd.dd").
bool is_timestamp(const std::string &p_text) {
	static const char SHAPE[] = "dddd-dd-ddTdd.dd.dd";
	if (p_text.size() != sizeof(SHAPE) - 1) {
		return false;
	}
	for (size_t i = 0; i < p_text.size(); i++) {
		const bool ok = SHAPE[i] == 'd' ? (p_text[i] >= '0' && p_text[i] <= '9') : p_text[i] == SHAPE[i];
		if (!ok) {
			return false;
		}
	}
	return true;
}

} // namespace

RotatedFileLogger::RotatedFileLogger(const String &p_base_path, int p_max_files) :
		base_path(String::utf8(simplify_log_path(p_base_path.utf8().get_data()).c_str())),
		max_files(p_max_files > 1 ? p_max_files : 1) {
	const std::string path = base_path.utf8().get_data();
	if (!is_regular_file(path)) {
		make_dir_recursive(dir_of(path));
	} else if (max_files > 1) {
		rotate_file();
	}
	file = fopen(path.c_str(), "wb");
}

void RotatedFileLogger::rotate_file() {
	const std::string path = base_path.utf8().get_data();
	const std::string dir = dir_of(path);
	const std::string file_name = file_of(path);
	const std::string extension = extension_of(file_name);
	const std::string stem = stem_of(file_name);

	std::vector<DirEntry> entries;
	if (!list_dir(dir, entries)) {
		return; // Neither backup nor clean-up without the folder.
	}

	// Keep the previous log under a dated name. A rename ends in the same
	// state as copying it and truncating the original, without the copy.
	std::string backup = dir_of(path) + "/" + stem + backup_timestamp();
	if (!extension.empty()) {
		backup += "." + extension;
	}
	rename(path.c_str(), backup.c_str());

	entries.clear();
	if (!list_dir(dir, entries)) {
		return;
	}
	std::vector<std::string> backups;
	for (const DirEntry &entry : entries) {
		if (entry.is_dir || entry.name == file_name || !entry.name.starts_with(stem)) {
			continue;
		}
		// Only names this logger makes count as backups: the stem, a time
		// stamp, and the log's extension. Anything else next to the log
		// (gameplay.log beside game.log, notes, other tools' files) is never
		// deleted by the rotation.
		const std::string suffix = extension.empty() ? "" : "." + extension;
		if (!entry.name.ends_with(suffix) || entry.name.size() < stem.size() + suffix.size()) {
			continue;
		}
		if (is_timestamp(entry.name.substr(stem.size(), entry.name.size() - stem.size() - suffix.size()))) {
			backups.push_back(entry.name);
		}
	}
	std::sort(backups.begin(), backups.end());
	const size_t keep = size_t(max_files - 1);
	if (backups.size() > keep) {
		const size_t remove_count = backups.size() - keep;
		for (size_t i = 0; i < remove_count; i++) {
			unlink((dir + "/" + backups[i]).c_str());
		}
	}
}

void RotatedFileLogger::logv(const char *p_format, va_list p_list, bool p_error) {
	if (!should_log(p_error) || file == nullptr) {
		return;
	}
	constexpr int STACK_BUFFER_SIZE = 512;
	char stack_buffer[STACK_BUFFER_SIZE];
	char *buffer = stack_buffer;

	va_list copy;
	va_copy(copy, p_list);
	const int length = vsnprintf(stack_buffer, STACK_BUFFER_SIZE, p_format, p_list);
	if (length >= STACK_BUFFER_SIZE) {
		buffer = static_cast<char *>(Memory::alloc_static(size_t(length) + 1));
		if (buffer != nullptr) {
			vsnprintf(buffer, size_t(length) + 1, p_format, copy);
		}
	}
	va_end(copy);

	if (length > 0 && buffer != nullptr) {
		const std::string text = strip_ansi(std::string_view(buffer, size_t(length)));
		fwrite(text.data(), 1, text.size(), file);
	}
	if (buffer != stack_buffer && buffer != nullptr) {
		Memory::free_static(buffer);
	}
	if (p_error || is_flush_stdout_on_print_enabled()) {
		fflush(file);
	}
}

RotatedFileLogger::~RotatedFileLogger() {
	if (file != nullptr) {
		fclose(file);
	}
}

std::string RotatedFileLogger::strip_ansi(std::string_view p_text) {
	std::string out;
	out.reserve(p_text.size());
	size_t i = 0;
	while (i < p_text.size()) {
		if (p_text[i] == '\033' && i + 1 < p_text.size() && p_text[i + 1] == '[') {
			size_t j = i + 2;
			while (j < p_text.size() && ((p_text[j] >= '0' && p_text[j] <= '9') || p_text[j] == ';')) {
				j++;
			}
			if (j < p_text.size() && ((p_text[j] >= 'a' && p_text[j] <= 'z') || (p_text[j] >= 'A' && p_text[j] <= 'Z'))) {
				i = j + 1;
				continue;
			}
		}
		out += p_text[i];
		i++;
	}
	return out;
}
