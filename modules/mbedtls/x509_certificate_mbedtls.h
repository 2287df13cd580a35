#pragma once

// Certificate chains over Mbed TLS.

#include "core/crypto/x509_certificate.h"

#include <mbedtls/x509_crt.h>

/// The Mbed TLS back end of `X509Certificate`: a chain that every
/// successful load appends to, written back as PEM blocks in chain order.
/// Scripts see it as `X509Certificate`; engine code reaches it with
/// `Object::cast_to<X509CertificateMbedTLS>`.
class X509CertificateMbedTLS : public X509Certificate {
	/// The library chain; empty until certificates are parsed.
	mbedtls_x509_crt cert;

	/// Parses into the chain; the shared part of the three loads.
	Error _parse(const uint8_t *p_buffer, size_t p_length, const String &p_path);
	/// Appends the PEM text of every certificate to `r_text`; the library
	/// code of the first failure, else 0.
	int _write_pem(String &r_text) const;

public:
	/// Number of TLS contexts using this chain; a used chain refuses loads.
	int locks = 0;

	/// The creation function installed as `X509Certificate::creator`.
	static X509Certificate *create(bool p_notify_postinitialize = true);

	/// Class token of the back end, so that `cast_to` can tell it apart.
	static void *get_class_ptr_static() {
		static int token;
		return &token;
	}
	bool is_class_ptr(void *p_ptr) const override { return p_ptr == get_class_ptr_static() || X509Certificate::is_class_ptr(p_ptr); }

	Error load(const String &p_path) override;
	Error load_from_memory(const uint8_t *p_buffer, int p_length) override;
	Error save(const String &p_path) override;
	String save_to_string() override;
	Error load_from_string(const String &p_string) override;

	/// Number of certificates in the chain.
	int get_certificate_count() const;
	/// The library chain, for TLS contexts.
	mbedtls_x509_crt *get_chain() { return &cert; }

	X509CertificateMbedTLS() { mbedtls_x509_crt_init(&cert); }
	~X509CertificateMbedTLS() override { mbedtls_x509_crt_free(&cert); }
};
