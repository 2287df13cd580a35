#include "core/io/resource_importer.h"

#include "core/io/config_file.h"
#include "core/io/file_access.h"
#include "core/io/image.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"

namespace {

/// Whether this build can decompress textures of the compression feature
/// `p_feature` ("s3tc", "etc2", "bptc", "astc"), so that an imported
/// texture in that format is usable as a last resort.
bool can_decompress(const String &p_feature) {
	if (p_feature == "s3tc") {
		return Image::_image_decompress_bc_func != nullptr;
	}
	if (p_feature == "bptc") {
		return Image::_image_decompress_bptc_func != nullptr;
	}
	if (p_feature == "etc2") {
		return Image::_image_decompress_etc2_func != nullptr;
	}
	if (p_feature == "astc") {
		return Image::_image_decompress_astc_func != nullptr;
	}
	return false;
}

bool has_feature(const String &p_feature) {
	OS *os = OS::get_singleton();
	return os != nullptr && os->has_feature(p_feature);
}

} // namespace

// ResourceImporter -------------------------------------------------------------

void ResourceImporter::_bind_methods() {
	BIND_ENUM_CONSTANT(IMPORT_ORDER_DEFAULT);
	BIND_ENUM_CONSTANT(IMPORT_ORDER_SCENE);
}

// Reading a record -------------------------------------------------------------

Error ResourceFormatImporter::_get_path_and_type(const String &p_path, ImportTarget &r_target, bool p_for_load, bool *r_valid) const {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path + ".import", FileAccess::READ, &err);
	if (file.is_null()) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	VariantParser::StreamBuffer stream(file->get_buffer(file->get_length()));
	int line = 0;
	bool path_found = false;
	String fallback_path;
	bool fallback_found = false;

	bool ended_at_tag = false;
	while (true) {
		String assign;
		Variant value;
		VariantParser::Tag tag;
		String error_text;
		err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, assign, value);
		if (err == ERR_FILE_EOF) {
			break;
		}
		if (err != OK) {
			ERR_PRINT(vformat("ResourceFormatImporter::load - %s.import:%d error: %s.", p_path, line, error_text));
			return err;
		}
		if (!assign.is_empty()) {
			if (!path_found && assign.begins_with("path.") && r_target.path.is_empty()) {
				const String feature = assign.get_slicec('.', 1);
				if (has_feature(feature)) {
					r_target.path = value;
					path_found = true;
				} else if (p_for_load && !fallback_found && can_decompress(feature)) {
					fallback_path = value;
					fallback_found = true;
				}
			} else if (!path_found && assign == "path") {
				r_target.path = value;
				path_found = true;
			} else if (assign == "type") {
				r_target.type = value;
			} else if (assign == "importer") {
				r_target.importer = value;
			} else if (assign == "uid") {
				r_target.uid = ResourceUID::text_to_id_static(value);
			} else if (assign == "group_file") {
				r_target.group_file = value;
			} else if (assign == "metadata") {
				r_target.metadata = value;
			} else if (assign == "valid" && r_valid != nullptr) {
				*r_valid = value;
			}
		} else if (tag.name != "remap") {
			ended_at_tag = true;
			break;
		}
	}

	if (p_for_load && !path_found && fallback_found) {
		print_verbose(vformat("No natively supported texture format found for %s, using decompressable format %s.", p_path, fallback_path));
		r_target.path = fallback_path;
		return OK;
	}
	if (!ended_at_tag) {
		return OK;
	}
	if (r_target.type.is_empty()) {
		return ERR_FILE_CORRUPT;
	}
	if (r_target.path.is_empty()) {
		// A record without a file is complete only for an importer that writes none.
		if (r_target.importer.is_empty()) {
			return ERR_FILE_CORRUPT;
		}
		const Ref<ResourceImporter> importer = find_importer_by_name(r_target.importer);
		if (importer.is_null() || !importer->get_save_extension().is_empty()) {
			return ERR_FILE_CORRUPT;
		}
	}
	return OK;
}

// Importers ----------------------------------------------------------------------

void ResourceFormatImporter::add_importer(const Ref<ResourceImporter> &p_importer) {
	ERR_FAIL_COND(p_importer.is_null());
	importers.push_back(p_importer);
}

void ResourceFormatImporter::remove_importer(const Ref<ResourceImporter> &p_importer) {
	importers.erase(p_importer);
}

Ref<ResourceImporter> ResourceFormatImporter::find_importer_by_name(const String &p_name) const {
	for (const Ref<ResourceImporter> &importer : importers) {
		if (importer->get_importer_name() == p_name) {
			return importer;
		}
	}
	return Ref<ResourceImporter>();
}

// Loader operations -----------------------------------------------------------------

Ref<Resource> ResourceFormatImporter::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	ImportTarget target;
	const Error err = _get_path_and_type(p_path, target, true, nullptr);
	if (err != OK) {
		if (r_error != nullptr) {
			*r_error = err;
		}
		return Ref<Resource>();
	}
	return ResourceLoader::_load(target.path, p_path, target.type, p_cache_mode, r_error, p_use_sub_threads, r_progress);
}

bool ResourceFormatImporter::exists(const String &p_path) const {
	return FileAccess::exists(p_path + ".import");
}

