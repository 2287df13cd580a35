#pragma once

// The streaming HMAC over Mbed TLS.

#include "core/crypto/hmac_context.h"

#include <cstdint>

/// The Mbed TLS back end of `HMACContext`, for SHA-1 and SHA-256. Scripts
/// see it as `HMACContext`. One caller at a time.
class HMACContextMbedTLS : public HMACContext {
	/// The type given to the last `start`.
	HashingContext::HashType hash_type = HashingContext::HASH_SHA256;
	/// Length of the code `finish` returns; 0 when no code is running.
	int hash_len = 0;
	/// The library's message-digest context (engine allocator); non-null
	/// from a start whose checks passed until `finish`.
	void *ctx = nullptr;

	void _free_ctx();

public:
	/// The creation function installed as `HMACContext::creator`.
	static HMACContext *create(bool p_notify_postinitialize = true);

	/// Begins a code. Any key length is accepted, the empty key included
	/// (RFC 2104 pads it like any short key). `ERR_FILE_ALREADY_IN_USE`
	/// while a code runs; `ERR_INVALID_PARAMETER` for a hash other than
	/// SHA-1 or SHA-256.
	Error start(HashingContext::HashType p_hash_type, const PackedByteArray &p_key) override;
	/// Feeds data; an empty chunk feeds nothing and succeeds.
	/// `ERR_INVALID_DATA` when not started.
	Error update(const PackedByteArray &p_data) override;
	/// Ends the run and returns the code (20 or 32 bytes); empty when not started.
	PackedByteArray finish() override;

	HMACContextMbedTLS() = default;
	~HMACContextMbedTLS() override;
};
