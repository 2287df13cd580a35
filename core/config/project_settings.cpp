// `ProjectSettings`: the store of records, assignment with its derived
// registries (feature variants, autoloads, global groups), metadata, the
// change signal and the path conversions.

#include "core/config/project_settings.h"

#include "core/error/error_macros.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/string/vformat.h"

ProjectSettings *ProjectSettings::singleton = nullptr;
ProjectSettings::PackHooks ProjectSettings::pack_hooks;

namespace {

/// A copy whose arrays and dictionaries are not shared with `p_value`.
Variant detached_copy(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::ARRAY:
			return Array(p_value).duplicate(true);
		case Variant::DICTIONARY:
			return Dictionary(p_value).duplicate(true);
		default:
			return p_value;
	}
}

/// A copy whose outer array or dictionary is new (elements shared).
Variant shallow_copy(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::ARRAY:
			return Array(p_value).duplicate(false);
		case Variant::DICTIONARY:
			return Dictionary(p_value).duplicate(false);
		default:
			return p_value;
	}
}

} // namespace

ProjectSettings::SettingRecord *ProjectSettings::_find_record(const StringName &p_name) {
	RBMap<StringName, SettingRecord>::Element *e = props.find(p_name);
	return e != nullptr ? &e->value() : nullptr;
}

const ProjectSettings::SettingRecord *ProjectSettings::_find_record(const StringName &p_name) const {
	const RBMap<StringName, SettingRecord>::Element *e = props.find(p_name);
	return e != nullptr ? &e->value() : nullptr;
}

ProjectSettings::ProjectSettings() {
	CRASH_COND_MSG(singleton != nullptr, "Instantiating a new ProjectSettings singleton is not supported.");
	singleton = this;
	_register_builtin_settings();
	add_hidden_prefix("input/");
}

ProjectSettings::~ProjectSettings() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

// Assignment ---------------------------------------------------------------

bool ProjectSettings::_set(const StringName &p_name, const Variant &p_value) {
	MutexLock guard(lock);
	const String name = p_name;
	if (p_value.get_type() == Variant::NIL) {
		props.erase(p_name);
		if (name.begins_with("autoload/")) {
			const StringName autoload_name = name.get_slice("/", 1);
			if (autoloads.has(autoload_name)) {
				remove_autoload(autoload_name);
			}
		} else if (name.begins_with("global_group/")) {
			const StringName group_name = name.get_slice("/", 1);
			if (global_groups.has(group_name)) {
				remove_global_group(group_name);
			}
		}
	} else if (name == "_custom_features") {
		for (const String &feature : String(p_value).split(",")) {
			project_features.insert(feature);
		}
	} else {
		if (name.find(".") != -1) {
			const Vector<String> pieces = name.split(".");
			const StringName base = pieces[0];
			for (int i = 1; i < pieces.size(); i++) {
				const String feature = pieces[i].strip_edges();
				if (!feature_overrides.has(base)) {
					feature_overrides.insert(base, LocalVector<Pair<StringName, StringName>>());
				}
				feature_overrides[base].push_back(Pair<StringName, StringName>(StringName(feature), p_name));
			}
		}
		SettingRecord *record = _find_record(p_name);
		if (record != nullptr) {
			record->variant = p_value;
		} else {
			SettingRecord created;
			created.order = next_order++;
			created.variant = p_value;
			props.insert(p_name, created);
		}
		if (name.begins_with("autoload/")) {
			AutoloadInfo autoload;
			autoload.name = name.get_slice("/", 1);
			String path = p_value;
			if (path.begins_with("*")) {
				autoload.is_singleton = true;
				path = path.substr(1);
			}
			autoload.path = path.simplify_path();
			add_autoload(autoload);
		} else if (name.begins_with("global_group/")) {
			add_global_group(name.get_slice("/", 1), p_value);
		}
	}
	version++;
	_queue_changed();
	return true;
}

bool ProjectSettings::_get(const StringName &p_name, Variant &r_ret) const {
	MutexLock guard(lock);
	const SettingRecord *record = _find_record(p_name);
	if (record == nullptr) {
		return false;
	}
	r_ret = record->variant;
	return true;
}

bool ProjectSettings::_property_can_revert(const StringName &p_name) const {
	if (!props.has(p_name)) {
		return false;
	}
	return !String(p_name).begins_with("editor_overrides/");
}

bool ProjectSettings::_property_get_revert(const StringName &p_name, Variant &r_property) const {
	const SettingRecord *record = _find_record(p_name);
	if (record == nullptr) {
		return false;
	}
	r_property = shallow_copy(record->initial);
	return true;
}

