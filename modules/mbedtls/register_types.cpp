#include "modules/mbedtls/register_types.h"

#include "core/error/error_macros.h"
#include "modules/mbedtls/crypto_key_mbedtls.h"
#include "modules/mbedtls/crypto_mbedtls.h"
#include "modules/mbedtls/hmac_context_mbedtls.h"
#include "modules/mbedtls/x509_certificate_mbedtls.h"

#include <psa/crypto.h>

namespace {

bool initialized = false;

} // namespace

void initialize_mbedtls_module() {
	if (initialized) {
		return;
	}
	const psa_status_t status = psa_crypto_init();
	ERR_FAIL_COND_MSG(status != PSA_SUCCESS, "Failed to initialize psa crypto. The mbedTLS modules will not work.");
	initialized = true;

	Crypto::creator = &CryptoMbedTLS::create;
	Crypto::default_certificates_loader = &CryptoMbedTLS::load_default_certificates;
	X509Certificate::creator = &X509CertificateMbedTLS::create;
	CryptoKey::creator = &CryptoKeyMbedTLS::create;
	HMACContext::creator = &HMACContextMbedTLS::create;
}

void uninitialize_mbedtls_module() {
	if (!initialized) {
		return;
	}
	mbedtls_psa_crypto_free();
	Crypto::creator = nullptr;
	Crypto::default_certificates_loader = nullptr;
	CryptoMbedTLS::free_default_certificates();
	X509Certificate::creator = nullptr;
	CryptoKey::creator = nullptr;
	HMACContext::creator = nullptr;
	initialized = false;
}
