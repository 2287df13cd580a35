#pragma once

// `ProjectSettings`: the process-wide registry of configuration values, the
// project's files ("project.ormel", "project.binary", "override.cfg") and the
// start-up step that finds the project.

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/pair.h"
#include "core/templates/rb_map.h"
#include "core/templates/rb_set.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

/// The single registry of settings: slash-separated keys with a current
/// value, the registered default, a display order and flags. Reads and writes
/// of values are serialised by a recursive lock; the metadata setters are
/// meant for the main thread during registration. One instance per process
/// (`get_singleton`); a second construction is fatal.
class ProjectSettings : public Object {
	ORMCLASS(ProjectSettings, Object);

public:
	/// Current version of the text project file.
	static constexpr int CONFIG_VERSION = 5;
	/// Order numbers below this are built-in (registered with a default).
	static constexpr int NO_BUILTIN_ORDER_BASE = 1 << 16;
	/// Order of an extra saved value whose key is not a setting.
	static constexpr int EXTRA_VALUE_ORDER = (1 << 28) - 1;

	/// One autoloaded node or singleton (keys under "autoload/").
	struct AutoloadInfo {
		StringName name;
		/// Scene or script path, simplified.
		String path;
		/// Also registered as a global name for scripts.
		bool is_singleton = false;
	};

	/// One setting's record.
	struct SettingRecord {
		/// Display and file order: built-in settings 0, 1, 2…; others from 65,536.
		int order = 0;
		/// Kept for the loaders; not read here.
		bool loader_flag = false;
		/// Shown in the basic view of the settings editor.
		bool basic = false;
		/// Stored but never shown in the settings editor.
		bool internal = false;
		/// Current value.
		Variant variant;
		/// Registered default (nil for settings created by assignment).
		Variant initial;
		/// Never listed and never written to a settings file.
		bool hidden = false;
		/// A change takes effect only after a restart.
		bool restart_if_changed = false;
	};

	/// Hooks through which the pack registry mounts packs; all null until it
	/// exists (then `_load_resource_pack` fails and setup skips the packs).
	struct PackHooks {
		/// Mounts `p_path` (at byte `p_offset`); true on success.
		bool (*add_pack)(const String &p_path, bool p_replace_files, uint64_t p_offset) = nullptr;
		/// Makes every "res://" directory accessor a view of the packs.
		void (*use_pack_directories)() = nullptr;
		/// Registers the project directory itself as a pack source.
		void (*add_directory_source)() = nullptr;
		/// Reloads the resource UID cache after a pack was mounted.
		void (*reload_uid_cache)() = nullptr;
	};

private:
	static ProjectSettings *singleton;
	static PackHooks pack_hooks;

	mutable Mutex lock;
	bool change_pending = false;
	int32_t version = 1;
	int32_t next_order = NO_BUILTIN_ORDER_BASE;
	int32_t next_builtin_order = 0;
	uint64_t last_save_time = 0;

	RBMap<StringName, SettingRecord> props;
	String resource_path;
	HashMap<StringName, PropertyInfo> custom_property_info;
	bool using_datapack = false;
	bool project_loaded = false;
	List<String> input_setting_names;
	HashSet<String> project_features;
	HashMap<StringName, LocalVector<Pair<StringName, StringName>>> feature_overrides;
	LocalVector<String> hidden_prefixes;
	HashMap<StringName, AutoloadInfo> autoloads;
	HashMap<StringName, String> global_groups;
	HashMap<StringName, HashSet<StringName>> scene_groups_cache;
	Array global_class_list;
	bool is_global_class_list_loaded = false;
	String project_data_dir_name;

	SettingRecord *_find_record(const StringName &p_name);
	const SettingRecord *_find_record(const StringName &p_name) const;
	void _register_builtin_settings();
	void _queue_changed();
	void _emit_changed();

	// File reading (project_settings_load.cpp).
	Error _setup(const String &p_path, const String &p_main_pack, bool p_upwards);
	void _convert_to_last_version(int p_from_version);
	void _load_scene_groups_cache();

	// File writing (project_settings_save.cpp).
	Error _save_settings_binary(const String &p_file, const RBMap<String, List<String>> &p_props, const HashMap<String, Variant> &p_custom,
			const String &p_custom_features);

