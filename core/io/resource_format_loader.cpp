#include "core/io/resource_format_loader.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"
#include "core/io/file_access.h"
#include "core/io/resource_override_call.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/script_instance.h"
#include "core/variant/dictionary.h"

Ref<Resource> ResourceFormatLoader::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	(void)r_progress;
	Variant answer;
	if (resource_override::call_variant(this, "_load", slot_load, answer, p_path, p_original_path, p_use_sub_threads,
				int64_t(p_cache_mode))) {
		if (answer.get_type() == Variant::INT) {
			if (r_error != nullptr) {
				*r_error = Error(int64_t(answer));
			}
			return Ref<Resource>();
		}
		if (r_error != nullptr) {
			*r_error = OK;
		}
		return Ref<Resource>(answer);
	}
	ERR_FAIL_V_MSG(Ref<Resource>(), vformat("Failed to load resource '%s'. ResourceFormatLoader::load was not implemented for this resource type.", p_path));
}

bool ResourceFormatLoader::exists(const String &p_path) const {
	bool answer = false;
	if (resource_override::call(_self(), "_exists", slot_exists, answer, p_path)) {
		return answer;
	}
	return FileAccess::exists(p_path);
}

void ResourceFormatLoader::get_recognized_extensions(List<String> *p_extensions) const {
	PackedStringArray answer;
	if (resource_override::call(_self(), "_get_recognized_extensions", slot_get_recognized_extensions, answer)) {
		for (const String &extension : answer) {
			p_extensions->push_back(extension);
		}
	}
}

void ResourceFormatLoader::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const {
	if (p_type.is_empty() || handles_type(p_type)) {
		get_recognized_extensions(p_extensions);
	}
}

bool ResourceFormatLoader::recognize_path(const String &p_path, const String &p_for_type) const {
	bool answer = false;
	if (resource_override::call(_self(), "_recognize_path", slot_recognize_path, answer, p_path, StringName(p_for_type))) {
		return answer;
	}
	List<String> extensions;
	if (p_for_type.is_empty()) {
		get_recognized_extensions(&extensions);
	} else {
		get_recognized_extensions_for_type(p_for_type, &extensions);
	}
	for (const String &extension : extensions) {
		const String ending = extension.begins_with(".") ? extension : "." + extension;
		if (p_path.length() >= ending.length() && p_path.right(ending.length()).nocasecmp_to(ending) == 0) {
			return true;
		}
	}
	return false;
}

bool ResourceFormatLoader::handles_type(const String &p_type) const {
	bool answer = false;
	if (resource_override::call(_self(), "_handles_type", slot_handles_type, answer, StringName(p_type))) {
		return answer;
	}
	return false;
}

void ResourceFormatLoader::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	PackedStringArray answer;
	if (resource_override::call(this, "_get_classes_used", slot_get_classes_used, answer, p_path)) {
		for (const String &name : answer) {
			r_classes->insert(StringName(name));
		}
		return;
	}
	const String type = get_resource_type(p_path);
	if (!type.is_empty()) {
		r_classes->insert(StringName(type));
	}
}

String ResourceFormatLoader::get_resource_type(const String &p_path) const {
	String answer;
	if (resource_override::call(_self(), "_get_resource_type", slot_get_resource_type, answer, p_path)) {
		return answer;
	}
	return String();
}

String ResourceFormatLoader::get_resource_script_class(const String &p_path) const {
	String answer;
	if (resource_override::call(_self(), "_get_resource_script_class", slot_get_resource_script_class, answer, p_path)) {
		return answer;
	}
	return String();
}

int64_t ResourceFormatLoader::get_resource_uid(const String &p_path) const {
	if (provides_uids()) {
		int64_t answer = ResourceUIDConstants::INVALID_ID;
		if (resource_override::call(_self(), "_get_resource_uid", slot_get_resource_uid, answer, p_path)) {
			return answer;
		}
		return ResourceUIDConstants::INVALID_ID;
	}
	Ref<FileAccess> side_file = FileAccess::open(p_path + ".uid", FileAccess::READ);
	if (side_file.is_null()) {
		return ResourceUIDConstants::INVALID_ID;
	}
	return ResourceUID::text_to_id_static(side_file->get_line());
}

bool ResourceFormatLoader::provides_uids() const {
	ScriptInstance *instance = get_script_instance();
	if (instance != nullptr && instance->has_method("_get_resource_uid")) {
		return true;
	}
	return find_extension_override(this, "_get_resource_uid", slot_get_resource_uid) != nullptr;
}

void ResourceFormatLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) const {
	PackedStringArray answer;
	if (resource_override::call(_self(), "_get_dependencies", slot_get_dependencies, answer, p_path, p_add_types)) {
		for (const String &dependency : answer) {
			p_dependencies->push_back(dependency);
		}
	}
}

Error ResourceFormatLoader::rename_dependencies(const String &p_path, const HashMap<String, String> &p_renames) {
	Dictionary renames;
	for (const KeyValue<String, String> &entry : p_renames) {
		renames[entry.key] = entry.value;
	}
	int64_t answer = OK;
	if (resource_override::call(this, "_rename_dependencies", slot_rename_dependencies, answer, p_path, renames)) {
		return Error(answer);
	}
	return OK;
}

void ResourceFormatLoader::_bind_methods() {
	BIND_ENUM_CONSTANT(CACHE_MODE_IGNORE);
	BIND_ENUM_CONSTANT(CACHE_MODE_REUSE);
	BIND_ENUM_CONSTANT(CACHE_MODE_REPLACE);
	BIND_ENUM_CONSTANT(CACHE_MODE_IGNORE_DEEP);
	BIND_ENUM_CONSTANT(CACHE_MODE_REPLACE_DEEP);
}
