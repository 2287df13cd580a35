#pragma once

// Loading and saving keys and certificates by path: ".crt" certificate
// chains, ".key" private keys, ".pub" public keys (extensions compared in
// lower case).
//
// Plain functions until the resource loader and saver registries exist;
// they then become the bodies of the crypto format loader and saver classes.

#include "core/crypto/crypto_key.h"
#include "core/crypto/x509_certificate.h"
#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"

#include <cstdint>

/// Appends "crt", "key", "pub", in that order.
void crypto_loader_get_recognized_extensions(List<String> *r_extensions);
/// True exactly for "X509Certificate" and "CryptoKey".
bool crypto_loader_handles_type(const String &p_type);
/// "X509Certificate" for ".crt", "CryptoKey" for ".key" and ".pub", else "".
String crypto_loader_get_resource_type(const String &p_path);
/// Loads the key or certificate at `p_path`. Null when the extension is not
/// one of the three (`ERR_FILE_UNRECOGNIZED`), without a crypto back end
/// (`ERR_UNAVAILABLE`), or when the object's own load fails (that load's
/// error, after its report). `r_error` may be null.
Ref<RefCounted> crypto_loader_load(const String &p_path, Error *r_error = nullptr);

/// True for an `X509Certificate` or a `CryptoKey`; false otherwise and for null.
bool crypto_saver_recognize(const Ref<RefCounted> &p_resource);
/// "crt" for a certificate; "key" then "pub" for a private key; only "pub"
/// for a public-only key; nothing otherwise.
void crypto_saver_get_recognized_extensions(const Ref<RefCounted> &p_resource, List<String> *r_extensions);
/// Saves a certificate, or a key (public part only when the path ends in
/// ".pub"). `ERR_INVALID_PARAMETER` for anything else; the object's save
/// error after a report. `p_flags` is ignored.
Error crypto_saver_save(const Ref<RefCounted> &p_resource, const String &p_path, uint32_t p_flags = 0);
