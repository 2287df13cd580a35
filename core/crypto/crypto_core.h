#pragma once

// Low-level crypto helpers of the core: the cryptographic random generator
// and Base64 text.

#include "core/error/error_list.h"
#include "core/string/ustring.h"

#include <cstddef>
#include <cstdint>

/// Namespace-like holder of the core's crypto helpers.
class CryptoCore {
public:
	/// A CTR-DRBG (NIST SP 800-90A, with AES) seeded from the OS entropy.
	/// Each user owns its own generator. Generation takes the library's
	/// own lock, so a seeded generator may be shared between threads;
	/// `init` must finish before it is shared.
	class Drbg {
		/// The Mbed TLS entropy collector (engine allocator); its only
		/// source is `_entropy_poll`, a strong source with a threshold of 256 bytes.
		void *entropy = nullptr;
		/// The Mbed TLS CTR-DRBG state (engine allocator).
		void *ctx = nullptr;
		/// True once `init` succeeded: an unseeded generator gives nothing.
		bool seeded = false;

	public:
		Drbg();
		~Drbg();
		Drbg(const Drbg &) = delete;
		Drbg &operator=(const Drbg &) = delete;

		/// Seeds the generator from the OS entropy. `OK` or `FAILED`.
		Error init();
		/// Writes `p_bytes` random bytes (at most 1024 per call).
		/// `ERR_UNCONFIGURED` until `init` succeeded, `FAILED` when the
		/// library refuses (the buffer's contents are then unspecified).
		Error get_random_bytes(uint8_t *r_buffer, size_t p_bytes);
	};

	/// The entropy callback in the form Mbed TLS's collector calls: fills
	/// the whole output (0, `*r_written` = length) or fails (-0x003C,
	/// `*r_written` = 0).
	static int _entropy_poll(void *p_data, unsigned char *r_buffer, size_t p_len, size_t *r_written);

	/// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) of `p_count`
	/// bytes as text; empty when the encoder fails.
	static String base64_to_text(const uint8_t *p_bytes, int p_count);
};
