#include "modules/mbedtls/crypto_mbedtls.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "modules/mbedtls/crypto_key_mbedtls.h"
#include "modules/mbedtls/x509_certificate_mbedtls.h"

#include <mbedtls/bignum.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <mbedtls/x509_crt.h>

#include <cstring>
#include <new>

X509CertificateMbedTLS *CryptoMbedTLS::default_certs = nullptr;

namespace {

/// The most one generator call may return.
constexpr int MAX_DRAW = 1024;
/// Output buffers of the public-key operations.
constexpr size_t SIGNATURE_CAPACITY = MBEDTLS_PK_SIGNATURE_MAX_SIZE > 1024 ? MBEDTLS_PK_SIGNATURE_MAX_SIZE : 1024;
constexpr size_t ENCRYPT_CAPACITY = 1024;
constexpr size_t DECRYPT_CAPACITY = 2048;
constexpr size_t CERTIFICATE_PEM_CAPACITY = 4096;
/// Bytes of a generated certificate's random serial number.
constexpr size_t SERIAL_BYTES = 20;

/// The back-end key behind a key argument, or null for anything else.
CryptoKeyMbedTLS *backend_key(const Ref<CryptoKey> &p_key) {
	return Object::cast_to<CryptoKeyMbedTLS>(p_key.ptr());
}

} // namespace

CryptoMbedTLS::CryptoMbedTLS() {
	mbedtls_ctr_drbg_init(&ctr_drbg);
	mbedtls_entropy_init(&entropy);
	const int ret = mbedtls_ctr_drbg_seed(&ctr_drbg, &mbedtls_entropy_func, &entropy, nullptr, 0);
	if (ret != 0) {
		ERR_PRINT(" failed\n  ! mbedtls_ctr_drbg_seed returned an error" + String::num_int64(ret));
	} else {
		seeded = true;
	}
}

CryptoMbedTLS::~CryptoMbedTLS() {
	mbedtls_ctr_drbg_free(&ctr_drbg);
	mbedtls_entropy_free(&entropy);
}

Crypto *CryptoMbedTLS::create(bool p_notify_postinitialize) {
	CryptoMbedTLS *crypto = ::new ("") CryptoMbedTLS;
	if (p_notify_postinitialize) {
		crypto->_postinitialize();
	} else {
		crypto->_postinitialize_without_notification();
	}
	return crypto;
}

mbedtls_md_type_t CryptoMbedTLS::md_type_from_hashtype(HashingContext::HashType p_type, size_t &r_size) {
	switch (p_type) {
		case HashingContext::HASH_MD5:
			r_size = 16;
			return MBEDTLS_MD_MD5;
		case HashingContext::HASH_SHA1:
			r_size = 20;
			return MBEDTLS_MD_SHA1;
		case HashingContext::HASH_SHA256:
			r_size = 32;
			return MBEDTLS_MD_SHA256;
	}
	r_size = 0;
	ERR_FAIL_V_MSG(MBEDTLS_MD_NONE, "Invalid hash type.");
}

void CryptoMbedTLS::load_default_certificates(const String &p_path) {
	ERR_FAIL_COND(default_certs != nullptr);
	default_certs = ::new ("") X509CertificateMbedTLS;
	default_certs->_postinitialize();
	if (!p_path.is_empty()) {
		// A bad path leaves the store empty; the load reports why.
		default_certs->load(p_path);
		return;
	}
	OS *os = OS::get_singleton();
	const String system_certs = os != nullptr ? os->get_system_ca_certificates() : String();
	if (!system_certs.is_empty()) {
		const CharString text = system_certs.utf8();
		default_certs->load_from_memory(reinterpret_cast<const uint8_t *>(text.get_data()), int(text.length()) + 1);
		print_verbose("Loaded system CA certificates");
	}
	// No bundle is built into this executable yet: without an override or a
	// system bundle the store stays empty and clients must bring their own chain.
}

void CryptoMbedTLS::free_default_certificates() {
	if (default_certs != nullptr) {
		memdelete(default_certs);
		default_certs = nullptr;
	}
}

