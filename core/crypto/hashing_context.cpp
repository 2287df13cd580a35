#include "core/crypto/hashing_context.h"

#include "core/error/error_macros.h"
#include "core/object/class_db_bind.h"
#include "core/os/memory.h"

#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

#include <new>

namespace {

// Each digest's state lives in one engine-allocated block; these helpers
// hide which Mbed TLS context type it is. The primitives' `_ret` forms are
// used so that a failing primitive is seen.

template <class C>
C *new_state() {
	void *block = Memory::alloc_static(sizeof(C), false);
	return block != nullptr ? ::new (block) C() : nullptr;
}

template <class C>
void free_state(void *p_state, void (*p_free)(C *)) {
	C *state = static_cast<C *>(p_state);
	p_free(state); // wipes the state
	Memory::free_static(state, false);
}

} // namespace

int HashingContext::digest_size(HashType p_type) {
	switch (p_type) {
		case HASH_MD5:
			return 16;
		case HASH_SHA1:
			return 20;
		case HASH_SHA256:
			return 32;
	}
	return 0;
}

void HashingContext::_create_ctx(HashType p_type) {
	hash_type = p_type;
	switch (p_type) {
		case HASH_MD5: {
			mbedtls_md5_context *state = new_state<mbedtls_md5_context>();
			mbedtls_md5_init(state);
			mbedtls_md5_starts_ret(state);
			ctx = state;
		} break;
		case HASH_SHA1: {
			mbedtls_sha1_context *state = new_state<mbedtls_sha1_context>();
			mbedtls_sha1_init(state);
			mbedtls_sha1_starts_ret(state);
			ctx = state;
		} break;
		case HASH_SHA256: {
			mbedtls_sha256_context *state = new_state<mbedtls_sha256_context>();
			mbedtls_sha256_init(state);
			mbedtls_sha256_starts_ret(state, 0);
			ctx = state;
		} break;
		default:
			ctx = nullptr;
	}
}

void HashingContext::_delete_ctx() {
	if (ctx == nullptr) {
		return;
	}
	switch (hash_type) {
		case HASH_MD5:
			free_state<mbedtls_md5_context>(ctx, &mbedtls_md5_free);
			break;
		case HASH_SHA1:
			free_state<mbedtls_sha1_context>(ctx, &mbedtls_sha1_free);
			break;
		case HASH_SHA256:
			free_state<mbedtls_sha256_context>(ctx, &mbedtls_sha256_free);
			break;
	}
	ctx = nullptr;
}

Error HashingContext::start(HashType p_type) {
	ERR_FAIL_COND_V(ctx != nullptr, ERR_ALREADY_IN_USE);
	_create_ctx(p_type);
	ERR_FAIL_NULL_V(ctx, ERR_UNAVAILABLE);
	return OK;
}

Error HashingContext::update(const PackedByteArray &p_chunk) {
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	const size_t len = size_t(p_chunk.size());
	ERR_FAIL_COND_V(len == 0, FAILED);
	const unsigned char *bytes = p_chunk.ptr();
	int ret = 0;
	switch (hash_type) {
		case HASH_MD5:
			ret = mbedtls_md5_update_ret(static_cast<mbedtls_md5_context *>(ctx), bytes, len);
			break;
		case HASH_SHA1:
			ret = mbedtls_sha1_update_ret(static_cast<mbedtls_sha1_context *>(ctx), bytes, len);
			break;
		case HASH_SHA256:
			ret = mbedtls_sha256_update_ret(static_cast<mbedtls_sha256_context *>(ctx), bytes, len);
			break;
	}
	return ret == 0 ? OK : FAILED;
}

PackedByteArray HashingContext::finish() {
	ERR_FAIL_NULL_V(ctx, PackedByteArray());
	PackedByteArray out;
	out.resize(digest_size(hash_type));
	int ret = 0;
	switch (hash_type) {
		case HASH_MD5:
			ret = mbedtls_md5_finish_ret(static_cast<mbedtls_md5_context *>(ctx), out.ptrw());
			break;
		case HASH_SHA1:
			ret = mbedtls_sha1_finish_ret(static_cast<mbedtls_sha1_context *>(ctx), out.ptrw());
			break;
		case HASH_SHA256:
			ret = mbedtls_sha256_finish_ret(static_cast<mbedtls_sha256_context *>(ctx), out.ptrw());
			break;
	}
	// The run ends whatever the outcome, so the object can be started again.
	_delete_ctx();
	const Error err = ret == 0 ? OK : FAILED;
	ERR_FAIL_COND_V(err != OK, PackedByteArray());
	return out;
}

HashingContext::~HashingContext() {
	_delete_ctx();
}

void HashingContext::_bind_methods() {
	ClassDB::bind_method("start", &HashingContext::start);
	ClassDB::bind_method("update", &HashingContext::update);
	ClassDB::bind_method("finish", &HashingContext::finish);

	BIND_ENUM_CONSTANT(HASH_MD5);
	BIND_ENUM_CONSTANT(HASH_SHA1);
	BIND_ENUM_CONSTANT(HASH_SHA256);
}
