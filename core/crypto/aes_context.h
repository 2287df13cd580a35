#pragma once

// AES (FIPS 197) encryption and decryption in ECB or CBC mode, over data fed
// in whole 16-byte blocks.

#include "core/error/error_list.h"
#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

/// An AES cipher run: `start` with a mode, a 16- or 32-byte key and, for
/// CBC, a 16-byte IV; any number of `update` calls over multiples of 16
/// bytes (no padding is ever added); then `finish`. Successive CBC updates
/// continue one chain. The expanded key is wiped when the object dies.
/// One thread at a time; no locks.
class AESContext : public RefCounted {
	ORMCLASS(AESContext, RefCounted);

public:
	/// Cipher mode and direction. Values are stored by scripts, keep them.
	enum Mode : int32_t {
		MODE_ECB_ENCRYPT = 0,
		MODE_ECB_DECRYPT = 1,
		MODE_CBC_ENCRYPT = 2,
		MODE_CBC_DECRYPT = 3,
		MODE_MAX = 4, ///< Not started.
	};

private:
	/// The Mbed TLS AES key schedule, owned, zero-filled at construction;
	/// holds the expanded key of the last `start`.
	void *ctx = nullptr;
	/// CBC chaining vector (a private copy of the IV, updated by every
	/// `update`); empty in the other modes.
	PackedByteArray iv;
	/// The running mode; `MODE_MAX` when idle.
	Mode mode = MODE_MAX;

protected:
	static void _bind_methods();

public:
	/// Starts a run. `ERR_ALREADY_IN_USE` while one runs, `ERR_INVALID_PARAMETER`
	/// for a bad mode, key length or (CBC) IV length; nothing changes then.
	Error start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv = PackedByteArray());
	/// Transforms whole 16-byte blocks; empty result (with a report) when
	/// not started or the length is not a multiple of 16.
	PackedByteArray update(const PackedByteArray &p_src);
	/// The CBC chaining vector now (a snapshot); empty with a report in ECB
	/// mode or when idle.
	PackedByteArray get_iv_state();
	/// Ends the run (silent when idle). The expanded key stays until the
	/// next `start` or destruction.
	void finish();

	/// The running mode (`MODE_MAX` when idle).
	Mode get_mode() const { return mode; }

	AESContext();
	~AESContext() override;
};

VARIANT_ENUM_CAST(AESContext::Mode);
