// The directory accessor front end: the factory by access kind, opening,
// path mapping, and the operations the base implements for every back end
// (recursive creation, copying, recursive erasing, sorted listings,
// temporary directories).

#include "core/io/dir_access.h"

#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/os/os.h"
#include "core/os/ticks.h"
#include "core/os/time_stand_in.h"
#include "core/string/vformat.h"

#include <algorithm>
#include <vector>

DirAccess::CreateFunc DirAccess::create_func[ACCESS_MAX] = {};
thread_local Error DirAccess::last_dir_open_error = OK;

namespace {

String user_data_dir() {
	return OS::get_singleton() != nullptr ? OS::get_singleton()->get_user_data_dir() : String();
}

/// "res://" and "user://" paths as native paths, every occurrence of the
/// scheme mapped (the project settings' `globalize_path`, which does not
/// exist yet); others unchanged. Backslashes are left alone.
String globalize_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		const String resource_path = FileAccess::get_resource_path();
		return resource_path.is_empty() ? p_path.replace("res://", "") : p_path.replace("res:/", resource_path);
	}
	if (p_path.begins_with("user://")) {
		const String data_dir = user_data_dir();
		return data_dir.is_empty() ? p_path.replace("user://", "") : p_path.replace("user:/", data_dir);
	}
	return p_path;
}

} // namespace

DirAccess::~DirAccess() {
	_delete_temp();
}

void DirAccess::_delete_temp() {
	if (!is_temp || temp_keep_after_free) {
		return;
	}
	Ref<DirAccess> probe = create_for_path(temp_path);
	if (probe.is_null() || probe->change_dir(temp_path) != OK) {
		return;
	}
	Error err = OK;
	Ref<DirAccess> da = open(temp_path, &err);
	if (err != OK || da.is_null()) {
		return;
	}
	if (da->erase_contents_recursive() != OK) {
		return;
	}
	remove_absolute(temp_path);
}

void DirAccess::make_default(AccessType p_access, CreateFunc p_create) {
	ERR_FAIL_INDEX(int(p_access), int(ACCESS_MAX));
	create_func[p_access] = p_create;
}

String DirAccess::_get_root_path() const {
	switch (access_type) {
		case ACCESS_RESOURCES:
			return "res://";
		case ACCESS_USERDATA:
			return "user://";
		default:
			return String();
	}
}

String DirAccess::fix_path(const String &p_path) const {
	// Every occurrence is mapped, as `FileAccess::fix_path` and the project's
	// `globalize_path` do, so a file and the directory listing it name the
	// same native path.
	switch (access_type) {
		case ACCESS_RESOURCES:
			if (p_path.begins_with("res://")) {
				return globalize_path(p_path);
			}
			break;
		case ACCESS_USERDATA:
			if (p_path.begins_with("user://")) {
				return globalize_path(p_path);
			}
			break;
		default:
			break;
	}
	return p_path;
}

int DirAccess::get_current_drive() {
	const String path = get_current_dir(true).to_lower();
	const int count = get_drive_count();
	for (int i = 0; i < count; i++) {
		if (path.begins_with(get_drive(i).to_lower())) {
			return i;
		}
	}
	return 0;
}

String DirAccess::_get_next() {
	String next = get_next();
	while (!next.is_empty() && ((!include_navigational && (next == "." || next == "..")) || (!include_hidden && current_is_hidden()))) {
		next = get_next();
	}
	return next;
}

namespace {

Vector<String> sorted(std::vector<String> &&p_names) {
	// Code-point order: upper case sorts before lower case.
	std::sort(p_names.begin(), p_names.end(), [](const String &a, const String &b) { return a < b; });
	Vector<String> result;
	result.resize(int64_t(p_names.size()));
	String *w = result.ptrw();
	for (size_t i = 0; i < p_names.size(); i++) {
		w[i] = std::move(p_names[i]);
	}
	return result;
}

} // namespace

Vector<String> DirAccess::get_files() {
	std::vector<String> names;
	list_dir_begin();
	for (String name = _get_next(); !name.is_empty(); name = _get_next()) {
		if (!current_is_dir()) {
			names.push_back(name);
		}
	}
	return sorted(std::move(names));
}

Vector<String> DirAccess::get_directories() {
	std::vector<String> names;
	list_dir_begin();
	for (String name = _get_next(); !name.is_empty(); name = _get_next()) {
		if (current_is_dir()) {
			names.push_back(name);
		}
	}
	return sorted(std::move(names));
}

// Class-level operations -----------------------------------------------------

