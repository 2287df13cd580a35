// The script-facing surface of `FileAccess`: the static opening methods that
// record the per-thread last open error, the method table, the
// `big_endian` property, the enumerations and the earlier signatures.

#include "core/io/file_access.h"

#include "core/object/class_db_bind.h"

// Script opening methods -----------------------------------------------------

Ref<FileAccess> FileAccess::_open(const String &p_path, ModeFlags p_mode_flags) {
	Error err = OK;
	Ref<FileAccess> f = open(p_path, p_mode_flags, &err);
	last_file_open_error = err;
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return f;
}

namespace {

/// Opens `p_path`, then wraps it in the encrypted container. Without a
/// container opener (not built yet) the outcome is ERR_UNAVAILABLE.
Ref<FileAccess> open_encrypted_common(const FileAccess::ContainerHooks &p_hooks, const String &p_path, int p_mode_flags,
		const Vector<uint8_t> &p_key, const String &p_pass, bool p_use_pass, const Vector<uint8_t> &p_iv, Error &r_error) {
	Ref<FileAccess> f = FileAccess::open(p_path, p_mode_flags, &r_error);
	if (r_error != OK) {
		return Ref<FileAccess>();
	}
	if (p_hooks.open_encrypted == nullptr) {
		r_error = ERR_UNAVAILABLE;
		return Ref<FileAccess>();
	}
	const bool write = p_mode_flags == FileAccess::WRITE;
	Ref<FileAccess> encrypted = p_hooks.open_encrypted(f, p_key, p_pass, p_use_pass, write, p_iv, &r_error);
	if (r_error != OK) {
		return Ref<FileAccess>();
	}
	return encrypted;
}

} // namespace

Ref<FileAccess> FileAccess::_open_encrypted(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key, const Vector<uint8_t> &p_iv) {
	Error err = OK;
	Ref<FileAccess> f = open_encrypted_common(container_hooks, p_path, p_mode_flags, p_key, String(), false, p_iv, err);
	last_file_open_error = err;
	return f;
}

Ref<FileAccess> FileAccess::_open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags, const String &p_pass) {
	Error err = OK;
	Ref<FileAccess> f = open_encrypted_common(container_hooks, p_path, p_mode_flags, Vector<uint8_t>(), p_pass, true, Vector<uint8_t>(), err);
	last_file_open_error = err;
	return f;
}

Ref<FileAccess> FileAccess::_open_compressed(const String &p_path, ModeFlags p_mode_flags, CompressionMode p_compress_mode) {
	if (container_hooks.open_compressed == nullptr) {
		last_file_open_error = ERR_UNAVAILABLE;
		return Ref<FileAccess>();
	}
	Error err = OK;
	Ref<FileAccess> f = container_hooks.open_compressed(p_path, p_mode_flags, p_compress_mode, &err);
	last_file_open_error = err;
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return f;
}

Ref<FileAccess> FileAccess::_create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension, bool p_keep) {
	return create_temp(p_mode_flags, p_prefix, p_extension, p_keep);
}

Vector<uint8_t> FileAccess::_get_file_as_bytes(const String &p_path) {
	Ref<FileAccess> f = open(p_path, READ, &last_file_open_error);
	if (f.is_null()) {
		return Vector<uint8_t>();
	}
	return f->get_buffer(int64_t(f->get_length()));
}

String FileAccess::_get_file_as_string(const String &p_path) {
	Error err = OK;
	const Vector<uint8_t> bytes = get_file_as_bytes(p_path, &err);
	last_file_open_error = err;
	if (err != OK) {
		return String();
	}
	String text;
	text.parse_utf8(reinterpret_cast<const char *>(bytes.ptr()), int(bytes.size()));
	return text;
}

// Earlier signatures: each calls the current method and drops its result.

Ref<FileAccess> FileAccess::_open_encrypted_compat(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key) {
	return _open_encrypted(p_path, p_mode_flags, p_key, Vector<uint8_t>());
}
void FileAccess::_store_8_compat(uint8_t p_value) { store_8(p_value); }
void FileAccess::_store_16_compat(uint16_t p_value) { store_16(p_value); }
void FileAccess::_store_32_compat(uint32_t p_value) { store_32(p_value); }
void FileAccess::_store_64_compat(uint64_t p_value) { store_64(p_value); }
void FileAccess::_store_half_compat(float p_value) { store_half(p_value); }
void FileAccess::_store_float_compat(float p_value) { store_float(p_value); }
void FileAccess::_store_double_compat(double p_value) { store_double(p_value); }
void FileAccess::_store_real_compat(float p_value) { store_real(p_value); }
void FileAccess::_store_buffer_compat(const Vector<uint8_t> &p_buffer) { store_buffer(p_buffer); }
void FileAccess::_store_line_compat(const String &p_line) { store_line(p_line); }
void FileAccess::_store_csv_line_compat(const Vector<String> &p_values, const String &p_delim) { store_csv_line(p_values, p_delim); }
void FileAccess::_store_string_compat(const String &p_string) { store_string(p_string); }
void FileAccess::_store_pascal_string_compat(const String &p_string) { store_pascal_string(p_string); }

