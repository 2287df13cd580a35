#pragma once

// The crypto service over Mbed TLS.

#include "core/crypto/crypto.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md.h>

#include <cstddef>

class X509CertificateMbedTLS;

/// The Mbed TLS back end of `Crypto`. Each object seeds its own CTR-DRBG
/// from the library's entropy sources when created; every draw takes the
/// generator's own lock, so one object may serve several threads. Scripts
/// see it as `Crypto`. Key arguments count only when they are
/// `CryptoKeyMbedTLS` objects.
class CryptoMbedTLS : public Crypto {
	mbedtls_entropy_context entropy;
	mbedtls_ctr_drbg_context ctr_drbg;
	/// True once seeding succeeded; an unseeded generator gives nothing.
	bool seeded = false;

	/// The default trusted CA chain, filled once by `load_default_certificates`
	/// and owned here (deleted at module shut-down).
	static X509CertificateMbedTLS *default_certs;

public:
	/// The creation function installed as `Crypto::creator`.
	static Crypto *create(bool p_notify_postinitialize = true);
	/// Fills the default CA store once: from `p_path` when given, else from
	/// the operating system's bundle. Installed as the default-certificate loader.
	static void load_default_certificates(const String &p_path);
	/// Deletes the default CA store (module shut-down).
	static void free_default_certificates();
	/// The default CA store, or null before it was loaded.
	static X509CertificateMbedTLS *get_default_certificates() { return default_certs; }
	/// The library digest of a hash type and its size in bytes (`r_size`);
	/// `MBEDTLS_MD_NONE` after a report for a value outside the enumeration.
	static mbedtls_md_type_t md_type_from_hashtype(HashingContext::HashType p_type, size_t &r_size);

	PackedByteArray generate_random_bytes(int p_bytes) override;
	Ref<CryptoKey> generate_rsa(int p_bits) override;
	Ref<X509Certificate> generate_self_signed_certificate(Ref<CryptoKey> p_key, const String &p_issuer_name, const String &p_not_before, const String &p_not_after) override;
	PackedByteArray sign(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, Ref<CryptoKey> p_key) override;
	bool verify(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, const PackedByteArray &p_signature, Ref<CryptoKey> p_key) override;
	PackedByteArray encrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_plaintext) override;
	PackedByteArray decrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_ciphertext) override;

	CryptoMbedTLS();
	~CryptoMbedTLS() override;
};