Ref<DirAccess> DirAccess::create(AccessType p_access) {
	if (int(p_access) < 0 || p_access >= ACCESS_MAX || create_func[p_access] == nullptr) {
		return Ref<DirAccess>();
	}
	Ref<DirAccess> da = create_func[p_access]();
	if (da.is_null()) {
		return da;
	}
	da->set_access_type(p_access);
	if (p_access == ACCESS_RESOURCES) {
		da->change_dir("res://");
	} else if (p_access == ACCESS_USERDATA) {
		da->change_dir("user://");
	}
	return da;
}

Ref<DirAccess> DirAccess::create_for_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	return create(ACCESS_FILESYSTEM);
}

Ref<DirAccess> DirAccess::open(const String &p_path, Error *r_error) {
	Ref<DirAccess> da = create_for_path(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), nullptr, vformat("Cannot create DirAccess for path '%s'.", p_path));
	const Error err = da->change_dir(p_path);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

bool DirAccess::exists(const String &p_dir) {
	Ref<DirAccess> da = create_for_path(p_dir);
	return da.is_valid() && da->change_dir(p_dir) == OK;
}

Error DirAccess::make_dir_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_for_path(p_dir);
	ERR_FAIL_COND_V_MSG(da.is_null(), ERR_UNAVAILABLE, vformat("Cannot create DirAccess for path '%s'.", p_dir));
	return da->make_dir(p_dir);
}

Error DirAccess::make_dir_recursive_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_for_path(p_dir);
	ERR_FAIL_COND_V_MSG(da.is_null(), ERR_UNAVAILABLE, vformat("Cannot create DirAccess for path '%s'.", p_dir));
	return da->make_dir_recursive(p_dir);
}

bool DirAccess::dir_exists_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_for_path(p_dir);
	ERR_FAIL_COND_V_MSG(da.is_null(), false, vformat("Cannot create DirAccess for path '%s'.", p_dir));
	return da->dir_exists(p_dir);
}

Error DirAccess::remove_absolute(const String &p_path) {
	Ref<DirAccess> da = create_for_path(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), ERR_UNAVAILABLE, vformat("Cannot create DirAccess for path '%s'.", p_path));
	return da->remove(p_path);
}

Error DirAccess::rename_absolute(const String &p_from, const String &p_to) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(da.is_null(), ERR_UNAVAILABLE, "No directory accessor is registered for the file system.");
	return da->rename(globalize_path(p_from), globalize_path(p_to));
}

Error DirAccess::copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(da.is_null(), ERR_UNAVAILABLE, "No directory accessor is registered for the file system.");
	return da->copy(globalize_path(p_from), globalize_path(p_to), p_chmod_flags);
}

Vector<String> DirAccess::get_files_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_files();
}

Vector<String> DirAccess::get_directories_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_directories();
}

Error DirAccess::get_open_error() {
	return last_dir_open_error;
}

// Instance operations the base implements ----------------------------------------

Error DirAccess::make_dir_recursive(const String &p_dir) {
	if (p_dir.is_empty()) {
		return OK;
	}
	String full_dir = p_dir.is_absolute_path() ? p_dir : get_current_dir(true).path_join(p_dir);
	full_dir = full_dir.replace("\\", "/");

	String base;
	if (full_dir.begins_with("res://")) {
		base = "res://";
	} else if (full_dir.begins_with("user://")) {
		base = "user://";
	} else if (full_dir.begins_with("//")) {
		// A network share: the base is //server/share/.
		int pos = full_dir.find("/", 2);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		pos = full_dir.find("/", pos + 1);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		base = full_dir.substr(0, pos + 1);
	} else if (full_dir.begins_with("/")) {
		base = "/";
	} else if (full_dir.find(":/") != -1) {
		base = full_dir.substr(0, full_dir.find(":/") + 2);
	} else {
		ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}

	const String rest = full_dir.replace_first(base, "").simplify_path();
	const Vector<String> pieces = rest.split("/");
	String current = base;
	for (const String &piece : pieces) {
		current = current.path_join(piece);
		const Error err = make_dir(current);
		if (err != OK && err != ERR_ALREADY_EXISTS) {
			ERR_FAIL_V_MSG(err, vformat("Could not create directory: '%s'.", current));
		}
	}
	return OK;
}

