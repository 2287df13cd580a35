#include "core/crypto/register_crypto_types.h"

#include "core/crypto/aes_context.h"
#include "core/crypto/crypto.h"
#include "core/crypto/hashing_context.h"
#include "core/crypto/hmac_context.h"
#include "core/crypto/tls_options.h"
#include "core/object/class_db.h"

void register_core_crypto_types() {
	ClassDB::register_class<HashingContext>();
	ClassDB::register_class<AESContext>();
	ClassDB::register_custom_instance_class<HMACContext>();
	ClassDB::register_custom_instance_class<Crypto>();
	ClassDB::register_custom_instance_class<CryptoKey>();
	ClassDB::register_custom_instance_class<X509Certificate>();
	ClassDB::register_abstract_class<TLSOptions>();
}