// Registration -----------------------------------------------------------------

void FileAccess::_bind_methods() {
	const StringName self = get_class_static();
	ClassDB::bind_static_method(self, "open", &FileAccess::_open);
	ClassDB::bind_static_method(self, "open_encrypted", &FileAccess::_open_encrypted, Vector<uint8_t>());
	ClassDB::bind_static_method(self, "open_encrypted_with_pass", &FileAccess::_open_encrypted_with_pass);
	ClassDB::bind_static_method(self, "open_compressed", &FileAccess::_open_compressed, int64_t(COMPRESSION_FASTLZ));
	ClassDB::bind_static_method(self, "get_open_error", &FileAccess::get_open_error);
	ClassDB::bind_static_method(self, "create_temp", &FileAccess::_create_temp, String(), String(), false);

	ClassDB::bind_static_method(self, "get_file_as_bytes", &FileAccess::_get_file_as_bytes);
	ClassDB::bind_static_method(self, "get_file_as_string", &FileAccess::_get_file_as_string);

	ClassDB::bind_method("resize", &FileAccess::resize);
	ClassDB::bind_method("flush", &FileAccess::flush);
	ClassDB::bind_method("get_path", &FileAccess::get_path);
	ClassDB::bind_method("get_path_absolute", &FileAccess::get_path_absolute);
	ClassDB::bind_method("is_open", &FileAccess::is_open);
	ClassDB::bind_method("seek", &FileAccess::seek);
	ClassDB::bind_method("seek_end", &FileAccess::seek_end, int64_t(0));
	ClassDB::bind_method("get_position", &FileAccess::get_position);
	ClassDB::bind_method("get_length", &FileAccess::get_length);
	ClassDB::bind_method("eof_reached", &FileAccess::eof_reached);
	ClassDB::bind_method("get_8", &FileAccess::get_8);
	ClassDB::bind_method("get_16", &FileAccess::get_16);
	ClassDB::bind_method("get_32", &FileAccess::get_32);
	ClassDB::bind_method("get_64", &FileAccess::get_64);
	ClassDB::bind_method("get_half", &FileAccess::get_half);
	ClassDB::bind_method("get_float", &FileAccess::get_float);
	ClassDB::bind_method("get_double", &FileAccess::get_double);
	ClassDB::bind_method("get_real", &FileAccess::get_real);
	ClassDB::bind_method("get_buffer", static_cast<Vector<uint8_t> (FileAccess::*)(int64_t) const>(&FileAccess::get_buffer));
	ClassDB::bind_method("get_line", &FileAccess::get_line);
	ClassDB::bind_method("get_csv_line", &FileAccess::get_csv_line, String(","));
	ClassDB::bind_method("get_as_text", &FileAccess::get_as_text, false);
	ClassDB::bind_static_method(self, "get_md5", &FileAccess::get_md5);
	ClassDB::bind_static_method(self, "get_sha256", &FileAccess::get_sha256);
	ClassDB::bind_method("is_big_endian", &FileAccess::is_big_endian);
	ClassDB::bind_method("set_big_endian", &FileAccess::set_big_endian);
	ClassDB::bind_method("get_error", &FileAccess::get_error);
	// get_var / store_var join once the binary value encoding exists.

	ClassDB::bind_method("store_8", &FileAccess::store_8);
	ClassDB::bind_method("store_16", &FileAccess::store_16);
	ClassDB::bind_method("store_32", &FileAccess::store_32);
	ClassDB::bind_method("store_64", &FileAccess::store_64);
	ClassDB::bind_method("store_half", &FileAccess::store_half);
	ClassDB::bind_method("store_float", &FileAccess::store_float);
	ClassDB::bind_method("store_double", &FileAccess::store_double);
	ClassDB::bind_method("store_real", &FileAccess::store_real);
	ClassDB::bind_method("store_buffer", static_cast<bool (FileAccess::*)(const Vector<uint8_t> &)>(&FileAccess::store_buffer));
	ClassDB::bind_method("store_line", &FileAccess::store_line);
	ClassDB::bind_method("store_csv_line", &FileAccess::store_csv_line, String(","));
	ClassDB::bind_method("store_string", &FileAccess::store_string);
	ClassDB::bind_method("store_pascal_string", &FileAccess::store_pascal_string);
	ClassDB::bind_method("get_pascal_string", &FileAccess::get_pascal_string);

	ClassDB::bind_method("close", &FileAccess::close);

	ClassDB::bind_static_method(self, "file_exists", &FileAccess::exists);
	ClassDB::bind_static_method(self, "get_modified_time", &FileAccess::get_modified_time);
	ClassDB::bind_static_method(self, "get_access_time", &FileAccess::get_access_time);
	ClassDB::bind_static_method(self, "get_size", &FileAccess::get_size);
	ClassDB::bind_static_method(self, "get_unix_permissions", &FileAccess::get_unix_permissions);
	ClassDB::bind_static_method(self, "set_unix_permissions", &FileAccess::set_unix_permissions);
	ClassDB::bind_static_method(self, "get_hidden_attribute", &FileAccess::get_hidden_attribute);
	ClassDB::bind_static_method(self, "set_hidden_attribute", &FileAccess::set_hidden_attribute);
	ClassDB::bind_static_method(self, "set_read_only_attribute", &FileAccess::set_read_only_attribute);
	ClassDB::bind_static_method(self, "get_read_only_attribute", &FileAccess::get_read_only_attribute);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian", "is_big_endian");

	BIND_ENUM_CONSTANT(READ);
	BIND_ENUM_CONSTANT(WRITE);
	BIND_ENUM_CONSTANT(READ_WRITE);
	BIND_ENUM_CONSTANT(WRITE_READ);

	BIND_ENUM_CONSTANT(COMPRESSION_FASTLZ);
	BIND_ENUM_CONSTANT(COMPRESSION_DEFLATE);
	BIND_ENUM_CONSTANT(COMPRESSION_ZSTD);
	BIND_ENUM_CONSTANT(COMPRESSION_GZIP);
	BIND_ENUM_CONSTANT(COMPRESSION_BROTLI);

	BIND_BITFIELD_FLAG(UNIX_READ_OWNER);
	BIND_BITFIELD_FLAG(UNIX_WRITE_OWNER);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_OWNER);
	BIND_BITFIELD_FLAG(UNIX_READ_GROUP);
	BIND_BITFIELD_FLAG(UNIX_WRITE_GROUP);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_GROUP);
	BIND_BITFIELD_FLAG(UNIX_READ_OTHER);
	BIND_BITFIELD_FLAG(UNIX_WRITE_OTHER);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_OTHER);
	BIND_BITFIELD_FLAG(UNIX_SET_USER_ID);
	BIND_BITFIELD_FLAG(UNIX_SET_GROUP_ID);
	BIND_BITFIELD_FLAG(UNIX_RESTRICTED_DELETE);

	_bind_compatibility_methods();
}

