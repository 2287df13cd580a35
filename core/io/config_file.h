#pragma once

// `ConfigFile`: named sections of named values, read from and written to the
// bracketed "key=value" text (optionally inside an encrypted file).

#include "core/object/ref_counted.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"
#include "core/variant/variant_parser.h"

class FileAccess;

/// A store of sections, each an insertion-ordered map of key → `Variant`.
/// The section with the empty name (keys written before any header) always
/// comes first. No stored value is nil and no section is empty: storing nil
/// erases. Holds no file open between calls. No locking: one object serves
/// one thread at a time.
class ConfigFile : public RefCounted {
	ORMCLASS(ConfigFile, RefCounted);

	HashMap<String, HashMap<String, Variant>> values;

	/// The text of every section in order; `p_escape_headers` writes "]"
	/// inside section names as "\]" (what files get, so they read back).
	String _to_text(bool p_escape_headers) const;
	/// Reads the whole of `p_file` and parses it, naming `p_path` in messages.
	Error _load_from_file(const String &p_path, const Ref<FileAccess> &p_file);
	/// The statement loop shared by every read; merges into the contents.
	Error _parse(const String &p_path, VariantParser::Stream *p_stream);
	/// Opens `p_path`, wraps it in the encrypted container and reads it.
	Error _load_encrypted(const String &p_path, const Vector<uint8_t> &p_key, const String &p_pass, bool p_use_pass);
	/// Writes the text through the encrypted container into a new file that
	/// replaces `p_path` once complete.
	Error _save_encrypted(const String &p_path, const Vector<uint8_t> &p_key, const String &p_pass, bool p_use_pass);

protected:
	static void _bind_methods();

public:
	/// Stores `p_value` under `p_key` of `p_section` (creating the section);
	/// a nil value erases the key, and the section when it empties.
	void set_value(const String &p_section, const String &p_key, const Variant &p_value);
	/// The stored value, else `p_default`; with a nil default a missing key is reported.
	Variant get_value(const String &p_section, const String &p_key, const Variant &p_default = Variant()) const;

	bool has_section(const String &p_section) const;
	bool has_section_key(const String &p_section, const String &p_key) const;

	/// Section names in order (the empty name first when present).
	Vector<String> get_sections() const;
	/// Keys of one section in insertion order; a missing section is reported.
	Vector<String> get_section_keys(const String &p_section) const;

	void erase_section(const String &p_section);
	void erase_section_key(const String &p_section, const String &p_key);

	/// Reads a file and merges its statements; returns the open or parse error.
	Error load(const String &p_path);
	/// Parses text and merges its statements ("<string>" names it in messages).
	Error parse(const String &p_data);
	/// Writes the text to `p_path` through a temporary file; a failed write
	/// leaves any old file untouched and returns the error.
	Error save(const String &p_path);
	/// The text `save` writes, except that "]" in section names is not escaped.
	String encode_to_text() const;

	/// `load` through the encrypted container with a 32-byte key.
	Error load_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	/// `load` through the encrypted container keyed by a password.
	Error load_encrypted_pass(const String &p_path, const String &p_password);
	/// `save` through the encrypted container with a 32-byte key.
	Error save_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	/// `save` through the encrypted container keyed by a password.
	Error save_encrypted_pass(const String &p_path, const String &p_password);

	/// Removes every section.
	void clear();
};
