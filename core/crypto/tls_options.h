#pragma once

// The settings with which a TLS or DTLS endpoint is set up.

#include "core/crypto/crypto_key.h"
#include "core/crypto/x509_certificate.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"

#include <cstdint>

/// An immutable bundle of TLS endpoint settings: client (optionally with a
/// trusted chain and an expected common name), unsafe client (no
/// verification) or server (own certificate and private key). Made only by
/// the three static constructors and never changed afterwards, so it may be
/// shared between threads.
class TLSOptions : public RefCounted {
	ORMCLASS(TLSOptions, RefCounted);

	/// 0 client, 1 unsafe client, 2 server.
	int32_t mode = 0;
	/// For a client, the common name expected in place of the host name.
	String common_name_override;
	/// For a client, the chain to trust; null for the default store.
	Ref<X509Certificate> trusted_ca_chain;
	/// For a server, its certificate chain.
	Ref<X509Certificate> own_certificate;
	/// For a server, its private key.
	Ref<CryptoKey> private_key;

protected:
	static void _bind_methods();

public:
	/// Client options: verify the server against `p_trusted_chain` (null:
	/// the default store) and `p_common_name_override` (empty: the host name).
	static Ref<TLSOptions> client(Ref<X509Certificate> p_trusted_chain = Ref<X509Certificate>(), const String &p_common_name_override = String());
	/// Client options that skip verification.
	static Ref<TLSOptions> client_unsafe(Ref<X509Certificate> p_trusted_chain = Ref<X509Certificate>());
	/// Server options with the key and certificate chain (null accepted).
	static Ref<TLSOptions> server(Ref<CryptoKey> p_own_key, Ref<X509Certificate> p_own_certificate);

	bool is_server() const { return mode == 2; }
	bool is_unsafe_client() const { return mode == 1; }
	String get_common_name_override() const { return common_name_override; }
	Ref<X509Certificate> get_trusted_ca_chain() const { return trusted_ca_chain; }
	Ref<X509Certificate> get_own_certificate() const { return own_certificate; }
	Ref<CryptoKey> get_private_key() const { return private_key; }
};
