// Writing the project's settings: choosing and ordering what to save, the
// text form ("project.ormel", "override.cfg") and the binary form
// ("project.binary", "ECFG"). Every file is written whole through a temporary
// file, so a failed save never leaves half a file.

#include "core/config/project_settings.h"

#include "core/config/project_settings_codec.h"
#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/io/safe_file_write.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"

namespace {

/// One setting chosen for a file: ordered by `order`, then by name.
struct SettingSortKey {
	String name;
	Variant::Type type = Variant::NIL;
	int order = 0;
	uint32_t usage = 0;

	bool operator<(const SettingSortKey &p_other) const {
		if (order != p_other.order) {
			return order < p_other.order;
		}
		return name < p_other.name;
	}
};

void append_u32(Vector<uint8_t> &r_bytes, uint32_t p_value) {
	const int64_t at = r_bytes.size();
	r_bytes.resize(at + 4);
	uint8_t *w = r_bytes.ptrw() + at;
	for (int i = 0; i < 4; i++) {
		w[i] = uint8_t(p_value >> (8 * i));
	}
}

void append_pascal_string(Vector<uint8_t> &r_bytes, const String &p_text) {
	const CharString utf8 = p_text.utf8();
	append_u32(r_bytes, uint32_t(utf8.length()));
	const int64_t at = r_bytes.size();
	r_bytes.resize(at + utf8.length());
	if (utf8.length() > 0) {
		memcpy(r_bytes.ptrw() + at, utf8.get_data(), utf8.length());
	}
}

/// Appends a value as its byte count and its marshalled bytes.
Error append_value(Vector<uint8_t> &r_bytes, const Variant &p_value, bool p_full_objects) {
	Vector<uint8_t> encoded;
	const Error err = ProjectSettingsCodec::encode(p_value, p_full_objects, encoded);
	if (err != OK) {
		return err;
	}
	append_u32(r_bytes, uint32_t(encoded.size()));
	r_bytes.append_array(encoded);
	return OK;
}

Vector<uint8_t> utf8_bytes(const String &p_text) {
	const CharString utf8 = p_text.utf8();
	Vector<uint8_t> bytes;
	bytes.resize(utf8.length());
	if (utf8.length() > 0) {
		memcpy(bytes.ptrw(), utf8.get_data(), utf8.length());
	}
	return bytes;
}

} // namespace

Error ProjectSettings::save_custom(const String &p_path, const HashMap<String, Variant> &p_custom, const Vector<String> &p_custom_features,
		bool p_merge_with_current) {
	ERR_FAIL_COND_V_MSG(p_path.is_empty(), ERR_INVALID_PARAMETER, "Project settings save path cannot be empty.");

	RBSet<SettingSortKey> keys;
	if (p_merge_with_current) {
		for (const KeyValue<StringName, SettingRecord> &E : props) {
			if (E.value.hidden || p_custom.has(String(E.key))) {
				continue;
			}
			// Semantic identity: NaN equals NaN, containers compare element by element.
			if (E.value.variant.hash_compare(E.value.initial, 0, true)) {
				continue;
			}
			keys.insert(SettingSortKey{ E.key, E.value.variant.get_type(), E.value.order, PROPERTY_USAGE_DEFAULT });
		}
	}
	for (const KeyValue<String, Variant> &E : p_custom) {
		const SettingRecord *record = _find_record(E.key);
		const int order = record != nullptr ? record->order : EXTRA_VALUE_ORDER;
		keys.insert(SettingSortKey{ E.key, E.value.get_type(), order, PROPERTY_USAGE_STORAGE });
	}

	RBMap<String, List<String>> categorised;
	for (const SettingSortKey &key : keys) {
		const int slash = key.name.find("/");
		const String category = slash == -1 ? String() : key.name.substr(0, slash);
		const String name = slash == -1 ? key.name : key.name.substr(slash + 1);
		if (!categorised.has(category)) {
			categorised.insert(category, List<String>());
		}
		categorised[category].push_back(name);
	}

	String custom_features;
	for (int i = 0; i < p_custom_features.size(); i++) {
		if (i > 0) {
			custom_features += ",";
		}
		custom_features += p_custom_features[i].strip_edges().replace("\"", "");
	}

	if (p_path.ends_with(".ormel") || p_path.ends_with("override.cfg")) {
		return _save_settings_text(p_path, categorised, p_custom, custom_features);
	}
	if (p_path.ends_with(".binary")) {
		return _save_settings_binary(p_path, categorised, p_custom, custom_features);
	}
	ERR_FAIL_V_MSG(ERR_FILE_UNRECOGNIZED, vformat("Unknown config file format: '%s'.", p_path));
}

