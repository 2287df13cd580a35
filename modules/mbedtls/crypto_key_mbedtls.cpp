#include "modules/mbedtls/crypto_key_mbedtls.h"

#include "core/io/file_access.h"
#include "core/error/error_macros.h"
#include "core/os/memory.h"

#include <mbedtls/platform_util.h>

#include <cstring>
#include <new>

namespace {

/// Keys are written through one buffer of this size.
constexpr size_t KEY_TEXT_CAPACITY = 16000;

/// A zeroed buffer that wipes itself on every way out (it may hold key text).
struct WipedBuffer {
	unsigned char bytes[KEY_TEXT_CAPACITY];
	WipedBuffer() { std::memset(bytes, 0, sizeof(bytes)); }
	~WipedBuffer() { mbedtls_platform_zeroize(bytes, sizeof(bytes)); }
};

} // namespace

CryptoKey *CryptoKeyMbedTLS::create(bool p_notify_postinitialize) {
	CryptoKeyMbedTLS *key = ::new ("") CryptoKeyMbedTLS;
	if (p_notify_postinitialize) {
		key->_postinitialize();
	} else {
		key->_postinitialize_without_notification();
	}
	return key;
}

int CryptoKeyMbedTLS::_parse_key(mbedtls_pk_context *r_pkey, const uint8_t *p_buffer, int p_length) {
	// This library version parses keys without a random generator.
	return mbedtls_pk_parse_key(r_pkey, p_buffer, size_t(p_length), nullptr, 0);
}

Error CryptoKeyMbedTLS::_load_bytes(const uint8_t *p_bytes, int p_length, bool p_public_only) {
	// Parsed into a fresh context and swapped in on success: a reload
	// replaces the key, and a failed load keeps the key held before.
	mbedtls_pk_context parsed;
	mbedtls_pk_init(&parsed);
	int ret;
	if (p_public_only) {
		ret = mbedtls_pk_parse_public_key(&parsed, p_bytes, size_t(p_length));
	} else {
		ret = _parse_key(&parsed, p_bytes, p_length);
	}
	if (ret != 0) {
		mbedtls_pk_free(&parsed);
	}
	ERR_FAIL_COND_V_MSG(ret, FAILED, "Error parsing key '" + String::num_int64(ret) + "'.");
	mbedtls_pk_free(&pkey);
	pkey = parsed; // the context is a plain handle; `parsed` is not freed again
	public_only = p_public_only;
	return OK;
}

Error CryptoKeyMbedTLS::load(const String &p_path, bool p_public_only) {
	ERR_FAIL_COND_V_MSG(locks, ERR_ALREADY_IN_USE, "Key is in use");
	Error read = OK;
	PackedByteArray out = FileAccess::get_file_as_bytes(p_path, &read);
	ERR_FAIL_COND_V_MSG(read != OK, ERR_INVALID_PARAMETER, "Cannot open CryptoKeyMbedTLS file '" + p_path + "'.");
	// PEM is recognised by its terminating zero, which files do not carry.
	out.push_back(0);
	const Error err = _load_bytes(out.ptr(), int(out.size()), p_public_only);
	mbedtls_platform_zeroize(out.ptrw(), size_t(out.size()));
	return err;
}

Error CryptoKeyMbedTLS::load_from_string(const String &p_string_key, bool p_public_only) {
	// Changing a key under running TLS sessions would pull it from beneath them.
	ERR_FAIL_COND_V_MSG(locks, ERR_ALREADY_IN_USE, "Key is in use");
	CharString text = p_string_key.utf8();
	// The length counts the terminating zero (PEM needs it).
	const Error err = _load_bytes(reinterpret_cast<const uint8_t *>(text.get_data()), int(text.length()) + 1, p_public_only);
	if (text.size() > 0) {
		mbedtls_platform_zeroize(text.ptrw(), size_t(text.size()));
	}
	return err;
}

Error CryptoKeyMbedTLS::save(const String &p_path, bool p_public_only) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "Cannot save CryptoKeyMbedTLS file '" + p_path + "'.");
	bool stored = true;
	WipedBuffer buffer;
	int ret;
	if (p_public_only) {
		ret = mbedtls_pk_write_pubkey_pem(&pkey, buffer.bytes, sizeof(buffer.bytes));
	} else {
		ret = mbedtls_pk_write_key_pem(&pkey, buffer.bytes, sizeof(buffer.bytes));
	}
	if (ret != 0) {
		ERR_FAIL_V_MSG(FAILED, "Error writing key '" + String::num_int64(ret) + "'.");
	}
	stored = file->store_buffer(buffer.bytes, std::strlen(reinterpret_cast<const char *>(buffer.bytes))) && stored;
	// A write that did not reach the disk is not a saved key.
	file->flush();
	stored = stored && file->get_error() == OK;
	file->close();
	return stored ? OK : ERR_FILE_CANT_WRITE;
}

String CryptoKeyMbedTLS::save_to_string(bool p_public_only) {
	WipedBuffer buffer;
	int ret;
	if (p_public_only) {
		ret = mbedtls_pk_write_pubkey_pem(&pkey, buffer.bytes, sizeof(buffer.bytes));
	} else {
		ret = mbedtls_pk_write_key_pem(&pkey, buffer.bytes, sizeof(buffer.bytes));
	}
	if (ret != 0) {
		ERR_FAIL_V_MSG("", "Error saving key '" + String::num_int64(ret) + "'.");
	}
	return String::utf8(reinterpret_cast<const char *>(buffer.bytes));
}
