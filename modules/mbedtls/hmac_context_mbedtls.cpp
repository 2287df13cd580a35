#include "modules/mbedtls/hmac_context_mbedtls.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "modules/mbedtls/crypto_mbedtls.h"

#include <mbedtls/md.h>

#include <new>

namespace {

mbedtls_md_context_t *md(void *p_ctx) {
	return static_cast<mbedtls_md_context_t *>(p_ctx);
}

} // namespace

HMACContext *HMACContextMbedTLS::create(bool p_notify_postinitialize) {
	HMACContextMbedTLS *context = ::new ("") HMACContextMbedTLS;
	if (p_notify_postinitialize) {
		context->_postinitialize();
	} else {
		context->_postinitialize_without_notification();
	}
	return context;
}

void HMACContextMbedTLS::_free_ctx() {
	if (ctx != nullptr) {
		mbedtls_md_free(md(ctx));
		Memory::free_static(ctx, false);
		ctx = nullptr;
	}
}

Error HMACContextMbedTLS::start(HashingContext::HashType p_hash_type, const PackedByteArray &p_key) {
	ERR_FAIL_COND_V_MSG(ctx != nullptr, ERR_FILE_ALREADY_IN_USE, "HMACContext already started.");
	// An empty key is valid HMAC input (RFC 2104 pads short keys with
	// zeros; RFC 4231 relies on that), so it is not refused.
	hash_type = p_hash_type;
	size_t size = 0;
	const mbedtls_md_type_t type = CryptoMbedTLS::md_type_from_hashtype(p_hash_type, size);
	hash_len = int(size);
	const bool allowed = type == MBEDTLS_MD_SHA1 || type == MBEDTLS_MD_SHA256;
	ERR_FAIL_COND_V_MSG(!allowed, ERR_INVALID_PARAMETER, "Unsupported hash type.");

	void *block = Memory::alloc_static(sizeof(mbedtls_md_context_t), false);
	ctx = ::new (block) mbedtls_md_context_t();
	mbedtls_md_init(md(ctx));
	mbedtls_md_setup(md(ctx), mbedtls_md_info_from_type(type), 1);
	const int ret = mbedtls_md_hmac_starts(md(ctx), p_key.ptr(), size_t(p_key.size()));
	return ret == 0 ? OK : FAILED;
}

Error HMACContextMbedTLS::update(const PackedByteArray &p_data) {
	ERR_FAIL_NULL_V_MSG(ctx, ERR_INVALID_DATA, "Start must be called before update.");
	if (p_data.is_empty()) {
		// Nothing to feed: the code of the data so far is unchanged, which
		// is what an empty message or an empty piece of one means.
		return OK;
	}
	const int ret = mbedtls_md_hmac_update(md(ctx), p_data.ptr(), size_t(p_data.size()));
	return ret == 0 ? OK : FAILED;
}

PackedByteArray HMACContextMbedTLS::finish() {
	ERR_FAIL_NULL_V_MSG(ctx, PackedByteArray(), "Start must be called before finish.");
	ERR_FAIL_COND_V_MSG(hash_len == 0, PackedByteArray(), "Unsupported hash type.");
	PackedByteArray out;
	out.resize(hash_len);
	const int ret = mbedtls_md_hmac_finish(md(ctx), out.ptrw());
	// The run ends whatever the outcome.
	_free_ctx();
	hash_len = 0;
	ERR_FAIL_COND_V_MSG(ret, PackedByteArray(), "Error received while finishing HMAC");
	return out;
}

HMACContextMbedTLS::~HMACContextMbedTLS() {
	_free_ctx();
}
