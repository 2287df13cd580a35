// `ConfigFile`: storage, text reading and writing, encrypted files.

#include "core/io/config_file.h"

#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/io/safe_file_write.h"
#include "core/string/vformat.h"

void ConfigFile::set_value(const String &p_section, const String &p_key, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		HashMap<String, Variant> *section = values.getptr(p_section);
		if (section == nullptr) {
			return;
		}
		section->erase(p_key);
		if (section->is_empty()) {
			values.erase(p_section);
		}
		return;
	}
	HashMap<String, Variant> *section = values.getptr(p_section);
	if (section == nullptr) {
		// Keys without a header must be written before every header.
		section = &values.insert(p_section, HashMap<String, Variant>(), p_section.is_empty())->value;
	}
	(*section)[p_key] = p_value;
}

Variant ConfigFile::get_value(const String &p_section, const String &p_key, const Variant &p_default) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	if (section != nullptr) {
		const Variant *value = section->getptr(p_key);
		if (value != nullptr) {
			return *value;
		}
	}
	ERR_FAIL_COND_V_MSG(p_default.get_type() == Variant::NIL, Variant(),
			vformat("Couldn't find the given section \"%s\" and key \"%s\", and no default was given.", p_section, p_key));
	return p_default;
}

bool ConfigFile::has_section(const String &p_section) const {
	return values.has(p_section);
}

bool ConfigFile::has_section_key(const String &p_section, const String &p_key) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	return section != nullptr && section->has(p_key);
}

Vector<String> ConfigFile::get_sections() const {
	Vector<String> sections;
	sections.resize(values.size());
	int i = 0;
	for (const KeyValue<String, HashMap<String, Variant>> &E : values) {
		sections.write[i++] = E.key;
	}
	return sections;
}

Vector<String> ConfigFile::get_section_keys(const String &p_section) const {
	Vector<String> keys;
	ERR_FAIL_COND_V_MSG(!values.has(p_section), keys, vformat("Cannot get keys from nonexistent section \"%s\".", p_section));
	const HashMap<String, Variant> &section = values[p_section];
	keys.resize(section.size());
	int i = 0;
	for (const KeyValue<String, Variant> &E : section) {
		keys.write[i++] = E.key;
	}
	return keys;
}

void ConfigFile::erase_section(const String &p_section) {
	ERR_FAIL_COND_MSG(!values.has(p_section), vformat("Cannot erase nonexistent section \"%s\".", p_section));
	values.erase(p_section);
}

void ConfigFile::erase_section_key(const String &p_section, const String &p_key) {
	ERR_FAIL_COND_MSG(!values.has(p_section), vformat("Cannot erase key \"%s\" from nonexistent section \"%s\".", p_key, p_section));
	ERR_FAIL_COND_MSG(!values[p_section].has(p_key), vformat("Cannot erase nonexistent key \"%s\" from section \"%s\".", p_key, p_section));
	values[p_section].erase(p_key);
	if (values[p_section].is_empty()) {
		values.erase(p_section);
	}
}

void ConfigFile::clear() {
	values.clear();
}

// Text -----------------------------------------------------------------

String ConfigFile::_to_text(bool p_escape_headers) const {
	String text;
	bool first = true;
	for (const KeyValue<String, HashMap<String, Variant>> &E : values) {
		if (!first) {
			text += "\n";
		}
		first = false;
		if (!E.key.is_empty()) {
			text += "[" + (p_escape_headers ? E.key.replace("]", "\\]") : E.key) + "]\n\n";
		}
		for (const KeyValue<String, Variant> &F : E.value) {
			String value_text;
			VariantWriter::write(F.value, value_text, nullptr, nullptr, 0, true);
			text += F.key.quote_property_name() + "=" + value_text + "\n";
		}
	}
	return text;
}

String ConfigFile::encode_to_text() const {
	return _to_text(false);
}