PackedByteArray CryptoMbedTLS::generate_random_bytes(int p_bytes) {
	ERR_FAIL_COND_V(p_bytes < 0, PackedByteArray());
	// An unseeded generator would derive its output from a zero key.
	ERR_FAIL_COND_V_MSG(!seeded, PackedByteArray(), "The random generator is not seeded.");
	PackedByteArray out;
	out.resize(p_bytes);
	for (int offset = 0; offset < p_bytes; offset += MAX_DRAW) {
		const int chunk = p_bytes - offset < MAX_DRAW ? p_bytes - offset : MAX_DRAW;
		const int ret = mbedtls_ctr_drbg_random(&ctr_drbg, out.ptrw() + offset, size_t(chunk));
		ERR_FAIL_COND_V_MSG(ret != 0, PackedByteArray(), vformat("Failed to generate %d random bytes(s). Error: %d.", p_bytes, ret));
	}
	return out;
}

Ref<CryptoKey> CryptoMbedTLS::generate_rsa(int p_bits) {
	Ref<CryptoKeyMbedTLS> out = Ref<CryptoKeyMbedTLS>(static_cast<CryptoKeyMbedTLS *>(CryptoKeyMbedTLS::create(true)));
	ERR_FAIL_COND_V(out.is_null(), nullptr);
	int ret = mbedtls_pk_setup(&out->pkey, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA));
	ERR_FAIL_COND_V(ret != 0, nullptr);
	ret = mbedtls_rsa_gen_key(mbedtls_pk_rsa(out->pkey), &mbedtls_ctr_drbg_random, &ctr_drbg, (unsigned int)p_bits, 65537);
	ERR_FAIL_COND_V(ret != 0, nullptr);
	out->public_only = false;
	return out;
}

Ref<X509Certificate> CryptoMbedTLS::generate_self_signed_certificate(Ref<CryptoKey> p_key, const String &p_issuer_name, const String &p_not_before, const String &p_not_after) {
	CryptoKeyMbedTLS *key = backend_key(p_key);
	ERR_FAIL_NULL_V_MSG(key, nullptr, "Invalid private key argument.");
	// Dates of another form would be silently dropped by the writer, giving
	// a certificate without a validity period.
	ERR_FAIL_COND_V_MSG(p_not_before.length() != 14 || p_not_after.length() != 14, nullptr,
			"Invalid validity dates. Use 14 digits each: YYYYMMDDhhmmss.");

	mbedtls_x509write_cert crt;
	mbedtls_x509write_crt_init(&crt);
	mbedtls_x509write_crt_set_subject_key(&crt, &key->pkey);
	mbedtls_x509write_crt_set_issuer_key(&crt, &key->pkey);
	const CharString name = p_issuer_name.utf8();
	mbedtls_x509write_crt_set_subject_name(&crt, name.get_data());
	mbedtls_x509write_crt_set_issuer_name(&crt, name.get_data());
	mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3);
	mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256);

	unsigned char serial_bytes[SERIAL_BYTES];
	int ret = mbedtls_ctr_drbg_random(&ctr_drbg, serial_bytes, sizeof(serial_bytes));
	mbedtls_mpi serial;
	mbedtls_mpi_init(&serial);
	if (ret == 0) {
		ret = mbedtls_mpi_read_binary(&serial, serial_bytes, sizeof(serial_bytes));
	}
	if (ret == 0) {
		ret = mbedtls_x509write_crt_set_serial(&crt, &serial);
	}
	mbedtls_mpi_free(&serial);

	const CharString not_before = p_not_before.utf8();
	const CharString not_after = p_not_after.utf8();
	mbedtls_x509write_crt_set_validity(&crt, not_before.get_data(), not_after.get_data());
	// A CA that signs nothing below itself: path length 0.
	mbedtls_x509write_crt_set_basic_constraints(&crt, 1, 0);

	unsigned char buffer[CERTIFICATE_PEM_CAPACITY];
	std::memset(buffer, 0, sizeof(buffer));
	if (ret == 0) {
		ret = mbedtls_x509write_crt_pem(&crt, buffer, sizeof(buffer), &mbedtls_ctr_drbg_random, &ctr_drbg);
	}
	mbedtls_x509write_crt_free(&crt);
	ERR_FAIL_COND_V_MSG(ret != 0, nullptr, "Failed to generate certificate: " + String::num_int64(ret));
	buffer[sizeof(buffer) - 1] = 0;

	Ref<X509CertificateMbedTLS> out = Ref<X509CertificateMbedTLS>(static_cast<X509CertificateMbedTLS *>(X509CertificateMbedTLS::create(true)));
	const Error err = out->load_from_memory(buffer, int(std::strlen(reinterpret_cast<const char *>(buffer))) + 1);
	ERR_FAIL_COND_V(err != OK, nullptr);
	return out;
}

