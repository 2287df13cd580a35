// The file accessor front end: the factory by access kind, opening (packs
// first), path mapping, temporary files and the accessor's teardown.

#include "core/io/file_access.h"

#include "core/error/error_macros.h"
#include "core/io/dir_access.h"
#include "core/os/os.h"
#include "core/os/ticks.h"
#include "core/os/time_stand_in.h"
#include "core/string/vformat.h"

FileAccess::CreateFunc FileAccess::create_func[ACCESS_MAX] = {};
thread_local Error FileAccess::last_file_open_error = OK;
bool FileAccess::backup_save = false;
String FileAccess::resource_path;
FileAccess::PackHooks FileAccess::pack_hooks;
FileAccess::ContainerHooks FileAccess::container_hooks;
String (*FileAccess::uid_to_path_func)(const String &p_uid) = nullptr;

FileAccess::~FileAccess() {
	if (is_temp_file && !temp_keep_after_use && exists(temp_path)) {
		DirAccess::remove_absolute(temp_path);
	}
}

void FileAccess::_set_access_type(AccessType p_access) {
	access_type = p_access;
}

void FileAccess::make_default(AccessType p_access, CreateFunc p_create) {
	ERR_FAIL_INDEX(int(p_access), int(ACCESS_MAX));
	create_func[p_access] = p_create;
}

void FileAccess::set_resource_path(const String &p_path) {
	resource_path = p_path;
}

String FileAccess::get_resource_path() {
	return resource_path;
}

Ref<FileAccess> FileAccess::create(AccessType p_access) {
	ERR_FAIL_INDEX_V(int(p_access), int(ACCESS_MAX), Ref<FileAccess>());
	ERR_FAIL_NULL_V(create_func[p_access], nullptr);
	Ref<FileAccess> accessor = create_func[p_access]();
	if (accessor.is_valid()) {
		accessor->_set_access_type(p_access);
	}
	return accessor;
}

FileAccess::AccessType FileAccess::get_access_type_for_path(const String &p_path) {
	if (p_path.begins_with("res://") || p_path.begins_with("uid://")) {
		return ACCESS_RESOURCES;
	}
	if (p_path.begins_with("user://")) {
		return ACCESS_USERDATA;
	}
	if (p_path.begins_with("pipe://")) {
		return ACCESS_PIPE;
	}
	return ACCESS_FILESYSTEM;
}

Ref<FileAccess> FileAccess::create_for_path(const String &p_path) {
	return create(get_access_type_for_path(p_path));
}

Ref<FileAccess> FileAccess::open(const String &p_path, int p_mode_flags, Error *r_error) {
	// Reading is served by the mounted packs when they hold the path; writing
	// never goes to a pack.
	if ((p_mode_flags & WRITE) == 0 && (p_mode_flags & SKIP_PACK) == 0 && pack_hooks.try_open_path != nullptr) {
		Ref<FileAccess> packed = pack_hooks.try_open_path(p_path);
		if (packed.is_valid()) {
			if (r_error != nullptr) {
				*r_error = OK;
			}
			return packed;
		}
	}

	Ref<FileAccess> accessor = create_for_path(p_path);
	if (accessor.is_null()) {
		// No back end for the kind (already reported by `create`).
		if (r_error != nullptr) {
			*r_error = ERR_UNAVAILABLE;
		}
		return Ref<FileAccess>();
	}
	const Error err = accessor->open_internal(p_path, p_mode_flags & ~SKIP_PACK);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return accessor;
}

bool FileAccess::exists(const String &p_name) {
	if (pack_hooks.has_path != nullptr && pack_hooks.has_path(p_name)) {
		return true;
	}
	Ref<FileAccess> accessor = create_for_path(p_name);
	if (accessor.is_null()) {
		return false;
	}
	return accessor->file_exists(p_name);
}

Error FileAccess::reopen(const String &p_path, int p_mode_flags) {
	return open_internal(p_path, p_mode_flags);
}

Error FileAccess::get_open_error() {
	return last_file_open_error;
}

String FileAccess::fix_path(const String &p_path) const {
	String path = p_path.replace("\\", "/");
	switch (access_type) {
		case ACCESS_RESOURCES: {
			if (path.begins_with("uid://")) {
				// An id the resolver does not know maps to no file at all.
				path = uid_to_path_func != nullptr ? uid_to_path_func(path) : String();
			}
			if (path.begins_with("res://")) {
				if (!resource_path.is_empty()) {
					return path.replace("res:/", resource_path);
				}
				return path.replace("res://", "");
			}
		} break;
		case ACCESS_USERDATA: {
			if (path.begins_with("user://")) {
				const String data_dir = OS::get_singleton() != nullptr ? OS::get_singleton()->get_user_data_dir() : String();
				if (!data_dir.is_empty()) {
					return path.replace("user:/", data_dir);
				}
				return path.replace("user://", "");
			}
		} break;
		default:
			break;
	}
	return path;
}

namespace {

/// Fourteen digits of the local date and time followed by the microsecond
/// tick count (and `p_attempt` when not 0): the unique part of temporary names.
String temp_name_suffix(int p_attempt) {
	const uint64_t ticks = OS::get_singleton() != nullptr ? OS::get_singleton()->get_ticks_usec() : get_ticks_usec();
	String suffix = TimeStandIn::local_datetime_digits() + String::num_uint64(ticks);
	if (p_attempt > 0) {
		suffix += String::num_int64(p_attempt);
	}
	return suffix;
}

String temp_directory() {
	return OS::get_singleton() != nullptr ? OS::get_singleton()->get_temp_path() : String(".");
}

} // namespace

Ref<FileAccess> FileAccess::create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension, bool p_keep) {
	const String error_text = "Error while creating temporary file";
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		last_file_open_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: "%s" is not a valid prefix.)", error_text, p_prefix));
	}
	if (!p_extension.is_empty() && !p_extension.is_valid_filename()) {
		last_file_open_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: "%s" is not a valid extension.)", error_text, p_extension));
	}

	const String directory = temp_directory();
	String extension = p_extension;
	if (extension.begins_with(".")) {
		extension = extension.substr(1);
	}

	String candidate;
	for (int attempt = 0;; attempt++) {
		String name = p_prefix.is_empty() ? String() : p_prefix + "-";
		name += temp_name_suffix(attempt);
		if (!extension.is_empty()) {
			name += "." + extension;
		}
		candidate = directory.path_join(name);
		if (!DirAccess::exists(candidate) && !exists(candidate)) {
			break;
		}
	}

	Error err = OK;
	{
		Ref<FileAccess> creator = open(candidate, WRITE, &err);
		if (creator.is_null()) {
			last_file_open_error = err;
			ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: could not create "%s".)", error_text, candidate));
		}
		creator->flush();
	}

	Ref<FileAccess> accessor = open(candidate, p_mode_flags, &err);
	if (accessor.is_null()) {
		last_file_open_error = err;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat(R"(%s: could not open "%s".)", error_text, candidate));
	}
	accessor->is_temp_file = true;
	accessor->temp_keep_after_use = p_keep;
	accessor->temp_path = accessor->get_path_absolute();
	last_file_open_error = OK;
	return accessor;
}