	// Binding helpers (project_settings_bind.cpp).
	void _add_property_info_bind(const Dictionary &p_info);
	Error _save_custom_bnd(const String &p_file);
	TypedArray<Dictionary> _get_global_class_list_bind() { return get_global_class_list(); }

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	bool _property_can_revert(const StringName &p_name) const;
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const;
	static void _bind_methods();

public:
	/// The instance, or null before construction and after destruction.
	static ProjectSettings *get_singleton() { return singleton; }
	/// Installs the pack registry's hooks (the pack subsystem calls it).
	static void set_pack_hooks(const PackHooks &p_hooks) { pack_hooks = p_hooks; }

	/// Registers the engine's first block of settings with their defaults.
	ProjectSettings();
	~ProjectSettings() override;

	// Values -------------------------------------------------------------

	bool has_setting(const String &p_var) const;
	/// The plain value (no overrides), else `p_default`.
	Variant get_setting(const String &p_setting, const Variant &p_default = Variant()) const;
	/// Assigns through `_set` (nil removes the setting).
	void set_setting(const String &p_setting, const Variant &p_value);
	/// The value of the first active feature variant ("name.tag"), else the value.
	Variant get_setting_with_override(const StringName &p_name) const;
	/// As above, with the given feature list instead of the OS's features.
	Variant get_setting_with_override_and_custom_features(const StringName &p_name, const Vector<String> &p_features) const;
	/// Removes a setting (feature pairs stay; they stop matching).
	void clear(const String &p_name);

	// Metadata -----------------------------------------------------------

	void set_order(const String &p_name, int p_order);
	int get_order(const String &p_name) const;
	/// Stores a deep copy of `p_value` as the registered default.
	void set_initial_value(const String &p_name, const Variant &p_value);
	void set_as_basic(const String &p_name, bool p_basic);
	void set_as_internal(const String &p_name, bool p_internal);
	void set_restart_if_changed(const String &p_name, bool p_restart);
	/// Only checks that the setting exists (the mark is not kept).
	void set_ignore_value_in_docs(const String &p_name, bool p_ignore);
	/// Marks a setting as never listed nor saved.
	void set_hidden(const String &p_name, bool p_hidden);
	/// Gives a setting created by assignment the next built-in order.
	void set_builtin_order(const String &p_name);
	/// Type and hint information shown for an existing setting.
	void set_custom_property_info(const PropertyInfo &p_info);
	/// Adds a prefix whose settings are stored but not shown.
	void add_hidden_prefix(const String &p_prefix);
	bool is_builtin_setting(const String &p_name) const;
	/// Incremented by every assignment.
	int32_t get_version() const { return version; }

	// Feature tags, autoloads, groups ----------------------------------

	/// Whether the project declares `p_feature` (from "_custom_features").
	bool has_custom_feature(const String &p_feature) const;
	const HashMap<StringName, AutoloadInfo> &get_autoload_list() const { return autoloads; }
	void add_autoload(const AutoloadInfo &p_autoload);
	void remove_autoload(const StringName &p_autoload);
	bool has_autoload(const StringName &p_autoload) const { return autoloads.has(p_autoload); }
	/// A copy of the record; an unknown name is reported and gives the empty record.
	AutoloadInfo get_autoload(const StringName &p_name) const;
	const HashMap<StringName, String> &get_global_groups_list() const { return global_groups; }
	void add_global_group(const StringName &p_name, const String &p_description);
	void remove_global_group(const StringName &p_name);
	bool has_global_group(const StringName &p_name) const { return global_groups.has(p_name); }
	/// Global groups a scene uses, from the scene groups cache.
	HashSet<StringName> get_scene_groups_cache(const StringName &p_path) const;
	bool has_scene_groups_cache(const StringName &p_path) const { return scene_groups_cache.has(p_path); }
	const List<String> &get_input_setting_names() const { return input_setting_names; }

	// Paths ------------------------------------------------------------

	/// The directory "res://" stands for (empty while only packs are used).
	String get_resource_path() const { return resource_path; }
	/// Sets it (forward slashes) and hands it to the file layer.
	void set_resource_path(const String &p_path);
	/// "res://" followed by the project data directory name.
	String get_project_data_dir_name() const { return project_data_dir_name; }
	String get_project_data_path() const { return "res://" + project_data_dir_name; }
	String get_project_data_dir_path() const { return get_project_data_path(); }
	String get_imported_files_path() const { return get_project_data_path().path_join("imported"); }
	/// The "res://" form of a path inside the project; else the path simplified.
	String localize_path(const String &p_path) const;
	/// A native path for "res://" and "user://" paths; others unchanged.
	String globalize_path(const String &p_path) const;
	bool is_using_datapack() const { return using_datapack; }
	bool is_project_loaded() const { return project_loaded; }
	uint64_t get_last_saved_time() const { return last_save_time; }