Error DirAccess::copy(const String &p_from, const String &p_to, int p_chmod_flags) {
	ERR_FAIL_COND_V_MSG(p_from == p_to, ERR_INVALID_PARAMETER, "Source and destination path are equal.");

	Error err = OK;
	{
		Ref<FileAccess> fsrc = FileAccess::open(p_from, FileAccess::READ, &err);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_from));
		Ref<FileAccess> fdst = FileAccess::open(p_to, FileAccess::WRITE, &err);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_to));

		fsrc->seek_end(0);
		uint64_t size = fsrc->get_position();
		fsrc->seek(0);

		constexpr uint64_t COPY_BUFFER_LIMIT = 65536;
		const uint64_t buffer_size = size < COPY_BUFFER_LIMIT ? size : COPY_BUFFER_LIMIT;
		Vector<uint8_t> buffer;
		if (buffer_size > 0 && buffer.resize(int64_t(buffer_size)) != OK) {
			return ERR_OUT_OF_MEMORY;
		}
		while (size > 0) {
			if (fsrc->get_error() != OK) {
				err = fsrc->get_error();
				break;
			}
			if (fdst->get_error() != OK) {
				err = fdst->get_error();
				break;
			}
			const int64_t bytes_read = fsrc->get_buffer(buffer.ptrw(), buffer_size < size ? buffer_size : size);
			if (bytes_read <= 0) {
				err = FAILED;
				break;
			}
			fdst->store_buffer(buffer.ptr(), uint64_t(bytes_read));
			size -= uint64_t(bytes_read);
		}
	}

	if (err == OK && p_chmod_flags != -1) {
		err = FileAccess::set_unix_permissions(p_to, FileAccess::UnixPermissionFlags(p_chmod_flags));
		if (err == ERR_UNAVAILABLE) {
			err = OK; // the platform keeps no permission bits: nothing to copy
		}
	}
	return err;
}

Error DirAccess::erase_contents_recursive() {
	std::vector<String> dirs;
	std::vector<String> files;
	list_dir_begin();
	for (String name = get_next(); !name.is_empty(); name = get_next()) {
		if (name == "." || name == "..") {
			continue;
		}
		if (current_is_dir() && !is_link(name)) {
			dirs.push_back(name);
		} else {
			files.push_back(name);
		}
	}
	list_dir_end();

	for (const String &dir : dirs) {
		Error err = change_dir(dir);
		if (err != OK) {
			return err;
		}
		err = erase_contents_recursive();
		if (err != OK) {
			change_dir("..");
			return err;
		}
		err = change_dir("..");
		if (err != OK) {
			return err;
		}
		err = remove(get_current_dir(true).path_join(dir));
		if (err != OK) {
			return err;
		}
	}
	for (const String &file : files) {
		const Error err = remove(get_current_dir(true).path_join(file));
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Ref<DirAccess> DirAccess::create_temp(const String &p_prefix, bool p_keep) {
	const String error_text = "Error while creating temporary directory";
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		last_dir_open_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: "%s" is not a valid prefix.)", error_text, p_prefix));
	}

	const String temp_dir = OS::get_singleton() != nullptr ? OS::get_singleton()->get_temp_path() : String(".");
	Error err = OK;
	Ref<DirAccess> da = open(temp_dir, &err);
	if (da.is_null()) {
		last_dir_open_error = err == OK ? ERR_CANT_OPEN : err;
		ERR_FAIL_V_MSG(Ref<DirAccess>(), vformat(R"(%s: could not open the temporary directory "%s".)", error_text, temp_dir));
	}

	String name;
	for (int attempt = 0;; attempt++) {
		const uint64_t ticks = OS::get_singleton() != nullptr ? OS::get_singleton()->get_ticks_usec() : get_ticks_usec();
		String suffix = TimeStandIn::local_datetime_digits() + String::num_uint64(ticks);
		if (attempt > 0) {
			suffix += String::num_int64(attempt);
		}
		name = p_prefix.is_empty() ? suffix : p_prefix + "-" + suffix;
		if (!name.is_valid_filename()) {
			last_dir_open_error = ERR_FILE_BAD_PATH;
			return Ref<DirAccess>();
		}
		if (!da->dir_exists(name)) {
			break;
		}
	}

	err = da->make_dir(name);
	if (err != OK) {
		last_dir_open_error = err;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: "%s" couldn't create directory "%s".)", error_text, da->get_current_dir(true), name));
	}
	err = da->change_dir(name);
	if (err != OK) {
		last_dir_open_error = err;
		return Ref<DirAccess>();
	}
	da->is_temp = true;
	da->temp_keep_after_free = p_keep;
	da->temp_path = da->get_current_dir(true);
	last_dir_open_error = OK;
	return da;
}
