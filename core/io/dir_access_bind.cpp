// The script-facing surface of `DirAccess`: the static opening method that
// records the per-thread last open error, and the method table.

#include "core/io/dir_access.h"

#include "core/object/class_db_bind.h"

Ref<DirAccess> DirAccess::_open(const String &p_path) {
	Error err = OK;
	Ref<DirAccess> da = open(p_path, &err);
	last_dir_open_error = err;
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

int DirAccess::_get_drive_count() {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(da.is_null(), 0, "No directory accessor is registered for the file system.");
	return da->get_drive_count();
}

String DirAccess::get_drive_name(int p_idx) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(da.is_null(), String(), "No directory accessor is registered for the file system.");
	return da->get_drive(p_idx);
}

Error DirAccess::_copy(const String &p_from, const String &p_to, int p_chmod_flags) {
	return copy(p_from, p_to, p_chmod_flags);
}

String DirAccess::_get_current_dir(bool p_include_drive) const {
	return get_current_dir(p_include_drive);
}

bool DirAccess::_current_is_dir() const {
	return current_is_dir();
}

bool DirAccess::_is_bundle(const String &p_file) const {
	return is_bundle(p_file);
}

String DirAccess::_get_filesystem_type() const {
	return get_filesystem_type();
}

bool DirAccess::_is_case_sensitive(const String &p_path) const {
	return is_case_sensitive(p_path);
}

bool DirAccess::_is_equivalent(const String &p_path_a, const String &p_path_b) const {
	return is_equivalent(p_path_a, p_path_b);
}

void DirAccess::_bind_methods() {
	const StringName self = get_class_static();
	ClassDB::bind_static_method(self, "open", &DirAccess::_open);
	ClassDB::bind_static_method(self, "get_open_error", &DirAccess::get_open_error);
	ClassDB::bind_static_method(self, "create_temp", &DirAccess::create_temp, String(), false);

	ClassDB::bind_method("list_dir_begin", &DirAccess::list_dir_begin);
	ClassDB::bind_method("get_next", &DirAccess::_get_next);
	ClassDB::bind_method("current_is_dir", &DirAccess::_current_is_dir);
	ClassDB::bind_method("list_dir_end", &DirAccess::list_dir_end);
	ClassDB::bind_method("get_files", &DirAccess::get_files);
	ClassDB::bind_static_method(self, "get_files_at", &DirAccess::get_files_at);
	ClassDB::bind_method("get_directories", &DirAccess::get_directories);
	ClassDB::bind_static_method(self, "get_directories_at", &DirAccess::get_directories_at);
	ClassDB::bind_static_method(self, "get_drive_count", &DirAccess::_get_drive_count);
	ClassDB::bind_static_method(self, "get_drive_name", &DirAccess::get_drive_name);
	ClassDB::bind_method("get_current_drive", &DirAccess::get_current_drive);
	ClassDB::bind_method("change_dir", &DirAccess::change_dir);
	ClassDB::bind_method("get_current_dir", &DirAccess::_get_current_dir, true);
	ClassDB::bind_method("make_dir", &DirAccess::make_dir);
	ClassDB::bind_static_method(self, "make_dir_absolute", &DirAccess::make_dir_absolute);
	ClassDB::bind_method("make_dir_recursive", &DirAccess::make_dir_recursive);
	ClassDB::bind_static_method(self, "make_dir_recursive_absolute", &DirAccess::make_dir_recursive_absolute);
	ClassDB::bind_method("file_exists", &DirAccess::file_exists);
	ClassDB::bind_method("dir_exists", &DirAccess::dir_exists);
	ClassDB::bind_static_method(self, "dir_exists_absolute", &DirAccess::dir_exists_absolute);
	ClassDB::bind_method("get_space_left", &DirAccess::get_space_left);
	ClassDB::bind_method("copy", &DirAccess::_copy, -1);
	ClassDB::bind_static_method(self, "copy_absolute", &DirAccess::copy_absolute, -1);
	ClassDB::bind_method("rename", &DirAccess::rename);
	ClassDB::bind_static_method(self, "rename_absolute", &DirAccess::rename_absolute);
	ClassDB::bind_method("remove", &DirAccess::remove);
	ClassDB::bind_static_method(self, "remove_absolute", &DirAccess::remove_absolute);
	ClassDB::bind_method("is_link", &DirAccess::is_link);
	ClassDB::bind_method("read_link", &DirAccess::read_link);
	ClassDB::bind_method("create_link", &DirAccess::create_link);
	ClassDB::bind_method("is_bundle", &DirAccess::_is_bundle);

	ClassDB::bind_method("set_include_navigational", &DirAccess::set_include_navigational);
	ClassDB::bind_method("get_include_navigational", &DirAccess::get_include_navigational);
	ClassDB::bind_method("set_include_hidden", &DirAccess::set_include_hidden);
	ClassDB::bind_method("get_include_hidden", &DirAccess::get_include_hidden);

	ClassDB::bind_method("get_filesystem_type", &DirAccess::_get_filesystem_type);
	ClassDB::bind_method("is_case_sensitive", &DirAccess::_is_case_sensitive);
	ClassDB::bind_method("is_equivalent", &DirAccess::_is_equivalent);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "include_navigational"), "set_include_navigational", "get_include_navigational");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "include_hidden"), "set_include_hidden", "get_include_hidden");
}
