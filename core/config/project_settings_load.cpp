// Reading the project's settings files ("project.ormel" text, "project.binary"
// "ECFG") and finding the project at start-up.

#include "core/config/project_settings.h"

#include "core/config/project_settings_codec.h"
#include "core/error/error_macros.h"
#include "core/io/compression.h"
#include "core/io/config_file.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/os/os.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"

// Text file ----------------------------------------------------------------

Error ProjectSettings::_load_settings_text(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (f.is_null()) {
		return ERR_FILE_NOT_FOUND;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(f->get_length()));
	if (!bytes.is_empty()) {
		const int64_t got = f->get_buffer(bytes.ptrw(), uint64_t(bytes.size()));
		bytes.resize(got > 0 ? got : 0);
	}
	f.unref();
	return _load_settings_text_from_bytes(p_path, bytes);
}

Error ProjectSettings::_load_settings_text_from_bytes(const String &p_path, const Vector<uint8_t> &p_bytes) {
	Error err = OK;
	VariantParser::StreamBuffer stream(p_bytes);

	String section;
	int line = 0;
	int config_version = 0;
	while (true) {
		VariantParser::Tag tag;
		String assign;
		Variant value;
		String error_text;
		err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, assign, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			if (config_version < 4) {
				_convert_to_last_version(config_version);
			}
			last_save_time = FileAccess::get_modified_time(get_resource_path().path_join("project.ormel"));
			return OK;
		}
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Error parsing '%s' at line %d: %s File might be corrupted.", p_path, line, error_text));
		if (!assign.is_empty()) {
			if (section.is_empty() && assign == "config_version") {
				config_version = value;
				ERR_FAIL_COND_V_MSG(config_version > CONFIG_VERSION, ERR_FILE_CANT_OPEN,
						vformat("Can't open project at '%s', its `config_version` (%d) is from a more recent and incompatible version of the engine. Expected config version: %d.",
								p_path, config_version, CONFIG_VERSION));
			} else if (section.is_empty()) {
				set(assign, value);
			} else {
				set(section + "/" + assign, value);
			}
		} else if (!tag.name.is_empty()) {
			section = tag.name;
		}
	}
}

void ProjectSettings::_convert_to_last_version(int p_from_version) {
	if (p_from_version > 3) {
		return;
	}
	// Input actions used to be plain event arrays.
	for (KeyValue<StringName, SettingRecord> &E : props) {
		if (String(E.key).begins_with("input/") && E.value.variant.get_type() == Variant::ARRAY) {
			const Array events = E.value.variant;
			Dictionary action;
			action["deadzone"] = 0.5;
			action["events"] = events;
			E.value.variant = action;
		}
	}
}

// Binary file --------------------------------------------------------------

namespace {

/// A bounded little-endian reader over the bytes of one file.
struct ByteCursor {
	const uint8_t *data;
	uint64_t size;
	uint64_t pos = 0;

	uint64_t remaining() const { return size - pos; }
	bool read_u32(uint32_t &r_value) {
		if (remaining() < 4) {
			return false;
		}
		r_value = uint32_t(data[pos]) | (uint32_t(data[pos + 1]) << 8) | (uint32_t(data[pos + 2]) << 16) | (uint32_t(data[pos + 3]) << 24);
		pos += 4;
		return true;
	}
	/// A length-prefixed block that must lie wholly inside the file.
	bool read_block(const uint8_t *&r_ptr, uint32_t &r_len) {
		if (!read_u32(r_len) || r_len > remaining()) {
			return false;
		}
		r_ptr = data + pos;
		pos += r_len;
		return true;
	}
};

} // namespace

Error ProjectSettings::_load_settings_binary(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (f.is_null()) {
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(f->get_length()));
	if (!bytes.is_empty()) {
		const int64_t got = f->get_buffer(bytes.ptrw(), uint64_t(bytes.size()));
		bytes.resize(got > 0 ? got : 0);
	}
	f.unref();
	return _load_settings_binary_from_bytes(p_path, bytes);
}