PackedByteArray CryptoMbedTLS::sign(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, Ref<CryptoKey> p_key) {
	size_t size = 0;
	const mbedtls_md_type_t type = md_type_from_hashtype(p_hash_type, size);
	ERR_FAIL_COND_V_MSG(type == MBEDTLS_MD_NONE, Vector<uint8_t>(), "Invalid hash type.");
	ERR_FAIL_COND_V_MSG(p_hash.size() != int64_t(size), Vector<uint8_t>(), "Invalid hash provided. Size must be " + String::num_int64(int64_t(size)));
	CryptoKeyMbedTLS *key = backend_key(p_key);
	ERR_FAIL_NULL_V_MSG(key, Vector<uint8_t>(), "Invalid key provided.");
	ERR_FAIL_COND_V_MSG(key->is_public_only(), Vector<uint8_t>(), "Invalid key provided. Cannot sign with public_only keys.");
	unsigned char buffer[SIGNATURE_CAPACITY];
	size_t length = 0;
	const int ret = mbedtls_pk_sign(&key->pkey, type, p_hash.ptr(), size, buffer, &length, &mbedtls_ctr_drbg_random, &ctr_drbg);
	PackedByteArray out;
	ERR_FAIL_COND_V_MSG(ret, out, "Error while signing: " + String::num_int64(ret));
	out.resize(int64_t(length));
	std::memcpy(out.ptrw(), buffer, length);
	return out;
}

bool CryptoMbedTLS::verify(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash, const PackedByteArray &p_signature, Ref<CryptoKey> p_key) {
	size_t size = 0;
	const mbedtls_md_type_t type = md_type_from_hashtype(p_hash_type, size);
	ERR_FAIL_COND_V_MSG(type == MBEDTLS_MD_NONE, false, "Invalid hash type.");
	ERR_FAIL_COND_V_MSG(p_hash.size() != int64_t(size), false, "Invalid hash provided. Size must be " + String::num_int64(int64_t(size)));
	CryptoKeyMbedTLS *key = backend_key(p_key);
	ERR_FAIL_NULL_V_MSG(key, false, "Invalid key provided.");
	return mbedtls_pk_verify(&key->pkey, type, p_hash.ptr(), size, p_signature.ptr(), size_t(p_signature.size())) == 0;
}

PackedByteArray CryptoMbedTLS::encrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_plaintext) {
	CryptoKeyMbedTLS *key = backend_key(p_key);
	ERR_FAIL_NULL_V_MSG(key, Vector<uint8_t>(), "Invalid key provided.");
	unsigned char buffer[ENCRYPT_CAPACITY];
	size_t length = 0;
	const int ret = mbedtls_pk_encrypt(&key->pkey, p_plaintext.ptr(), size_t(p_plaintext.size()), buffer, &length, sizeof(buffer), &mbedtls_ctr_drbg_random, &ctr_drbg);
	PackedByteArray out;
	ERR_FAIL_COND_V_MSG(ret, out, "Error while encrypting: " + String::num_int64(ret));
	out.resize(int64_t(length));
	std::memcpy(out.ptrw(), buffer, length);
	return out;
}

PackedByteArray CryptoMbedTLS::decrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_ciphertext) {
	CryptoKeyMbedTLS *key = backend_key(p_key);
	ERR_FAIL_NULL_V_MSG(key, Vector<uint8_t>(), "Invalid key provided.");
	ERR_FAIL_COND_V_MSG(key->is_public_only(), Vector<uint8_t>(), "Invalid key provided. Cannot decrypt using a public_only key.");
	unsigned char buffer[DECRYPT_CAPACITY];
	size_t length = 0;
	const int ret = mbedtls_pk_decrypt(&key->pkey, p_ciphertext.ptr(), size_t(p_ciphertext.size()), buffer, &length, sizeof(buffer), &mbedtls_ctr_drbg_random, &ctr_drbg);
	PackedByteArray out;
	ERR_FAIL_COND_V_MSG(ret, out, "Error while decrypting: " + String::num_int64(ret));
	out.resize(int64_t(length));
	std::memcpy(out.ptrw(), buffer, length);
	// The plain text may be secret: wipe the stack copy.
	mbedtls_platform_zeroize(buffer, sizeof(buffer));
	return out;
}
