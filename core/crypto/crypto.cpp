#include "core/crypto/crypto.h"

#include "core/crypto/hmac_context.h"
#include "core/crypto/tls_options.h"
#include "core/error/error_macros.h"
#include "core/object/class_db_bind.h"
#include "core/os/memory.h"

// Creation slots: empty until the crypto back end installs its functions.
HMACContext *(*HMACContext::creator)(bool) = nullptr;
Crypto *(*Crypto::creator)(bool) = nullptr;
void (*Crypto::default_certificates_loader)(const String &) = nullptr;
CryptoKey *(*CryptoKey::creator)(bool) = nullptr;
X509Certificate *(*X509Certificate::creator)(bool) = nullptr;

// HMACContext -----------------------------------------------------------------

HMACContext *HMACContext::create(bool p_notify_postinitialize) {
	if (creator != nullptr) {
		return creator(p_notify_postinitialize);
	}
	ERR_FAIL_V_MSG(nullptr, "HMACContext is not available when the mbedtls module is disabled.");
}

void HMACContext::_bind_methods() {
	ClassDB::bind_method("start", &HMACContext::start);
	ClassDB::bind_method("update", &HMACContext::update);
	ClassDB::bind_method("finish", &HMACContext::finish);
}

// Crypto ----------------------------------------------------------------------

Crypto *Crypto::create(bool p_notify_postinitialize) {
	if (creator != nullptr) {
		return creator(p_notify_postinitialize);
	}
	ERR_FAIL_V_MSG(nullptr, "Crypto is not available when the mbedtls module is disabled.");
}

void Crypto::load_default_certificates(const String &p_path) {
	if (default_certificates_loader != nullptr) {
		default_certificates_loader(p_path);
	}
}

PackedByteArray Crypto::hmac_digest(HashingContext::HashType p_hash_type, const PackedByteArray &p_key, const PackedByteArray &p_msg) {
	Ref<HMACContext> ctx = Ref<HMACContext>(HMACContext::create(true));
	ERR_FAIL_COND_V_MSG(ctx.is_null(), PackedByteArray(), "HMAC is not available without mbedtls module.");
	// An empty key or message is valid input (RFC 2104 defines the code for
	// both); an empty message simply feeds nothing.
	Error err = ctx->start(p_hash_type, p_key);
	ERR_FAIL_COND_V(err != OK, PackedByteArray());
	if (!p_msg.is_empty()) {
		err = ctx->update(p_msg);
		ERR_FAIL_COND_V(err != OK, PackedByteArray());
	}
	return ctx->finish();
}

bool Crypto::constant_time_compare(const PackedByteArray &p_trusted, const PackedByteArray &p_received) {
	const int64_t size = p_trusted.size();
	if (size != p_received.size()) {
		return false;
	}
	const uint8_t *trusted = p_trusted.ptr();
	const uint8_t *received = p_received.ptr();
	// Every byte is looked at whatever came before; `volatile` keeps the
	// compiler from turning the loop into an early-exit comparison.
	volatile uint8_t difference = 0;
	for (int64_t i = 0; i < size; i++) {
		difference = difference | uint8_t(trusted[i] ^ received[i]);
	}
	return difference == 0;
}

void Crypto::_bind_methods() {
	ClassDB::bind_method("generate_random_bytes", &Crypto::generate_random_bytes);
	ClassDB::bind_method("generate_rsa", &Crypto::generate_rsa);
	ClassDB::bind_method("generate_self_signed_certificate", &Crypto::generate_self_signed_certificate,
			String("CN=myserver,O=myorganisation,C=IT"), String("20140101000000"), String("20340101000000"));
	ClassDB::bind_method("sign", &Crypto::sign);
	ClassDB::bind_method("verify", &Crypto::verify);
	ClassDB::bind_method("encrypt", &Crypto::encrypt);
	ClassDB::bind_method("decrypt", &Crypto::decrypt);
	ClassDB::bind_method("hmac_digest", &Crypto::hmac_digest);
	ClassDB::bind_method("constant_time_compare", &Crypto::constant_time_compare);
}

// CryptoKey -------------------------------------------------------------------

CryptoKey *CryptoKey::create(bool p_notify_postinitialize) {
	return creator != nullptr ? creator(p_notify_postinitialize) : nullptr;
}

void CryptoKey::_bind_methods() {
	ClassDB::bind_method("save", &CryptoKey::save, false);
	ClassDB::bind_method("load", &CryptoKey::load, false);
	ClassDB::bind_method("is_public_only", &CryptoKey::is_public_only);
	ClassDB::bind_method("save_to_string", &CryptoKey::save_to_string, false);
	ClassDB::bind_method("load_from_string", &CryptoKey::load_from_string, false);
}

// X509Certificate -------------------------------------------------------------

X509Certificate *X509Certificate::create(bool p_notify_postinitialize) {
	return creator != nullptr ? creator(p_notify_postinitialize) : nullptr;
}

void X509Certificate::_bind_methods() {
	ClassDB::bind_method("save", &X509Certificate::save);
	ClassDB::bind_method("load", &X509Certificate::load);
	ClassDB::bind_method("save_to_string", &X509Certificate::save_to_string);
	ClassDB::bind_method("load_from_string", &X509Certificate::load_from_string);
}

// TLSOptions ------------------------------------------------------------------

Ref<TLSOptions> TLSOptions::client(Ref<X509Certificate> p_trusted_chain, const String &p_common_name_override) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->mode = 0;
	options->trusted_ca_chain = p_trusted_chain;
	options->common_name_override = p_common_name_override;
	return options;
}

Ref<TLSOptions> TLSOptions::client_unsafe(Ref<X509Certificate> p_trusted_chain) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->mode = 1;
	options->trusted_ca_chain = p_trusted_chain;
	return options;
}

Ref<TLSOptions> TLSOptions::server(Ref<CryptoKey> p_own_key, Ref<X509Certificate> p_own_certificate) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->mode = 2;
	options->private_key = p_own_key;
	options->own_certificate = p_own_certificate;
	return options;
}

void TLSOptions::_bind_methods() {
	ClassDB::bind_static_method(get_class_static(), "client", &TLSOptions::client, Variant(), String());
	ClassDB::bind_static_method(get_class_static(), "client_unsafe", &TLSOptions::client_unsafe, Variant());
	ClassDB::bind_static_method(get_class_static(), "server", &TLSOptions::server);

	ClassDB::bind_method("is_server", &TLSOptions::is_server);
	ClassDB::bind_method("is_unsafe_client", &TLSOptions::is_unsafe_client);
	ClassDB::bind_method("get_common_name_override", &TLSOptions::get_common_name_override);
	ClassDB::bind_method("get_trusted_ca_chain", &TLSOptions::get_trusted_ca_chain);
	ClassDB::bind_method("get_private_key", &TLSOptions::get_private_key);
	ClassDB::bind_method("get_own_certificate", &TLSOptions::get_own_certificate);
}
