#pragma once

// Incremental message digests (MD5, SHA-1, SHA-256) fed chunk by chunk.

#include "core/error/error_list.h"
#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

/// A running digest over data given in pieces: `start` with a type, any
/// number of `update` calls, then `finish` for the digest. `finish` always
/// ends the run (and wipes the state), so the object can be started again.
/// One thread at a time; no locks.
class HashingContext : public RefCounted {
	ORMCLASS(HashingContext, RefCounted);

public:
	/// The digest algorithms. Values are stored by scripts, keep them.
	enum HashType : int32_t {
		HASH_MD5 = 0, ///< MD5, 16-byte digest.
		HASH_SHA1 = 1, ///< SHA-1, 20-byte digest.
		HASH_SHA256 = 2, ///< SHA-256, 32-byte digest.
	};

	/// Digest length in bytes of `p_type`; 0 for a value outside the enumeration.
	static int digest_size(HashType p_type);

private:
	/// The running digest's state (an Mbed TLS MD5, SHA-1 or SHA-256
	/// context from the engine allocator); null while no digest runs.
	void *ctx = nullptr;
	/// The type given to the last `start`.
	HashType hash_type = HASH_MD5;

	void _create_ctx(HashType p_type);
	void _delete_ctx();

protected:
	static void _bind_methods();

public:
	/// Starts a digest of `p_type`. `ERR_ALREADY_IN_USE` while one runs
	/// (it is left untouched); `ERR_UNAVAILABLE` for an unknown type.
	Error start(HashType p_type);
	/// Feeds a chunk. `ERR_UNCONFIGURED` when not started, `FAILED` for an
	/// empty chunk (the digest continues unchanged) or a primitive failure.
	Error update(const PackedByteArray &p_chunk);
	/// Ends the run and returns the digest; empty when not started.
	PackedByteArray finish();

	HashingContext() = default;
	~HashingContext() override;
};

VARIANT_ENUM_CAST(HashingContext::HashType);
