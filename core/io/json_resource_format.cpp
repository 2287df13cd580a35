#include "core/io/json_resource_format.h"

#include "core/io/file_access.h"
#include "core/io/json.h"
#include "core/io/resource_uid_id.h"
#include "core/string/vformat.h"

// Loader --------------------------------------------------------------------

Ref<Resource> ResourceFormatLoaderJSON::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	if (r_error != nullptr) {
		*r_error = ERR_FILE_CANT_OPEN;
	}
	if (!FileAccess::exists(p_path)) {
		if (r_error != nullptr) {
			*r_error = ERR_FILE_NOT_FOUND;
		}
		return Ref<Resource>();
	}
	Ref<JSON> json(memnew(JSON));
	// An unreadable file gives an empty text, which then fails to parse and
	// is reported below with the path.
	const String text = FileAccess::get_file_as_string(p_path);
	const Error err = json->parse(text);
	if (err != OK) {
		const String message = "Error parsing JSON file at '" + p_path + "', on line " + String::num_int64(json->get_error_line()) + ": " +
				json->get_error_message();
		if (r_error != nullptr) {
			*r_error = err;
		}
		ERR_PRINT(message);
		return Ref<Resource>();
	}
	if (r_error != nullptr) {
		*r_error = OK;
	}
	return json;
}

void ResourceFormatLoaderJSON::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("json");
}

bool ResourceFormatLoaderJSON::handles_type(const String &p_type) const {
	return p_type == "JSON";
}

String ResourceFormatLoaderJSON::get_resource_type(const String &p_path) const {
	return p_path.get_extension().to_lower() == "json" ? String("JSON") : String();
}

int64_t ResourceFormatLoaderJSON::get_resource_uid(const String &p_path) const {
	return ResourceUIDConstants::INVALID_ID;
}

bool ResourceFormatLoaderJSON::provides_uids() const {
	return true;
}

// Saver ---------------------------------------------------------------------

Error ResourceFormatSaverJSON::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	const Ref<JSON> json = p_resource;
	ERR_FAIL_COND_V(json.is_null(), ERR_INVALID_PARAMETER);

	String text = json->get_parsed_text();
	if (text.is_empty()) {
		text = JSON::stringify(json->get_data(), "\t", false, true);
	}
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot save json '%s'.", p_path));
	file->store_string(text);
	const Error write_err = file->get_error();
	if (write_err != OK && write_err != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	return OK;
}

bool ResourceFormatSaverJSON::recognize(const Ref<Resource> &p_resource) const {
	return p_resource.is_valid() && p_resource->get_class_name() == StringName("JSON");
}

void ResourceFormatSaverJSON::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const {
	if (Ref<JSON>(p_resource).is_valid()) {
		p_extensions->push_back("json");
	}
}