void ProjectSettings::_queue_changed() {
	if (change_pending) {
		return;
	}
	CallQueue *queue = MessageQueue::get_singleton();
	// A queue that never allocated a page is not taking messages yet (early start-up).
	if (queue == nullptr || queue->get_pages_allocated() == 0) {
		return;
	}
	change_pending = true;
	queue->push_callable(callable_mp(this, &ProjectSettings::_emit_changed));
}

void ProjectSettings::_emit_changed() {
	if (!change_pending) {
		return;
	}
	change_pending = false;
	emit_signal("settings_changed");
}

// Reads -------------------------------------------------------------------

bool ProjectSettings::has_setting(const String &p_var) const {
	MutexLock guard(lock);
	return props.has(p_var);
}

Variant ProjectSettings::get_setting(const String &p_setting, const Variant &p_default) const {
	if (has_setting(p_setting)) {
		Variant value;
		_get(p_setting, value);
		return value;
	}
	return p_default;
}

void ProjectSettings::set_setting(const String &p_setting, const Variant &p_value) {
	set(p_setting, p_value);
}

Variant ProjectSettings::get_setting_with_override(const StringName &p_name) const {
	MutexLock guard(lock);
	const LocalVector<Pair<StringName, StringName>> *overrides = feature_overrides.getptr(p_name);
	if (overrides != nullptr && OS::get_singleton() != nullptr) {
		for (const Pair<StringName, StringName> &pair : *overrides) {
			if (!OS::get_singleton()->has_feature(pair.first)) {
				continue;
			}
			const SettingRecord *record = _find_record(pair.second);
			if (record != nullptr) {
				return record->variant;
			}
		}
	}
	const SettingRecord *record = _find_record(p_name);
	if (record == nullptr) {
		WARN_PRINT(vformat("Property not found: '%s'.", String(p_name)));
		return Variant();
	}
	return record->variant;
}

Variant ProjectSettings::get_setting_with_override_and_custom_features(const StringName &p_name, const Vector<String> &p_features) const {
	MutexLock guard(lock);
	const LocalVector<Pair<StringName, StringName>> *overrides = feature_overrides.getptr(p_name);
	if (overrides != nullptr) {
		for (const Pair<StringName, StringName> &pair : *overrides) {
			if (!p_features.has(String(pair.first).to_lower())) {
				continue;
			}
			const SettingRecord *record = _find_record(pair.second);
			if (record != nullptr) {
				return record->variant;
			}
		}
	}
	const SettingRecord *record = _find_record(p_name);
	if (record == nullptr) {
		WARN_PRINT("Property not found: " + String(p_name));
		return Variant();
	}
	return record->variant;
}

// Metadata ----------------------------------------------------------------

#define MISSING_SETTING_MSG(m_name) vformat("Request for nonexistent project setting: '%s'.", m_name)

void ProjectSettings::clear(const String &p_name) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props.erase(p_name);
}

void ProjectSettings::set_order(const String &p_name, int p_order) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props[p_name].order = p_order;
}

int ProjectSettings::get_order(const String &p_name) const {
	ERR_FAIL_COND_V_MSG(!props.has(p_name), -1, MISSING_SETTING_MSG(p_name));
	return props[p_name].order;
}

void ProjectSettings::set_initial_value(const String &p_name, const Variant &p_value) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	// A private copy, so later in-place edits of the value leave the default alone.
	props[p_name].initial = detached_copy(p_value);
}

void ProjectSettings::set_as_basic(const String &p_name, bool p_basic) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props[p_name].basic = p_basic;
}

void ProjectSettings::set_as_internal(const String &p_name, bool p_internal) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props[p_name].internal = p_internal;
}

void ProjectSettings::set_restart_if_changed(const String &p_name, bool p_restart) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props[p_name].restart_if_changed = p_restart;
}

void ProjectSettings::set_ignore_value_in_docs(const String &p_name, bool p_ignore) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
}

void ProjectSettings::set_hidden(const String &p_name, bool p_hidden) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	props[p_name].hidden = p_hidden;
}

void ProjectSettings::set_builtin_order(const String &p_name) {
	ERR_FAIL_COND_MSG(!props.has(p_name), MISSING_SETTING_MSG(p_name));
	SettingRecord &record = props[p_name];
	if (record.order >= NO_BUILTIN_ORDER_BASE) {
		record.order = next_builtin_order++;
	}
}

bool ProjectSettings::is_builtin_setting(const String &p_name) const {
	const SettingRecord *record = _find_record(p_name);
	return record != nullptr && record->order < NO_BUILTIN_ORDER_BASE;
}

void ProjectSettings::set_custom_property_info(const PropertyInfo &p_info) {
	const StringName prop_name = p_info.name;
	ERR_FAIL_COND(!props.has(prop_name));
	custom_property_info[prop_name] = p_info;
}