Error ProjectSettings::save() {
	const String path = resource_path.path_join("project.ormel");
	const Error err = save_custom(path);
	if (err == OK) {
		last_save_time = FileAccess::get_modified_time(path);
	}
	return err;
}

Error ProjectSettings::_save_settings_text(const String &p_file, const RBMap<String, List<String>> &p_props, const HashMap<String, Variant> &p_custom,
		const String &p_custom_features) {
	String text;
	text += "; Engine configuration file.\n";
	text += "; It's best edited using the editor UI and not directly,\n";
	text += "; since the parameters that go here are not all obvious.\n";
	text += ";\n";
	text += "; Format:\n";
	text += ";   [section] ; section goes between []\n";
	text += ";   param=value ; assign values to parameters\n";
	text += "\n";
	text += "config_version=" + String::num_int64(CONFIG_VERSION) + "\n";
	if (!p_custom_features.is_empty()) {
		text += "custom_features=\"" + p_custom_features + "\"\n";
	}
	text += "\n";

	bool first = true;
	for (const KeyValue<String, List<String>> &E : p_props) {
		if (!first) {
			text += "\n";
		}
		first = false;
		if (!E.key.is_empty()) {
			text += "[" + E.key + "]\n\n";
		}
		for (const String &key : E.value) {
			const String full_name = E.key.is_empty() ? key : E.key + "/" + key;
			const Variant *custom = p_custom.getptr(full_name);
			const Variant value = custom != nullptr ? *custom : get(full_name);
			String value_text;
			VariantWriter::write(value, value_text, nullptr, nullptr, 0, true);
			text += key.quote_property_name() + "=" + value_text + "\n";
		}
	}

	const Error err = SafeFileWrite::save_bytes(p_file, utf8_bytes(text));
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.ormel - %s.", p_file));
	return OK;
}

Error ProjectSettings::_save_settings_binary(const String &p_file, const RBMap<String, List<String>> &p_props, const HashMap<String, Variant> &p_custom,
		const String &p_custom_features) {
	uint32_t count = 0;
	for (const KeyValue<String, List<String>> &E : p_props) {
		count += uint32_t(E.value.size());
	}

	// The whole file is built first: nothing reaches the disk unless every value encodes.
	Vector<uint8_t> bytes;
	bytes.append_array(utf8_bytes("ECFG"));
	if (p_custom_features.is_empty()) {
		append_u32(bytes, count);
	} else {
		append_u32(bytes, count + 1);
		append_pascal_string(bytes, "_custom_features");
		const Error err = append_value(bytes, p_custom_features, false);
		ERR_FAIL_COND_V(err != OK, err);
	}
	for (const KeyValue<String, List<String>> &E : p_props) {
		for (const String &name : E.value) {
			const String key = E.key.is_empty() ? name : E.key + "/" + name;
			const Variant *custom = p_custom.getptr(key);
			const Variant value = custom != nullptr ? *custom : get(key);
			append_pascal_string(bytes, key);
			const Error err = append_value(bytes, value, true);
			if (err == ERR_UNAVAILABLE) {
				return err;
			}
			ERR_FAIL_COND_V_MSG(err != OK, ERR_INVALID_DATA, "Error when trying to encode Variant.");
		}
	}

	const Error err = SafeFileWrite::save_bytes(p_file, bytes);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.binary at '%s'.", p_file));
	return OK;
}
