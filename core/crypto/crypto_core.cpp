#include "core/crypto/crypto_core.h"

#include "core/crypto/entropy_source.h"
#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/vformat.h"

#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>

#include <new>

namespace {

mbedtls_entropy_context *entropy_of(void *p_entropy) {
	return static_cast<mbedtls_entropy_context *>(p_entropy);
}

mbedtls_ctr_drbg_context *drbg_of(void *p_ctx) {
	return static_cast<mbedtls_ctr_drbg_context *>(p_ctx);
}

} // namespace

int CryptoCore::_entropy_poll(void *p_data, unsigned char *r_buffer, size_t p_len, size_t *r_written) {
	*r_written = 0;
	const Error err = get_os_entropy(r_buffer, p_len);
	ERR_FAIL_COND_V(err, MBEDTLS_ERR_ENTROPY_SOURCE_FAILED);
	*r_written = p_len;
	return 0;
}

CryptoCore::Drbg::Drbg() {
	void *entropy_block = Memory::alloc_static(sizeof(mbedtls_entropy_context), false);
	entropy = ::new (entropy_block) mbedtls_entropy_context();
	mbedtls_entropy_init(entropy_of(entropy));
	// The collector starts with the library's platform sources; the engine
	// draws from the OS through its own source only, so a failing OS source
	// fails the seeding instead of going unnoticed.
	entropy_of(entropy)->source_count = 0;
	mbedtls_entropy_add_source(entropy_of(entropy), &CryptoCore::_entropy_poll, nullptr, 256, MBEDTLS_ENTROPY_SOURCE_STRONG);

	void *ctx_block = Memory::alloc_static(sizeof(mbedtls_ctr_drbg_context), false);
	ctx = ::new (ctx_block) mbedtls_ctr_drbg_context();
	mbedtls_ctr_drbg_init(drbg_of(ctx));
}

CryptoCore::Drbg::~Drbg() {
	// The library's free wipes the key state and releases the lock.
	mbedtls_ctr_drbg_free(drbg_of(ctx));
	Memory::free_static(ctx, false);
	mbedtls_entropy_free(entropy_of(entropy));
	Memory::free_static(entropy, false);
}

Error CryptoCore::Drbg::init() {
	const int ret = mbedtls_ctr_drbg_seed(drbg_of(ctx), &mbedtls_entropy_func, entropy, nullptr, 0);
	ERR_FAIL_COND_V_MSG(ret, FAILED, vformat(" failed\n  ! mbedtls_ctr_drbg_seed returned an error %d.", ret));
	seeded = true;
	return OK;
}

Error CryptoCore::Drbg::get_random_bytes(uint8_t *r_buffer, size_t p_bytes) {
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	// An unseeded CTR-DRBG would hand out bytes derived from a zero key:
	// predictable, so nothing is given until `init` succeeded.
	ERR_FAIL_COND_V_MSG(!seeded, ERR_UNCONFIGURED, "The random generator is not seeded. Call 'init' first.");
	const int ret = mbedtls_ctr_drbg_random(drbg_of(ctx), r_buffer, p_bytes);
	ERR_FAIL_COND_V(ret, FAILED);
	return OK;
}

String CryptoCore::base64_to_text(const uint8_t *p_bytes, int p_count) {
	if (p_count < 0) {
		return String();
	}
	const size_t capacity = size_t(p_count) / 3 * 4 + 5;
	CharString text;
	text.resize(int(capacity));
	size_t written = 0;
	const int ret = mbedtls_base64_encode(reinterpret_cast<unsigned char *>(text.ptrw()), capacity, &written, p_bytes, size_t(p_count));
	if (ret != 0) {
		return String();
	}
	text.ptrw()[written] = '\0';
	return String(text.get_data());
}