void ProjectSettings::add_hidden_prefix(const String &p_prefix) {
	for (const String &prefix : hidden_prefixes) {
		ERR_FAIL_COND_MSG(prefix == p_prefix, vformat("Hidden prefix '%s' already exists.", p_prefix));
	}
	hidden_prefixes.push_back(p_prefix);
}

// Features, autoloads, global groups --------------------------------------

bool ProjectSettings::has_custom_feature(const String &p_feature) const {
	return project_features.has(p_feature);
}

void ProjectSettings::add_autoload(const AutoloadInfo &p_autoload) {
	ERR_FAIL_COND_MSG(p_autoload.name == StringName(), "Trying to add autoload with no name.");
	autoloads[p_autoload.name] = p_autoload;
}

void ProjectSettings::remove_autoload(const StringName &p_autoload) {
	ERR_FAIL_COND_MSG(!autoloads.has(p_autoload), "Trying to remove non-existent autoload.");
	autoloads.erase(p_autoload);
}

ProjectSettings::AutoloadInfo ProjectSettings::get_autoload(const StringName &p_name) const {
	ERR_FAIL_COND_V_MSG(!autoloads.has(p_name), AutoloadInfo(), "Trying to get non-existent autoload.");
	return autoloads[p_name];
}

void ProjectSettings::add_global_group(const StringName &p_name, const String &p_description) {
	ERR_FAIL_COND_MSG(p_name == StringName(), "Trying to add global group with no name.");
	global_groups[p_name] = p_description;
}

void ProjectSettings::remove_global_group(const StringName &p_name) {
	ERR_FAIL_COND_MSG(!global_groups.has(p_name), "Trying to remove non-existent global group.");
	global_groups.erase(p_name);
}

HashSet<StringName> ProjectSettings::get_scene_groups_cache(const StringName &p_path) const {
	const HashSet<StringName> *groups = scene_groups_cache.getptr(p_path);
	return groups != nullptr ? *groups : HashSet<StringName>();
}

// Paths ---------------------------------------------------------------------

void ProjectSettings::set_resource_path(const String &p_path) {
	resource_path = p_path.replace("\\", "/");
	FileAccess::set_resource_path(resource_path);
}

String ProjectSettings::localize_path(const String &p_path) const {
	const String path = p_path.simplify_path();
	if (resource_path.is_empty() || (path.is_absolute_path() && !path.begins_with(resource_path))) {
		return path;
	}
	// A scheme: letters and digits before "://".
	const int scheme_end = path.find("://");
	if (scheme_end > 0) {
		bool is_scheme = true;
		for (int i = 0; i < scheme_end; i++) {
			const char32_t c = path[i];
			if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
				is_scheme = false;
				break;
			}
		}
		if (is_scheme) {
			return path;
		}
	}
	Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	if (dir.is_valid() && dir->change_dir(path) == OK) {
		const String current = dir->get_current_dir().replace("\\", "/").path_join("");
		// The trailing "/" keeps /games/demo_assets out of a project in /games/demo.
		const String root = resource_path.replace("\\", "/").path_join("");
		if (current.begins_with(root)) {
			return current.replace_first(root, "res://");
		}
		return path;
	}
	const int sep = path.rfind("/");
	if (sep == -1) {
		return "res://" + path;
	}
	const String parent = localize_path(path.substr(0, sep));
	if (parent.is_empty()) {
		return String();
	}
	if (parent.ends_with("/")) {
		return parent + path.substr(sep + 1);
	}
	return parent + path.substr(sep);
}

String ProjectSettings::globalize_path(const String &p_path) const {
	if (p_path.begins_with("res://")) {
		if (!resource_path.is_empty()) {
			return p_path.replace("res:/", resource_path);
		}
		return p_path.replace("res://", "");
	}
	if (p_path.begins_with("user://")) {
		const String data_dir = OS::get_singleton() != nullptr ? OS::get_singleton()->get_user_data_dir() : String();
		if (!data_dir.is_empty()) {
			return p_path.replace("user:/", data_dir);
		}
		return p_path.replace("user://", "");
	}
	return p_path;
}

// Registration helper --------------------------------------------------

Variant define_project_setting(const String &p_var, const Variant &p_default, bool p_restart_if_changed, bool p_ignore_value_in_docs,
		bool p_basic, bool p_internal) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	ERR_FAIL_NULL_V(settings, p_default);
	if (!settings->has_setting(p_var)) {
		settings->set(p_var, p_default);
	}
	const Variant value = settings->get_setting_with_override(p_var);
	settings->set_initial_value(p_var, p_default);
	settings->set_builtin_order(p_var);
	settings->set_as_basic(p_var, p_basic);
	settings->set_restart_if_changed(p_var, p_restart_if_changed);
	settings->set_ignore_value_in_docs(p_var, p_ignore_value_in_docs);
	settings->set_as_internal(p_var, p_internal);
	return value;
}