void FileAccess::_bind_compatibility_methods() {
	const StringName self = get_class_static();
	// Static compatibility forms go through the same filing as instance ones.
	MethodBind *open_encrypted_compat = create_static_method_bind(&FileAccess::_open_encrypted_compat);
	open_encrypted_compat->set_instance_class(self);
	ClassDB::bind_methodfi(open_encrypted_compat, true, "open_encrypted", nullptr, 0);

	ClassDB::bind_compatibility_method("store_8", &FileAccess::_store_8_compat);
	ClassDB::bind_compatibility_method("store_16", &FileAccess::_store_16_compat);
	ClassDB::bind_compatibility_method("store_32", &FileAccess::_store_32_compat);
	ClassDB::bind_compatibility_method("store_64", &FileAccess::_store_64_compat);
	ClassDB::bind_compatibility_method("store_half", &FileAccess::_store_half_compat);
	ClassDB::bind_compatibility_method("store_float", &FileAccess::_store_float_compat);
	ClassDB::bind_compatibility_method("store_double", &FileAccess::_store_double_compat);
	ClassDB::bind_compatibility_method("store_real", &FileAccess::_store_real_compat);
	ClassDB::bind_compatibility_method("store_buffer", &FileAccess::_store_buffer_compat);
	ClassDB::bind_compatibility_method("store_line", &FileAccess::_store_line_compat);
	ClassDB::bind_compatibility_method("store_csv_line", &FileAccess::_store_csv_line_compat, String(","));
	ClassDB::bind_compatibility_method("store_string", &FileAccess::_store_string_compat);
	ClassDB::bind_compatibility_method("store_pascal_string", &FileAccess::_store_pascal_string_compat);
}
