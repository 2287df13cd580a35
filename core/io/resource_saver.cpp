#include "core/io/resource_saver.h"

#include "core/config/project_settings.h"
#include "core/error/error_macros.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource_override_call.h"
#include "core/string/vformat.h"

namespace {

Ref<ResourceFormatSaver> saver_slots[ResourceSaver::MAX_SAVERS];
int32_t saver_count = 0;

} // namespace

Error ResourceFormatSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	int64_t answer = ERR_METHOD_NOT_FOUND;
	if (resource_override::call(this, "_save", slot_save, answer, p_resource, p_path, int64_t(p_flags))) {
		return Error(answer);
	}
	return ERR_METHOD_NOT_FOUND;
}

Error ResourceFormatSaver::set_uid(const String &p_path, int64_t p_uid) {
	int64_t answer = ERR_FILE_UNRECOGNIZED;
	if (resource_override::call(this, "_set_uid", slot_set_uid, answer, p_path, p_uid)) {
		return Error(answer);
	}
	return ERR_FILE_UNRECOGNIZED;
}

bool ResourceFormatSaver::recognize(const Ref<Resource> &p_resource) const {
	bool answer = false;
	if (resource_override::call(_self(), "_recognize", slot_recognize, answer, p_resource)) {
		return answer;
	}
	return false;
}

void ResourceFormatSaver::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const {
	PackedStringArray answer;
	if (resource_override::call(_self(), "_get_recognized_extensions", slot_get_recognized_extensions, answer, p_resource)) {
		for (const String &extension : answer) {
			p_extensions->push_back(extension);
		}
	}
}

bool ResourceFormatSaver::recognize_path(const Ref<Resource> &p_resource, const String &p_path) const {
	bool answer = false;
	if (resource_override::call(_self(), "_recognize_path", slot_recognize_path, answer, p_resource, p_path)) {
		return answer;
	}
	const String extension = p_path.get_extension();
	List<String> extensions;
	get_recognized_extensions(p_resource, &extensions);
	for (const String &candidate : extensions) {
		if (candidate.nocasecmp_to(extension) == 0) {
			return true;
		}
	}
	return false;
}

String ResourceSaver::get_temporary_save_path(const String &p_target) {
	const String extension = p_target.get_extension();
	const String stem = extension.is_empty() ? p_target : p_target.left(p_target.length() - extension.length() - 1);
	return stem + ".saving~" + (extension.is_empty() ? String() : "." + extension);
}

Error ResourceSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_resource.is_null(), ERR_INVALID_PARAMETER, vformat("Can't save empty resource to path '%s'.", p_path));
	const String path = p_path.is_empty() ? p_resource->get_path() : p_path;
	ERR_FAIL_COND_V_MSG(path.is_empty(), ERR_INVALID_PARAMETER,
			"Can't save resource to empty path. Provide non-empty path or a Resource with non-empty resource_path.");

	Error err = ERR_FILE_UNRECOGNIZED;
	for (int i = 0; i < saver_count; i++) {
		const Ref<ResourceFormatSaver> saver = saver_slots[i];
		if (!saver->recognize(p_resource) || !saver->recognize_path(p_resource, path)) {
			continue;
		}
		const String old_path = p_resource->get_path();
		const String local = ProjectSettings::get_singleton() != nullptr ? ProjectSettings::get_singleton()->localize_path(path) : path.simplify_path();
		if (p_flags & FLAG_CHANGE_PATH) {
			p_resource->set_path(local);
		}
		// Write beside the target, then replace it in one rename: a failing
		// saver leaves the previous file intact.
		const String temporary = get_temporary_save_path(path);
		err = saver->save(p_resource, temporary, p_flags);
		if (err == OK) {
			err = DirAccess::rename_absolute(temporary, path);
			if (err != OK) {
				ERR_PRINT(vformat("Cannot replace '%s' with the newly saved file.", path));
			}
		}
		if (err != OK && FileAccess::exists(temporary)) {
			DirAccess::remove_absolute(temporary);
		}
		if (err == OK) {
			return OK;
		}
		if (p_flags & FLAG_CHANGE_PATH) {
			p_resource->set_path(old_path);
		}
	}
	return err;
}

Error ResourceSaver::set_uid(const String &p_path, int64_t p_uid) {
	ERR_FAIL_COND_V(p_path.is_empty(), ERR_INVALID_PARAMETER);
	Error err = ERR_FILE_UNRECOGNIZED;
	for (int i = 0; i < saver_count; i++) {
		err = saver_slots[i]->set_uid(p_path, p_uid);
		if (err == OK) {
			break;
		}
	}
	return err;
}

void ResourceSaver::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) {
	ERR_FAIL_COND(p_resource.is_null());
	for (int i = 0; i < saver_count; i++) {
		saver_slots[i]->get_recognized_extensions(p_resource, p_extensions);
	}
}

void ResourceSaver::add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front) {
	ERR_FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	ERR_FAIL_COND(saver_count >= MAX_SAVERS);
	if (p_at_front) {
		for (int i = saver_count; i > 0; i--) {
			saver_slots[i] = saver_slots[i - 1];
		}
		saver_slots[0] = p_format_saver;
	} else {
		saver_slots[saver_count] = p_format_saver;
	}
	saver_count++;
}

void ResourceSaver::remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver) {
	ERR_FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	int i = 0;
	for (; i < saver_count; i++) {
		if (saver_slots[i] == p_format_saver) {
			break;
		}
	}
	ERR_FAIL_COND(i >= saver_count);
	for (int j = i; j < saver_count - 1; j++) {
		saver_slots[j] = saver_slots[j + 1];
	}
	saver_slots[saver_count - 1].unref();
	saver_count--;
}

int ResourceSaver::get_saver_count() {
	return saver_count;
}