Error ProjectSettings::_load_settings_binary_from_bytes(const String &p_path, const Vector<uint8_t> &bytes) {
	Error err = OK;
	ByteCursor in{ bytes.ptr(), uint64_t(bytes.size()) };
	ERR_FAIL_COND_V_MSG(in.size < 4 || (bytes[0] != 'E' || bytes[1] != 'C' || bytes[2] != 'F' || bytes[3] != 'G'), ERR_FILE_CORRUPT,
			"Corrupted header in binary project.binary (not ECFG).");
	in.pos = 4;
	uint32_t count = 0;
	// Every entry takes at least its two 4-byte lengths: a larger count is a lie.
	ERR_FAIL_COND_V_MSG(!in.read_u32(count) || uint64_t(count) > in.remaining() / 8, ERR_FILE_CORRUPT,
			vformat("Corrupted entry count in binary project file '%s'.", p_path));
	for (uint32_t i = 0; i < count; i++) {
		const uint8_t *name_bytes = nullptr;
		uint32_t name_len = 0;
		ERR_FAIL_COND_V_MSG(!in.read_block(name_bytes, name_len), ERR_FILE_CORRUPT,
				vformat("Corrupted setting name in binary project file '%s'.", p_path));
		String name;
		name.append_utf8(reinterpret_cast<const char *>(name_bytes), int(name_len));
		const uint8_t *value_bytes = nullptr;
		uint32_t value_len = 0;
		ERR_FAIL_COND_V_MSG(!in.read_block(value_bytes, value_len), ERR_FILE_CORRUPT,
				vformat("Corrupted value of '%s' in binary project file '%s'.", name, p_path));
		Variant value;
		err = ProjectSettingsCodec::decode(value_bytes, int(value_len), true, value);
		if (err == ERR_UNAVAILABLE) {
			return err;
		}
		ERR_CONTINUE_MSG(err != OK, vformat("Error decoding property: '%s'.", name));
		set(name, value);
	}
	return OK;
}

Error ProjectSettings::_load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path) {
	Error err = _load_settings_binary(p_bin_path);
	if (err == OK) {
		return OK;
	}
	if (err != ERR_FILE_NOT_FOUND) {
		ERR_PRINT(vformat("Couldn't load file '%s', error code %d.", p_bin_path, err));
	}
	err = _load_settings_text(p_text_path);
	if (err == OK || err == ERR_FILE_NOT_FOUND) {
		return err;
	}
	ERR_PRINT(vformat("Couldn't load file '%s', error code %d.", p_text_path, err));
	return err;
}

// Start-up -----------------------------------------------------------------

bool ProjectSettings::_load_resource_pack(const String &p_pack, bool p_replace_files, int p_offset, bool p_main_pack) {
	if (p_pack == "res://") {
		return false;
	}
	if (pack_hooks.add_pack == nullptr) {
		return false;
	}
	if (!p_main_pack && !using_datapack && !resource_path.is_empty()) {
		// Keep the project directory visible once packs serve "res://" listings.
		if (pack_hooks.add_directory_source != nullptr) {
			pack_hooks.add_directory_source();
		}
		pack_hooks.add_pack("res://", false, 0);
		using_datapack = true;
		if (pack_hooks.use_pack_directories != nullptr) {
			pack_hooks.use_pack_directories();
		}
	}
	if (!pack_hooks.add_pack(p_pack, p_replace_files, uint64_t(p_offset))) {
		return false;
	}
	if (project_loaded) {
		refresh_global_class_list();
		if (pack_hooks.reload_uid_cache != nullptr) {
			pack_hooks.reload_uid_cache();
		}
	}
	if (!using_datapack) {
		using_datapack = true;
		if (pack_hooks.use_pack_directories != nullptr) {
			pack_hooks.use_pack_directories();
		}
	}
	return true;
}

bool ProjectSettings::load_resource_pack(const String &p_pack, bool p_replace_files, int p_offset) {
	return _load_resource_pack(p_pack, p_replace_files, p_offset, false);
}