	// Start-up and packs (project_settings_load.cpp) ------------------

	/// Finds the project (main pack, packs beside the executable, the resource
	/// directory already set, or a directory search from `p_path`), loads its
	/// settings and the override files, and applies the loaded engine values.
	/// Returns OK when a project settings file was loaded.
	Error setup(const String &p_path, const String &p_main_pack, bool p_upwards = false);
	/// Mounts one resource pack; true on success.
	bool _load_resource_pack(const String &p_pack, bool p_replace_files = true, int p_offset = 0, bool p_main_pack = false);
	/// Script-facing `_load_resource_pack`.
	bool load_resource_pack(const String &p_pack, bool p_replace_files = true, int p_offset = 0);

	/// Reads one text settings file ("project.ormel" or an override file).
	Error _load_settings_text(const String &p_path);
	/// Binary file first, then the text file; reports every failure but a missing file.
	Error _load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path);
	/// Reads one binary "ECFG" settings file.
	Error _load_settings_binary(const String &p_path);
	/// The statement loop of the text reader over bytes already read (`p_path` names them in messages).
	Error _load_settings_text_from_bytes(const String &p_path, const Vector<uint8_t> &p_bytes);
	/// The bounded "ECFG" reader over bytes already read.
	Error _load_settings_binary_from_bytes(const String &p_path, const Vector<uint8_t> &p_bytes);

	// Global script classes (project_settings_global_classes.cpp) -----

	/// The cached global class list, read on first use.
	TypedArray<Dictionary> get_global_class_list();
	/// Re-reads the cache and registers its complete entries with the script server.
	void refresh_global_class_list();
	/// Registers every complete entry of `p_list` with the script server.
	static void register_global_classes(const Array &p_list);
	/// The registration start-up does right before the script languages are
	/// initialised: clears the script server's global classes, registers the
	/// legacy "_global_script_classes" setting (then removes it), then the cache.
	void register_start_up_global_classes();

	// Saving (project_settings_save.cpp) ----------------------------

	/// Writes the settings that differ from their defaults, plus `p_custom`,
	/// as text (".ormel", "override.cfg") or binary (".binary").
	Error save_custom(const String &p_path = "", const HashMap<String, Variant> &p_custom = HashMap<String, Variant>(),
			const Vector<String> &p_custom_features = Vector<String>(), bool p_merge_with_current = true);
	/// Writes "project.ormel" in the project directory.
	Error save();
	/// The text writer behind `save_custom`.
	Error _save_settings_text(const String &p_file, const RBMap<String, List<String>> &p_props, const HashMap<String, Variant> &p_custom,
			const String &p_custom_features);
};

/// The built-in input actions by name, each with its default events (input
/// event objects), in the input map's order.
typedef HashMap<String, Array> (*ProjectSettingsInputActions)();
/// Installed by the input map so the constructor registers one "input/"
/// setting per built-in action; without it none are registered.
void set_project_settings_input_actions_source(ProjectSettingsInputActions p_source);

/// Registers `p_var` with `p_default` when it is missing and returns its
/// current value with feature overrides applied; records the default, the
/// built-in order and the flags.
Variant define_project_setting(const String &p_var, const Variant &p_default, bool p_restart_if_changed = false,
		bool p_ignore_value_in_docs = false, bool p_basic = false, bool p_internal = false);

#define GLOBAL_DEF(m_var, m_value) define_project_setting(m_var, m_value)
#define GLOBAL_DEF_RST(m_var, m_value) define_project_setting(m_var, m_value, true)
#define GLOBAL_DEF_NOVAL(m_var, m_value) define_project_setting(m_var, m_value, false, true)
#define GLOBAL_DEF_RST_NOVAL(m_var, m_value) define_project_setting(m_var, m_value, true, true)
#define GLOBAL_DEF_BASIC(m_var, m_value) define_project_setting(m_var, m_value, false, false, true)
#define GLOBAL_DEF_RST_BASIC(m_var, m_value) define_project_setting(m_var, m_value, true, false, true)
#define GLOBAL_DEF_INTERNAL(m_var, m_value) define_project_setting(m_var, m_value, false, false, false, true)
#define GLOBAL_GET(m_var) ProjectSettings::get_singleton()->get_setting_with_override(m_var)

/// Registers the `ProjectSettings` class with the class database.
void register_project_settings_types();