void ResourceFormatImporter::get_recognized_extensions(List<String> *p_extensions) const {
	get_recognized_extensions_for_type(String(), p_extensions);
}

void ResourceFormatImporter::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const {
	HashSet<String> seen;
	for (const Ref<ResourceImporter> &importer : importers) {
		if (!p_type.is_empty()) {
			const String produced = importer->get_resource_type();
			if (produced.is_empty() || !ClassDB::is_parent_class(produced, p_type)) {
				continue;
			}
		}
		List<String> extensions;
		importer->get_recognized_extensions(&extensions);
		for (const String &extension : extensions) {
			if (!seen.has(extension)) {
				seen.insert(extension);
				p_extensions->push_back(extension);
			}
		}
	}
}

bool ResourceFormatImporter::recognize_path(const String &p_path, const String &p_for_type) const {
	return FileAccess::exists(p_path + ".import");
}

bool ResourceFormatImporter::handles_type(const String &p_type) const {
	// Any type: a record may name a resource of a class no registered
	// importer declares (importers that write no file, or records made by
	// another build).
	return true;
}

void ResourceFormatImporter::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	ImportTarget target;
	if (_get_path_and_type(p_path, target, false, nullptr) != OK) {
		return;
	}
	const String local = ResourceLoader::_to_local_path(target.path);
	const int count = ResourceLoader::get_loader_count();
	for (int i = 0; i < count; i++) {
		const Ref<ResourceFormatLoader> loader = ResourceLoader::get_loader(i);
		if (loader.is_valid() && loader->recognize_path(local)) {
			loader->get_classes_used(target.path, r_classes);
			return;
		}
	}
}

String ResourceFormatImporter::get_resource_type(const String &p_path) const {
	ImportTarget target;
	return _get_path_and_type(p_path, target, false, nullptr) == OK ? target.type : String();
}

int64_t ResourceFormatImporter::get_resource_uid(const String &p_path) const {
	ImportTarget target;
	return _get_path_and_type(p_path, target, false, nullptr) == OK ? target.uid : ResourceUIDConstants::INVALID_ID;
}

void ResourceFormatImporter::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) const {
	ImportTarget target;
	if (_get_path_and_type(p_path, target, false, nullptr) != OK) {
		return;
	}
	ResourceLoader::get_dependencies(target.path, p_dependencies, p_add_types);
}

bool ResourceFormatImporter::import_file_valid(const String &p_path) const {
	ImportTarget target;
	bool valid = true;
	_get_path_and_type(p_path, target, false, &valid);
	return valid;
}

int ResourceFormatImporter::import_order(const String &p_path) const {
	Ref<ResourceImporter> chosen;
	if (FileAccess::exists(p_path + ".import")) {
		ImportTarget target;
		if (_get_path_and_type(p_path, target, false, nullptr) == OK) {
			chosen = find_importer_by_name(target.importer);
		}
	} else {
		float best_priority = 0.0f;
		for (const Ref<ResourceImporter> &importer : importers) {
			List<String> extensions;
			importer->get_recognized_extensions(&extensions);
			for (const String &extension : extensions) {
				if (p_path.length() < extension.length()) {
					continue;
				}
				if (p_path.substr(p_path.length() - extension.length()).nocasecmp_to(extension) == 0) {
					if (importer->get_priority() > best_priority) {
						best_priority = importer->get_priority();
						chosen = importer;
					}
					break;
				}
			}
		}
	}
	return chosen.is_valid() ? chosen->get_import_order() : 0;
}

String ResourceFormatImporter::import_group_file(const String &p_path) const {
	ImportTarget target;
	bool valid = true;
	_get_path_and_type(p_path, target, false, &valid);
	return valid ? target.group_file : String();
}

Variant ResourceFormatImporter::get_import_metadata(const String &p_path) const {
	ImportTarget target;
	return _get_path_and_type(p_path, target, false, nullptr) == OK ? target.metadata : Variant();
}

// Saver ---------------------------------------------------------------------------

Error ResourceFormatImporterSaver::set_uid(const String &p_path, int64_t p_uid) {
	Ref<ConfigFile> record;
	record.instantiate();
	const String record_path = p_path + ".import";
	const Error err = record->load(record_path);
	if (err != OK) {
		return err;
	}
	record->set_value("remap", "uid", ResourceUID::id_to_text_static(p_uid));
	record->save(record_path);
	return OK;
}

// ResourceLoader::resolve_import_path ----------------------------------------------
//
// Lives with the import loader: it is the one question about import records
// that other parts of the engine ask directly.

String ResourceLoader::resolve_import_path(const String &p_path) {
	const int count = get_loader_count();
	for (int i = 0; i < count; i++) {
		const Ref<ResourceFormatImporter> importer = get_loader(i);
		if (importer.is_valid() && importer->recognize_path(p_path)) {
			ResourceFormatImporter::ImportTarget target;
			return importer->_get_path_and_type(p_path, target, false, nullptr) == OK ? target.path : String();
		}
	}
	return p_path;
}

void register_resource_importer_types() {
	ClassDB::register_abstract_class<ResourceImporter>();
	ClassDB::register_class<ResourceFormatImporter>();
	ClassDB::register_class<ResourceFormatImporterSaver>();
}
