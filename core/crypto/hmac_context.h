#pragma once

// The streaming HMAC interface. The core declares it; the crypto back end
// (the Mbed TLS module) supplies the implementation at start-up.

#include "core/crypto/hashing_context.h"
#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/variant/packed_arrays.h"

/// A keyed message authentication code over data fed in pieces: `start`
/// with a hash type and key, any number of `update` calls, then `finish`.
/// Abstract: instances come from the back end's creation function.
/// One thread at a time.
class HMACContext : public RefCounted {
	ORMCLASS(HMACContext, RefCounted);

protected:
	static void _bind_methods();

public:
	/// The back end's creation function (argument: post-initialise the new
	/// object), or null without a back end. Written once at module start-up
	/// and cleared at shut-down, on the main thread.
	static HMACContext *(*creator)(bool p_notify_postinitialize);

	/// A new context from the back end, or null after a report without one.
	/// Also the class database's creation function for `HMACContext`.
	static HMACContext *create(bool p_notify_postinitialize = true);

	/// Begins a code with `p_hash_type` and `p_key`.
	virtual Error start(HashingContext::HashType p_hash_type, const PackedByteArray &p_key) = 0;
	/// Feeds data.
	virtual Error update(const PackedByteArray &p_data) = 0;
	/// Ends the run and returns the code.
	virtual PackedByteArray finish() = 0;

	HMACContext() = default;
	~HMACContext() override = default;
};