Error ConfigFile::_parse(const String &p_path, VariantParser::Stream *p_stream) {
	String section;
	int line = 0;
	while (true) {
		VariantParser::Tag tag;
		String key;
		Variant value;
		String error_text;
		const Error err = VariantParser::parse_tag_or_assignment(p_stream, line, error_text, tag, key, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		if (err != OK) {
			ERR_PRINT(vformat("ConfigFile parse error at %s:%d: %s.", p_path, line, error_text));
			return err;
		}
		if (!key.is_empty()) {
			set_value(section, key, value);
		} else if (!tag.name.is_empty()) {
			section = tag.name.replace("\\]", "]");
		}
	}
}

Error ConfigFile::_load_from_file(const String &p_path, const Ref<FileAccess> &p_file) {
	// Configuration files are small: read whole, then parse the UTF-8 bytes.
	Vector<uint8_t> bytes;
	const uint64_t length = p_file->get_length();
	bytes.resize(int64_t(length));
	if (length > 0) {
		const int64_t got = p_file->get_buffer(bytes.ptrw(), length);
		bytes.resize(got > 0 ? got : 0);
	}
	VariantParser::StreamBuffer stream(bytes);
	return _parse(p_path, &stream);
}

Error ConfigFile::load(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (f.is_null()) {
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	return _load_from_file(p_path, f);
}

Error ConfigFile::parse(const String &p_data) {
	VariantParser::StreamString stream(p_data);
	return _parse("<string>", &stream);
}

Error ConfigFile::save(const String &p_path) {
	const CharString utf8 = _to_text(true).utf8();
	Vector<uint8_t> bytes;
	bytes.resize(utf8.length());
	if (utf8.length() > 0) {
		memcpy(bytes.ptrw(), utf8.get_data(), utf8.length());
	}
	return SafeFileWrite::save_bytes(p_path, bytes);
}

// Encrypted files --------------------------------------------------------

Error ConfigFile::_load_encrypted(const String &p_path, const Vector<uint8_t> &p_key, const String &p_pass, bool p_use_pass) {
	Error err = OK;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (f.is_null()) {
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	const FileAccess::ContainerHooks &hooks = FileAccess::get_container_hooks();
	if (hooks.open_encrypted == nullptr) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> container = hooks.open_encrypted(f, p_key, p_pass, p_use_pass, false, Vector<uint8_t>(), &err);
	if (container.is_null() || err != OK) {
		return err != OK ? err : ERR_FILE_CANT_OPEN;
	}
	return _load_from_file(p_path, container);
}

Error ConfigFile::_save_encrypted(const String &p_path, const Vector<uint8_t> &p_key, const String &p_pass, bool p_use_pass) {
	const FileAccess::ContainerHooks &hooks = FileAccess::get_container_hooks();
	if (hooks.open_encrypted == nullptr) {
		return ERR_UNAVAILABLE;
	}
	SafeFileWrite writer;
	Error err = writer.begin(p_path);
	if (err != OK) {
		return err;
	}
	{
		Ref<FileAccess> container = hooks.open_encrypted(writer.file, p_key, p_pass, p_use_pass, true, Vector<uint8_t>(), &err);
		if (container.is_null() || err != OK) {
			return err != OK ? err : ERR_FILE_CANT_OPEN;
		}
		writer.note_write(container->store_string(_to_text(true)));
		// The container enciphers and writes everything when it closes.
		container->close();
		if (container->get_error() != OK && container->get_error() != ERR_FILE_EOF) {
			writer.note_write(false);
		}
	}
	return writer.commit();
}

Error ConfigFile::load_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	return _load_encrypted(p_path, p_key, String(), false);
}

Error ConfigFile::load_encrypted_pass(const String &p_path, const String &p_password) {
	return _load_encrypted(p_path, Vector<uint8_t>(), p_password, true);
}

Error ConfigFile::save_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	return _save_encrypted(p_path, p_key, String(), false);
}

Error ConfigFile::save_encrypted_pass(const String &p_path, const String &p_password) {
	return _save_encrypted(p_path, Vector<uint8_t>(), p_password, true);
}
