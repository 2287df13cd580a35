#include "core/crypto/aes_context.h"

#include "core/error/error_macros.h"
#include "core/object/class_db_bind.h"
#include "core/os/memory.h"

#include <mbedtls/aes.h>

#include <new>

namespace {

mbedtls_aes_context *aes(void *p_ctx) {
	return static_cast<mbedtls_aes_context *>(p_ctx);
}

constexpr int BLOCK = 16;

} // namespace

AESContext::AESContext() {
	void *block = Memory::alloc_static(sizeof(mbedtls_aes_context), false);
	ctx = ::new (block) mbedtls_aes_context();
	mbedtls_aes_init(aes(ctx));
}

AESContext::~AESContext() {
	iv.clear();
	// The library's free zero-fills the whole context, so no expanded key
	// survives in freed memory.
	mbedtls_aes_free(aes(ctx));
	Memory::free_static(ctx, false);
	ctx = nullptr;
}

Error AESContext::start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv) {
	ERR_FAIL_COND_V_MSG(mode != MODE_MAX, ERR_ALREADY_IN_USE, "AESContext already started. Call 'finish' before starting a new one.");
	ERR_FAIL_COND_V_MSG(p_mode < 0 || p_mode >= MODE_MAX, ERR_INVALID_PARAMETER, "Invalid mode requested.");
	// Sizes above what the count can hold are refused like any other length.
	const int64_t key_bits = int64_t(p_key.size()) * 8;
	ERR_FAIL_COND_V_MSG(key_bits != 128 && key_bits != 256, ERR_INVALID_PARAMETER, "AES key must be either 16 or 32 bytes");
	if (p_mode == MODE_CBC_ENCRYPT || p_mode == MODE_CBC_DECRYPT) {
		ERR_FAIL_COND_V_MSG(p_iv.size() != 16, ERR_INVALID_PARAMETER, "The initialization vector (IV) must be exactly 16 bytes.");
		iv.resize(0);
		iv.append_array(p_iv);
	}
	// Both key sizes are valid for the library, so its result needs no check.
	if (p_mode == MODE_ECB_ENCRYPT || p_mode == MODE_CBC_ENCRYPT) {
		mbedtls_aes_setkey_enc(aes(ctx), p_key.ptr(), (unsigned int)key_bits);
	} else {
		mbedtls_aes_setkey_dec(aes(ctx), p_key.ptr(), (unsigned int)key_bits);
	}
	mode = p_mode;
	return OK;
}

PackedByteArray AESContext::update(const PackedByteArray &p_src) {
	ERR_FAIL_COND_V_MSG(mode < 0 || mode >= MODE_MAX, PackedByteArray(), "AESContext not started. Call 'start' before calling 'update'.");
	const int64_t len = p_src.size();
	ERR_FAIL_COND_V_MSG(len % 16, PackedByteArray(), "The number of bytes to be encrypted must be multiple of 16. Add padding if needed");
	PackedByteArray out;
	if (len == 0) {
		return out;
	}
	out.resize(len);
	const uint8_t *src = p_src.ptr();
	uint8_t *dst = out.ptrw();
	Error err = OK;
	switch (mode) {
		case MODE_ECB_ENCRYPT:
		case MODE_ECB_DECRYPT: {
			const int direction = mode == MODE_ECB_ENCRYPT ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
			for (int64_t i = 0; i < len; i += BLOCK) {
				err = mbedtls_aes_crypt_ecb(aes(ctx), direction, src + i, dst + i) == 0 ? OK : FAILED;
				ERR_FAIL_COND_V(err != OK, PackedByteArray());
			}
		} break;
		case MODE_CBC_ENCRYPT:
		case MODE_CBC_DECRYPT: {
			const int direction = mode == MODE_CBC_ENCRYPT ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
			// The library leaves the last ciphertext block in `iv`, so the
			// next update continues the same chain.
			err = mbedtls_aes_crypt_cbc(aes(ctx), direction, size_t(len), iv.ptrw(), src, dst) == 0 ? OK : FAILED;
			ERR_FAIL_COND_V(err != OK, PackedByteArray());
		} break;
		default:
			ERR_FAIL_V_MSG(PackedByteArray(), "Bug!");
	}
	return out;
}

PackedByteArray AESContext::get_iv_state() {
	ERR_FAIL_COND_V_MSG(mode != MODE_CBC_ENCRYPT && mode != MODE_CBC_DECRYPT, PackedByteArray(), "Calling 'get_iv_state' only makes sense when the context is started in CBC mode.");
	PackedByteArray snapshot;
	snapshot.append_array(iv);
	return snapshot;
}

void AESContext::finish() {
	mode = MODE_MAX;
	iv.clear();
}

void AESContext::_bind_methods() {
	ClassDB::bind_method("start", &AESContext::start, PackedByteArray());
	ClassDB::bind_method("update", &AESContext::update);
	ClassDB::bind_method("get_iv_state", &AESContext::get_iv_state);
	ClassDB::bind_method("finish", &AESContext::finish);

	BIND_ENUM_CONSTANT(MODE_ECB_ENCRYPT);
	BIND_ENUM_CONSTANT(MODE_ECB_DECRYPT);
	BIND_ENUM_CONSTANT(MODE_CBC_ENCRYPT);
	BIND_ENUM_CONSTANT(MODE_CBC_DECRYPT);
	BIND_ENUM_CONSTANT(MODE_MAX);
}
