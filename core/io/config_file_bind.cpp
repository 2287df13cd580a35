// Script interface of `ConfigFile`.

#include "core/io/config_file.h"

#include "core/object/class_db_bind.h"

void ConfigFile::_bind_methods() {
	ClassDB::bind_method("set_value", &ConfigFile::set_value);
	ClassDB::bind_method("get_value", &ConfigFile::get_value, Variant());
	ClassDB::bind_method("has_section", &ConfigFile::has_section);
	ClassDB::bind_method("has_section_key", &ConfigFile::has_section_key);
	ClassDB::bind_method("get_sections", &ConfigFile::get_sections);
	ClassDB::bind_method("get_section_keys", &ConfigFile::get_section_keys);
	ClassDB::bind_method("erase_section", &ConfigFile::erase_section);
	ClassDB::bind_method("erase_section_key", &ConfigFile::erase_section_key);
	ClassDB::bind_method("load", &ConfigFile::load);
	ClassDB::bind_method("parse", &ConfigFile::parse);
	ClassDB::bind_method("save", &ConfigFile::save);
	ClassDB::bind_method("encode_to_text", &ConfigFile::encode_to_text);
	ClassDB::bind_method("load_encrypted", &ConfigFile::load_encrypted);
	ClassDB::bind_method("load_encrypted_pass", &ConfigFile::load_encrypted_pass);
	ClassDB::bind_method("save_encrypted", &ConfigFile::save_encrypted);
	ClassDB::bind_method("save_encrypted_pass", &ConfigFile::save_encrypted_pass);
	ClassDB::bind_method("clear", &ConfigFile::clear);
}
