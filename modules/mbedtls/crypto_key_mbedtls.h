#pragma once

// Keys over Mbed TLS.

#include "core/crypto/crypto_key.h"

#include <mbedtls/pk.h>

/// The Mbed TLS back end of `CryptoKey`: one private key (with its public
/// half) or a public key alone, read from PEM or DER and written as PEM.
/// Scripts see it as `CryptoKey`; engine code reaches it with
/// `Object::cast_to<CryptoKeyMbedTLS>`.
class CryptoKeyMbedTLS : public CryptoKey {
	friend class CryptoMbedTLS;

	/// The library key; empty until a key is loaded or generated.
	mbedtls_pk_context pkey;
	/// True while only a public key is held (also for an empty key).
	bool public_only = true;

	/// Parses a private key from `p_length` bytes (PEM text includes its
	/// terminating zero) into `r_pkey`. 0 or a negative library code.
	static int _parse_key(mbedtls_pk_context *r_pkey, const uint8_t *p_buffer, int p_length);
	/// Parses PEM or DER bytes and, on success, replaces `pkey` and sets
	/// `public_only`; on failure reports, answers `FAILED` and changes nothing.
	Error _load_bytes(const uint8_t *p_bytes, int p_length, bool p_public_only);

public:
	/// Number of TLS contexts using this key; a used key refuses file loads.
	int locks = 0;

	/// The creation function installed as `CryptoKey::creator`.
	static CryptoKey *create(bool p_notify_postinitialize = true);

	/// Class token of the back end, so that `cast_to` can tell it apart.
	static void *get_class_ptr_static() {
		static int token;
		return &token;
	}
	bool is_class_ptr(void *p_ptr) const override { return p_ptr == get_class_ptr_static() || CryptoKey::is_class_ptr(p_ptr); }

	Error load(const String &p_path, bool p_public_only = false) override;
	Error save(const String &p_path, bool p_public_only = false) override;
	String save_to_string(bool p_public_only = false) override;
	Error load_from_string(const String &p_string_key, bool p_public_only = false) override;
	bool is_public_only() const override { return public_only; }

	/// The library key, for the crypto service and TLS contexts.
	mbedtls_pk_context *get_context() { return &pkey; }

	CryptoKeyMbedTLS() { mbedtls_pk_init(&pkey); }
	~CryptoKeyMbedTLS() override { mbedtls_pk_free(&pkey); }
};