Error ProjectSettings::_setup(const String &p_path, const String &p_main_pack, bool p_upwards) {
	if (!resource_path.is_empty()) {
		String path = resource_path.replace("\\", "/");
		if (path.ends_with("/")) {
			path = path.substr(0, path.length() - 1);
		}
		set_resource_path(path);
	}

	if (!p_main_pack.is_empty()) {
		const bool ok = _load_resource_pack(p_main_pack, false, 0, true);
		ERR_FAIL_COND_V_MSG(!ok, ERR_CANT_OPEN, vformat("Cannot open resource pack '%s'.", p_main_pack));
		const Error err = _load_settings_text_or_binary("res://project.ormel", "res://project.binary");
		if (err == OK) {
			_load_settings_text(p_main_pack.get_base_dir() + "/override.cfg");
		}
		return err;
	}

	const String exec_path = OS::get_singleton() != nullptr ? OS::get_singleton()->get_executable_path() : String();
	if (!exec_path.is_empty()) {
		const String dir = exec_path.get_base_dir();
		const String file = exec_path.get_file();
		const int dot = file.rfind(".");
		const String base = dot == -1 ? file : file.substr(0, dot);
		const String candidates[] = { exec_path, dir.path_join(base + ".pck"), dir.path_join(file + ".pck"), base + ".pck", file + ".pck" };
		bool found = false;
		for (const String &candidate : candidates) {
			if (_load_resource_pack(candidate, false, 0, true)) {
				found = true;
				break;
			}
		}
		if (found) {
			const Error err = _load_settings_text_or_binary("res://project.ormel", "res://project.binary");
			if (err == OK) {
				_load_settings_text("res://override.cfg");
				_load_settings_text(dir.path_join("override.cfg"));
			}
			return err;
		}
	}

	if (!resource_path.is_empty()) {
		const Error err = _load_settings_text_or_binary("res://project.ormel", "res://project.binary");
		if (err == OK) {
			_load_settings_text("res://override.cfg");
		}
		return err;
	}

	Ref<DirAccess> d = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(d.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", p_path));
	d->change_dir(p_path);
	String current = d->get_current_dir();
	Error err = ERR_FILE_NOT_FOUND;
	while (true) {
		// Set before loading, so "res://" paths resolve while the file loads.
		set_resource_path(current);
		err = _load_settings_text_or_binary(current.path_join("project.ormel"), current.path_join("project.binary"));
		if (err == OK) {
			_load_settings_text(current.path_join("override.cfg"));
			String path = resource_path;
			if (path.length() > 1 && path.ends_with("/")) {
				path = path.substr(0, path.length() - 1);
			}
			set_resource_path(path);
			break;
		}
		if (!p_upwards) {
			break;
		}
		d->change_dir("..");
		if (d->get_current_dir() == current) {
			break;
		}
		current = d->get_current_dir();
	}
	return err;
}

Error ProjectSettings::setup(const String &p_path, const String &p_main_pack, bool p_upwards) {
	Error err = _setup(p_path, p_main_pack, p_upwards);
	if (err == OK) {
		const String custom_settings = get_setting_with_override("application/config/project_settings_override");
		if (!custom_settings.is_empty()) {
			_load_settings_text(custom_settings);
		}
	}

	project_data_dir_name = (bool(get_setting_with_override("application/config/use_hidden_project_data_directory")) ? "." : "") + String("ormel");
	Compression::zstd_long_distance_matching = get_setting_with_override("compression/formats/zstd/long_distance_matching");
	Compression::zstd_level = get_setting_with_override("compression/formats/zstd/compression_level");
	Compression::zstd_window_log_size = get_setting_with_override("compression/formats/zstd/window_log_size");
	Compression::zlib_level = get_setting_with_override("compression/formats/zlib/compression_level");
	Compression::gzip_level = get_setting_with_override("compression/formats/gzip/compression_level");
	_load_scene_groups_cache();
	project_loaded = err == OK;
	return err;
}

void ProjectSettings::_load_scene_groups_cache() {
	Ref<ConfigFile> cf;
	cf.instantiate();
	if (cf->load(get_project_data_path().path_join("scene_groups_cache.cfg")) != OK) {
		return;
	}
	for (const String &scene : cf->get_sections()) {
		HashSet<StringName> groups;
		const Variant value = cf->get_value(scene, "groups", Array());
		const Array list = value.get_type() == Variant::ARRAY ? Array(value) : Array();
		for (int i = 0; i < list.size(); i++) {
			const Variant &element = list[i];
			if (element.get_type() == Variant::STRING_NAME) {
				groups.insert(element);
			} else if (element.get_type() == Variant::STRING) {
				groups.insert(StringName(String(element)));
			} else {
				groups.insert(StringName());
			}
		}
		scene_groups_cache[scene] = groups;
	}
}
