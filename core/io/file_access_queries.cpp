// Class-level operations of `FileAccess` that take a path: whole-file reads,
// digests, and the time, size, permission and attribute queries. Packed
// files are answered from the pack registry without touching the disk.

#include "core/io/file_access.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"

#include <mbedtls/md5.h>
#include <mbedtls/sha256.h>

Vector<uint8_t> FileAccess::get_file_as_bytes(const String &p_path, Error *r_error) {
	Ref<FileAccess> f = open(p_path, READ, r_error);
	if (f.is_null()) {
		if (r_error != nullptr) {
			return Vector<uint8_t>();
		}
		ERR_FAIL_V_MSG(Vector<uint8_t>(), vformat("Can't open file from path '%s'.", String(p_path)));
	}
	Vector<uint8_t> data;
	const uint64_t length = f->get_length();
	if (length == 0) {
		return data;
	}
	ERR_FAIL_COND_V(data.resize(int64_t(length)) != OK, Vector<uint8_t>());
	const int64_t read = f->get_buffer(data.ptrw(), length);
	if (read < int64_t(length)) {
		// The file shrank (or a read failed) under us: keep what was read.
		data.resize(read < 0 ? 0 : read);
	}
	return data;
}

String FileAccess::get_file_as_string(const String &p_path, Error *r_error) {
	Error err = OK;
	const Vector<uint8_t> bytes = get_file_as_bytes(p_path, &err);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (err != OK) {
		if (r_error != nullptr) {
			return String();
		}
		ERR_FAIL_V_MSG(String(), vformat("Can't get file as string from path '%s'.", String(p_path)));
	}
	String text;
	text.parse_utf8(reinterpret_cast<const char *>(bytes.ptr()), int(bytes.size()));
	return text;
}

namespace {

String hex_digest(const unsigned char *p_digest, int p_count) {
	static constexpr char DIGITS[] = "0123456789abcdef";
	char text[65];
	for (int i = 0; i < p_count; i++) {
		text[i * 2] = DIGITS[p_digest[i] >> 4];
		text[i * 2 + 1] = DIGITS[p_digest[i] & 0xF];
	}
	text[p_count * 2] = '\0';
	return String(text);
}

/// Feeds the file to `p_update` in blocks of up to 32 KiB, stopping after
/// the first block shorter than 4 KiB. False when the file cannot be opened.
template <class Update>
bool digest_file(const String &p_path, Update p_update) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return false;
	}
	constexpr int64_t CHUNK = 32768;
	Vector<uint8_t> buffer;
	if (buffer.resize(CHUNK) != OK) {
		return false;
	}
	while (true) {
		int64_t read = f->get_buffer(buffer.ptrw(), CHUNK);
		if (read < 0) {
			read = 0;
		}
		if (read > 0) {
			p_update(buffer.ptr(), size_t(read));
		}
		if (read < 4096) {
			break;
		}
	}
	return true;
}

} // namespace

String FileAccess::get_md5(const String &p_file) {
	mbedtls_md5_context context;
	mbedtls_md5_init(&context);
	mbedtls_md5_starts_ret(&context);
	const bool opened = digest_file(p_file, [&](const uint8_t *p_data, size_t p_size) { mbedtls_md5_update_ret(&context, p_data, p_size); });
	unsigned char digest[16];
	mbedtls_md5_finish_ret(&context, digest);
	mbedtls_md5_free(&context);
	return opened ? hex_digest(digest, 16) : String();
}

String FileAccess::get_sha256(const String &p_file) {
	mbedtls_sha256_context context;
	mbedtls_sha256_init(&context);
	mbedtls_sha256_starts_ret(&context, 0);
	const bool opened = digest_file(p_file, [&](const uint8_t *p_data, size_t p_size) { mbedtls_sha256_update_ret(&context, p_data, p_size); });
	unsigned char digest[32];
	mbedtls_sha256_finish_ret(&context, digest);
	mbedtls_sha256_free(&context);
	return opened ? hex_digest(digest, 32) : String();
}

// Path queries -------------------------------------------------------------

namespace {

bool is_in_packs(const String &p_path) {
	const FileAccess::PackHooks &hooks = FileAccess::get_pack_hooks();
	if (hooks.has_path == nullptr) {
		return false;
	}
	return hooks.has_path(p_path) || (hooks.has_directory != nullptr && hooks.has_directory(p_path));
}

} // namespace

template <class R, class Q>
R FileAccess::_query_path(const String &p_path, R p_pack_result, R p_fail, const char *p_fail_text, Q p_query) {
	if (is_in_packs(p_path)) {
		return p_pack_result;
	}
	Ref<FileAccess> fa = create_for_path(p_path);
	if (fa.is_null()) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, String("Condition \"fa.is_null()\" is true. Returning: ") + p_fail_text,
				vformat("Cannot create FileAccess for path '%s'.", p_path));
		return p_fail;
	}
	return p_query(fa.ptr());
}

uint64_t FileAccess::get_modified_time(const String &p_file) {
	return _query_path<uint64_t>(p_file, 0, 0, "0", [&](FileAccess *fa) { return fa->_get_modified_time(p_file); });
}

uint64_t FileAccess::get_access_time(const String &p_file) {
	return _query_path<uint64_t>(p_file, 0, 0, "0", [&](FileAccess *fa) { return fa->_get_access_time(p_file); });
}

int64_t FileAccess::get_size(const String &p_file) {
	int64_t pack_size = -1;
	if (is_in_packs(p_file) && pack_hooks.get_size != nullptr) {
		pack_size = pack_hooks.get_size(p_file);
	}
	return _query_path<int64_t>(p_file, pack_size, -1, "-1", [&](FileAccess *fa) { return fa->_get_size(p_file); });
}

FileAccess::UnixPermissionFlags FileAccess::get_unix_permissions(const String &p_file) {
	return UnixPermissionFlags(_query_path<uint32_t>(p_file, 0, 0, "0", [&](FileAccess *fa) { return fa->_get_unix_permissions(p_file); }));
}

Error FileAccess::set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) {
	return _query_path<Error>(p_file, ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE",
			[&](FileAccess *fa) { return fa->_set_unix_permissions(p_file, uint32_t(p_permissions)); });
}

bool FileAccess::get_hidden_attribute(const String &p_file) {
	return _query_path<bool>(p_file, false, false, "false", [&](FileAccess *fa) { return fa->_get_hidden_attribute(p_file); });
}

Error FileAccess::set_hidden_attribute(const String &p_file, bool p_hidden) {
	return _query_path<Error>(p_file, ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE",
			[&](FileAccess *fa) { return fa->_set_hidden_attribute(p_file, p_hidden); });
}

bool FileAccess::get_read_only_attribute(const String &p_file) {
	return _query_path<bool>(p_file, false, false, "false", [&](FileAccess *fa) { return fa->_get_read_only_attribute(p_file); });
}

Error FileAccess::set_read_only_attribute(const String &p_file, bool p_ro) {
	return _query_path<Error>(p_file, ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE",
			[&](FileAccess *fa) { return fa->_set_read_only_attribute(p_file, p_ro); });
}
