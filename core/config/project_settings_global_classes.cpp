// The global script class cache ("global_script_class_cache.cfg" in the
// project data directory): read lazily, and its entries registered with the
// script server.

#include "core/config/project_settings.h"

#include "core/error/error_macros.h"
#include "core/io/config_file.h"
#include "core/object/script_server.h"
#include "core/variant/typed_array.h"

namespace {

/// A `StringName` field: a name as it is, a string converted, anything else empty.
StringName name_field(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING_NAME) {
		return p_value;
	}
	if (p_value.get_type() == Variant::STRING) {
		return StringName(String(p_value));
	}
	return StringName();
}

} // namespace

TypedArray<Dictionary> ProjectSettings::get_global_class_list() {
	if (!is_global_class_list_loaded) {
		Ref<ConfigFile> cf;
		cf.instantiate();
		if (cf->load(get_project_data_path().path_join("global_script_class_cache.cfg")) == OK) {
			const Variant list = cf->get_value("", "list", Array());
			global_class_list = list.get_type() == Variant::ARRAY ? Array(list) : Array();
		} else {
			ERR_PRINT("Could not load global script cache.");
		}
		// Also after a failure: the error is reported once until the next refresh.
		is_global_class_list_loaded = true;
	}
	return TypedArray<Dictionary>(global_class_list);
}

void ProjectSettings::register_global_classes(const Array &p_list) {
	static const char *const required[] = { "class", "language", "path", "base", "is_abstract", "is_tool" };
	for (int i = 0; i < p_list.size(); i++) {
		const Variant &element = p_list[i];
		const Dictionary entry = element.get_type() == Variant::DICTIONARY ? Dictionary(element) : Dictionary();
		bool complete = true;
		for (const char *key : required) {
			if (!entry.has(key)) {
				complete = false;
				break;
			}
		}
		if (!complete) {
			continue;
		}
		ScriptServer::add_global_class(name_field(entry["class"]), name_field(entry["base"]), name_field(entry["language"]), String(entry["path"]),
				entry["is_abstract"].booleanize(), entry["is_tool"].booleanize());
	}
}

void ProjectSettings::refresh_global_class_list() {
	is_global_class_list_loaded = false;
	register_global_classes(get_global_class_list());
}

void ProjectSettings::register_start_up_global_classes() {
	ScriptServer::clear_global_classes();
	if (has_setting("_global_script_classes")) {
		const Variant legacy = get_setting_with_override("_global_script_classes");
		register_global_classes(legacy.get_type() == Variant::ARRAY ? Array(legacy) : Array());
		clear("_global_script_classes");
	}
	register_global_classes(get_global_class_list());
}
