#pragma once

// The script-facing crypto service. The core declares it and implements the
// HMAC digest and the constant-time comparison; the crypto back end (the
// Mbed TLS module) supplies the rest at start-up.

#include "core/crypto/crypto_key.h"
#include "core/crypto/hashing_context.h"
#include "core/crypto/x509_certificate.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/variant/packed_arrays.h"

/// Random bytes, RSA keys, self-signed certificates, signing, verification,
/// public-key encryption and decryption, HMAC digests, constant-time
/// comparison. Abstract: instances come from the back end's creation function.
class Crypto : public RefCounted {
	ORMCLASS(Crypto, RefCounted);

protected:
	static void _bind_methods();

public:
	/// The back end's creation function, or null without a back end.
	/// Written at module start-up and cleared at shut-down (main thread).
	static Crypto *(*creator)(bool p_notify_postinitialize);
	/// The back end's loader of the default trusted certificates (argument:
	/// an override path, empty for the system or built-in bundle), or null.
	static void (*default_certificates_loader)(const String &p_path);

	/// A new service object from the back end, or null after a report
	/// without one. Also the class database's creation function for `Crypto`.
	static Crypto *create(bool p_notify_postinitialize = true);
	/// Hands `p_path` to the back end's default-certificate loader; nothing
	/// without a back end.
	static void load_default_certificates(const String &p_path);

	/// `p_bytes` cryptographically strong random bytes.
	virtual PackedByteArray generate_random_bytes(int p_bytes) = 0;
	/// A new RSA key with a modulus of `p_bits` bits, or null.
	virtual Ref<CryptoKey> generate_rsa(int p_bits) = 0;
	/// A self-signed certificate of `p_key`; the dates are 14-digit UTC
	/// texts, YYYYMMDDhhmmss. Null on failure.
	virtual Ref<X509Certificate> generate_self_signed_certificate(Ref<CryptoKey> p_key, const String &p_issuer_name = "CN=myserver,O=myorganisation,C=IT",
			const String &p_not_before = "20140101000000", const String &p_not_after = "20340101000000") = 0;
	/// Signs a digest (not hashed again); empty on failure.
	virtual PackedByteArray sign(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, Ref<CryptoKey> p_key) = 0;
	/// True when `p_signature` is a valid signature of the digest.
	virtual bool verify(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, const PackedByteArray &p_signature, Ref<CryptoKey> p_key) = 0;
	/// Public-key encryption; empty on failure.
	virtual PackedByteArray encrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_plaintext) = 0;
	/// Private-key decryption; empty on failure.
	virtual PackedByteArray decrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_ciphertext) = 0;

	/// HMAC of `p_msg` under `p_key` in one call (empty key or message
	/// included); empty after a report on failure or without a back end.
	PackedByteArray hmac_digest(HashingContext::HashType p_hash_type, const PackedByteArray &p_key, const PackedByteArray &p_msg);
	/// True when both arrays hold the same bytes. Equal sizes are compared
	/// in full without an early exit, so the time does not reveal where
	/// they differ; different sizes answer false at once.
	bool constant_time_compare(const PackedByteArray &p_trusted, const PackedByteArray &p_received);

	Crypto() = default;
	~Crypto() override = default;
};
