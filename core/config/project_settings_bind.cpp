// `ProjectSettings`: the property list (every setting as a property, in
// display order, feature variants after their base) and the script interface.

#include "core/config/project_settings.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/bind_arg_typed_array.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

namespace {

struct ListedSetting {
	String name;
	Variant::Type type = Variant::NIL;
	int order = 0;
	uint32_t usage = 0;

	bool operator<(const ListedSetting &p_other) const {
		if (order != p_other.order) {
			return order < p_other.order;
		}
		return name < p_other.name;
	}
};

} // namespace

void ProjectSettings::_get_property_list(List<PropertyInfo> *p_list) const {
	MutexLock guard(lock);
	RBSet<ListedSetting> sorted;
	HashMap<String, LocalVector<ListedSetting>> variants;
	for (const KeyValue<StringName, SettingRecord> &E : props) {
		const SettingRecord &record = E.value;
		if (record.hidden) {
			continue;
		}
		const String name = E.key;
		uint32_t usage = PROPERTY_USAGE_DEFAULT;
		if (record.internal) {
			usage = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL;
		} else {
			for (const String &prefix : hidden_prefixes) {
				if (name.begins_with(prefix)) {
					usage = PROPERTY_USAGE_STORAGE;
					break;
				}
			}
		}
		if (record.basic) {
			usage |= PROPERTY_USAGE_EDITOR_BASIC_SETTING;
		}
		if (record.restart_if_changed) {
			usage |= PROPERTY_USAGE_RESTART_IF_CHANGED;
		}
		const ListedSetting listed{ name, record.variant.get_type(), record.order, usage };
		const int dot = name.rfind(".");
		if (dot != -1 && props.has(StringName(name.substr(0, dot)))) {
			variants[name.substr(0, dot)].push_back(listed);
		} else {
			sorted.insert(listed);
		}
	}

	for (const ListedSetting &listed : sorted) {
		const PropertyInfo *custom = custom_property_info.getptr(listed.name);
		if (custom != nullptr) {
			PropertyInfo info = *custom;
			info.name = listed.name;
			info.usage = listed.usage;
			p_list->push_back(info);
		} else {
			p_list->push_back(PropertyInfo(listed.type, listed.name, PROPERTY_HINT_NONE, String(), listed.usage));
		}
		const LocalVector<ListedSetting> *own_variants = variants.getptr(listed.name);
		if (own_variants == nullptr) {
			continue;
		}
		for (const ListedSetting &variant : *own_variants) {
			const PropertyInfo *variant_info = custom_property_info.getptr(variant.name);
			if (variant_info == nullptr) {
				variant_info = custom;
			}
			if (variant_info != nullptr) {
				PropertyInfo info = *variant_info;
				info.name = variant.name;
				info.usage = variant.usage;
				p_list->push_back(info);
			} else {
				p_list->push_back(PropertyInfo(variant.type, variant.name, PROPERTY_HINT_NONE, String(), variant.usage));
			}
		}
	}
}

void ProjectSettings::_add_property_info_bind(const Dictionary &p_info) {
	ERR_FAIL_COND_MSG(!p_info.has("name"), "Property info is missing \"name\" field.");
	ERR_FAIL_COND_MSG(!p_info.has("type"), "Property info is missing \"type\" field.");
	if (p_info.has("usage")) {
		WARN_PRINT("\"usage\" is not supported in add_property_info().");
	}
	PropertyInfo pinfo;
	pinfo.name = p_info["name"];
	ERR_FAIL_COND(!props.has(StringName(pinfo.name)));
	const int32_t type = int32_t(int64_t(p_info["type"]));
	ERR_FAIL_INDEX(int64_t(type), int64_t(Variant::VARIANT_MAX));
	pinfo.type = Variant::Type(type);
	if (p_info.has("hint")) {
		pinfo.hint = PropertyHint(int64_t(p_info["hint"]));
	}
	if (p_info.has("hint_string")) {
		pinfo.hint_string = p_info["hint_string"];
	}
	set_custom_property_info(pinfo);
}

Error ProjectSettings::_save_custom_bnd(const String &p_file) {
	return save_custom(p_file);
}

void ProjectSettings::_bind_methods() {
	ClassDB::bind_method("has_setting", &ProjectSettings::has_setting);
	ClassDB::bind_method("set_setting", &ProjectSettings::set_setting);
	ClassDB::bind_method("get_setting", &ProjectSettings::get_setting, Variant());
	ClassDB::bind_method("get_setting_with_override", &ProjectSettings::get_setting_with_override);
	ClassDB::bind_method("get_global_class_list", &ProjectSettings::_get_global_class_list_bind);
	ClassDB::bind_method("get_setting_with_override_and_custom_features", &ProjectSettings::get_setting_with_override_and_custom_features);
	ClassDB::bind_method("set_order", &ProjectSettings::set_order);
	ClassDB::bind_method("get_order", &ProjectSettings::get_order);
	ClassDB::bind_method("set_initial_value", &ProjectSettings::set_initial_value);
	ClassDB::bind_method("set_as_basic", &ProjectSettings::set_as_basic);
	ClassDB::bind_method("set_as_internal", &ProjectSettings::set_as_internal);
	ClassDB::bind_method("add_property_info", &ProjectSettings::_add_property_info_bind);
	ClassDB::bind_method("set_restart_if_changed", &ProjectSettings::set_restart_if_changed);
	ClassDB::bind_method("clear", &ProjectSettings::clear);
	ClassDB::bind_method("localize_path", &ProjectSettings::localize_path);
	ClassDB::bind_method("globalize_path", &ProjectSettings::globalize_path);
	ClassDB::bind_method("save", &ProjectSettings::save);
	ClassDB::bind_method("load_resource_pack", &ProjectSettings::load_resource_pack, true, 0);
	ClassDB::bind_method("save_custom", &ProjectSettings::_save_custom_bnd);
	ADD_SIGNAL(MethodInfo("settings_changed"));
}

void register_project_settings_types() {
	// One instance per process: scripts reach it, never create it.
	ClassDB::register_abstract_class<ProjectSettings>();
}
