#pragma once

// The resource formats of keys and certificates: ".crt" certificate chains,
// ".key" private keys and ".pub" public keys (extensions compared in lower
// case). The files themselves are parsed and written by the key and
// certificate objects of the crypto back end.

#include "core/crypto/crypto_key.h"
#include "core/crypto/x509_certificate.h"
#include "core/io/resource_format_loader.h"
#include "core/io/resource_saver.h"

/// Loads ".crt", ".key" and ".pub" files as `X509Certificate` / `CryptoKey`
/// resources. Stateless; safe from any thread the loader front end uses.
class ResourceFormatLoaderCrypto : public ResourceFormatLoader {
	ORMCLASS(ResourceFormatLoaderCrypto, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	/// The key or certificate at `p_path`. Null when the extension is not
	/// one of the three (`ERR_FILE_UNRECOGNIZED`), without a crypto back end
	/// (`ERR_UNAVAILABLE`), or when the object's own load fails (that load's
	/// error, after its report): a missing or unparsable file is a failed
	/// load, never an empty key. Only `p_path` and `r_error` are used.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	/// Appends "crt", "key", "pub", in that order.
	void get_recognized_extensions(List<String> *r_extensions) const override;
	/// True exactly for "X509Certificate" and "CryptoKey".
	bool handles_type(const String &p_type) const override;
	/// "X509Certificate" for ".crt", "CryptoKey" for ".key" and ".pub", else "".
	String get_resource_type(const String &p_path) const override;
};

/// Saves `X509Certificate` and `CryptoKey` resources. Stateless.
class ResourceFormatSaverCrypto : public ResourceFormatSaver {
	ORMCLASS(ResourceFormatSaverCrypto, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	/// Saves a certificate, or a key (its public part only when the path
	/// ends in ".pub"). `ERR_INVALID_PARAMETER` for anything else; the
	/// object's save error after a report. `p_flags` is ignored.
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	/// True for an `X509Certificate` or a `CryptoKey`; false otherwise and for null.
	bool recognize(const Ref<Resource> &p_resource) const override;
	/// "crt" for a certificate; "key" then "pub" for a private key; only
	/// "pub" for a public-only key; nothing otherwise.
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *r_extensions) const override;
};
