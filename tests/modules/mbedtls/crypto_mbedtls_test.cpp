// The crypto service, keys and certificates over Mbed TLS: random bytes,
// key generation with sign/verify and encrypt/decrypt round trips,
// self-signed certificates and their text round trip, files through the
// crypto resource functions, and the default CA store.

#include "core/crypto/crypto_resource_format.h"
#include "core/report_capture.h"
#include "modules/mbedtls/crypto_key_mbedtls.h"
#include "modules/mbedtls/crypto_mbedtls.h"
#include "modules/mbedtls/mbedtls_test_fixture.h"
#include "modules/mbedtls/x509_certificate_mbedtls.h"

#include <mbedtls/sha256.h>

#include <fstream>
#include <sstream>

namespace {

using CryptoMbedTLSTest = MbedTLSTest;

PackedByteArray sha256_of(const char *p_text) {
	PackedByteArray digest;
	digest.resize(32);
	const PackedByteArray bytes = bytes_of(p_text);
	mbedtls_sha256_ret(bytes.ptr(), size_t(bytes.size()), digest.ptrw(), 0);
	return digest;
}

std::string file_text(const String &p_path) {
	std::ifstream in(p_path.utf8().get_data(), std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

bool starts_with(const std::string &p_text, const char *p_prefix) {
	return p_text.rfind(p_prefix, 0) == 0;
}

TEST_F(CryptoMbedTLSTest, RandomBytes) {
	Ref<Crypto> crypto = make_crypto();
	EXPECT_TRUE(crypto->generate_random_bytes(0).is_empty());
	const PackedByteArray big = crypto->generate_random_bytes(5000); // five draws
	EXPECT_EQ(big.size(), 5000);
	EXPECT_NE(to_hex(crypto->generate_random_bytes(32)), to_hex(crypto->generate_random_bytes(32)));
	ReportCapture capture;
	EXPECT_TRUE(crypto->generate_random_bytes(-1).is_empty());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_bytes < 0\" is true. Returning: PackedByteArray()");
}

TEST_F(CryptoMbedTLSTest, RsaSignVerifyEncryptDecrypt) {
	Ref<Crypto> crypto = make_crypto();
	Ref<CryptoKey> key = shared_rsa_key();
	ASSERT_TRUE(key.is_valid());
	EXPECT_FALSE(key->is_public_only());

	const PackedByteArray digest = sha256_of("message");
	const PackedByteArray signature = crypto->sign(HashingContext::HASH_SHA256, digest, key);
	EXPECT_EQ(signature.size(), 128); // the modulus length
	EXPECT_TRUE(crypto->verify(HashingContext::HASH_SHA256, digest, signature, key));
	EXPECT_FALSE(crypto->verify(HashingContext::HASH_SHA256, sha256_of("other"), signature, key));
	PackedByteArray tampered = signature;
	tampered.ptrw()[5] ^= 1;
	EXPECT_FALSE(crypto->verify(HashingContext::HASH_SHA256, digest, tampered, key));

	// PKCS#1 v1.5: at most modulus - 11 bytes of plain text.
	const PackedByteArray plain = repeated(0x42, 117);
	const PackedByteArray cipher = crypto->encrypt(key, plain);
	EXPECT_EQ(cipher.size(), 128);
	EXPECT_EQ(to_hex(crypto->decrypt(key, cipher)), to_hex(plain));
	ReportCapture capture;
	EXPECT_TRUE(crypto->encrypt(key, repeated(0x42, 118)).is_empty());
	EXPECT_TRUE(capture.errors.back().rfind("Error while encrypting: ", 0) == 0);
}

TEST_F(CryptoMbedTLSTest, SignAndKeyRefusals) {
	Ref<Crypto> crypto = make_crypto();
	Ref<CryptoKey> key = shared_rsa_key();
	ReportCapture capture;
	EXPECT_TRUE(crypto->sign(HashingContext::HASH_SHA256, repeated(1, 31), key).is_empty());
	EXPECT_EQ(capture.errors.back(), "Invalid hash provided. Size must be 32");
	EXPECT_EQ(crypto->sign(HashingContext::HASH_MD5, repeated(1, 16), key).size(), 128);

	const size_t before = capture.errors.size();
	EXPECT_TRUE(crypto->sign(HashingContext::HashType(3), repeated(1, 32), key).is_empty());
	ASSERT_EQ(capture.errors.size(), before + 2); // the mapping's report, then the guard
	EXPECT_EQ(capture.errors[before], "Invalid hash type.");
	EXPECT_FALSE(crypto->verify(HashingContext::HashType(3), repeated(1, 32), repeated(1, 128), key));

	EXPECT_TRUE(crypto->sign(HashingContext::HASH_SHA256, repeated(1, 32), Ref<CryptoKey>()).is_empty());
	EXPECT_EQ(capture.errors.back(), "Invalid key provided.");
	EXPECT_TRUE(crypto->generate_rsa(1023).is_null());
	EXPECT_EQ(capture.errors.back(), "Condition \"ret != 0\" is true. Returning: nullptr");
}

TEST_F(CryptoMbedTLSTest, PublicOnlyKeyVerifiesAndEncryptsOnly) {
	Ref<Crypto> crypto = make_crypto();
	Ref<CryptoKey> key = shared_rsa_key();
	const String public_text = key->save_to_string(true);
	EXPECT_TRUE(starts_with(public_text.utf8().get_data(), "-----BEGIN PUBLIC KEY-----\n"));
	EXPECT_TRUE(starts_with(key->save_to_string(false).utf8().get_data(), "-----BEGIN RSA PRIVATE KEY-----\n"));

	Ref<CryptoKey> public_key = Ref<CryptoKey>(CryptoKey::create(true));
	ASSERT_EQ(public_key->load_from_string(public_text, true), OK);
	EXPECT_TRUE(public_key->is_public_only());
	EXPECT_EQ(public_key->save_to_string(true), public_text);

	const PackedByteArray digest = sha256_of("message");
	EXPECT_TRUE(crypto->verify(HashingContext::HASH_SHA256, digest, crypto->sign(HashingContext::HASH_SHA256, digest, key), public_key));
	const PackedByteArray cipher = crypto->encrypt(public_key, bytes_of("secret"));
	EXPECT_EQ(crypto->decrypt(key, cipher), bytes_of("secret"));

	ReportCapture capture;
	EXPECT_TRUE(crypto->sign(HashingContext::HASH_SHA256, digest, public_key).is_empty());
	EXPECT_EQ(capture.errors.back(), "Invalid key provided. Cannot sign with public_only keys.");
	EXPECT_TRUE(crypto->decrypt(public_key, cipher).is_empty());
	EXPECT_EQ(capture.errors.back(), "Invalid key provided. Cannot decrypt using a public_only key.");

	// A public key is not a private key; a failed load keeps the key held.
	EXPECT_EQ(public_key->load_from_string(public_text, false), FAILED);
	EXPECT_TRUE(capture.errors.back().rfind("Error parsing key '", 0) == 0);
	EXPECT_TRUE(public_key->is_public_only());
	EXPECT_EQ(public_key->save_to_string(true), public_text);
}

TEST_F(CryptoMbedTLSTest, SelfSignedCertificateAndItsTextRoundTrip) {
	Ref<Crypto> crypto = make_crypto();
	Ref<CryptoKey> key = shared_rsa_key();
	Ref<X509Certificate> cert = crypto->generate_self_signed_certificate(key, "CN=myserver,O=myorganisation,C=IT", "20140101000000", "20340101000000");
	ASSERT_TRUE(cert.is_valid());
	const String text = cert->save_to_string();
	const std::string utf8 = text.utf8().get_data();
	EXPECT_TRUE(starts_with(utf8, "-----BEGIN CERTIFICATE-----\n"));
	EXPECT_EQ(utf8.substr(utf8.size() - 26), "-----END CERTIFICATE-----\n");
	EXPECT_EQ(utf8.find("-----BEGIN", 1), std::string::npos); // one block

	X509CertificateMbedTLS *backend = Object::cast_to<X509CertificateMbedTLS>(cert.ptr());
	ASSERT_NE(backend, nullptr);
	const mbedtls_x509_crt *crt = backend->get_chain();
	EXPECT_EQ(crt->version, 3);
	char name[256];
	mbedtls_x509_dn_gets(name, sizeof(name), &crt->subject);
	EXPECT_STREQ(name, "CN=myserver, O=myorganisation, C=IT");
	mbedtls_x509_dn_gets(name, sizeof(name), &crt->issuer);
	EXPECT_STREQ(name, "CN=myserver, O=myorganisation, C=IT");
	EXPECT_EQ(crt->valid_from.year, 2014);
	EXPECT_EQ(crt->valid_to.year, 2034);
	EXPECT_EQ(crt->ca_istrue, 1);
	EXPECT_EQ(crt->max_pathlen, 1); // the library stores path length + 1
	EXPECT_EQ(crt->sig_md, MBEDTLS_MD_SHA256);
	EXPECT_GE(crt->serial.len, 19u);
	EXPECT_LE(crt->serial.len, 21u);

	// Text round trip into a fresh object.
	Ref<X509Certificate> copy = Ref<X509Certificate>(X509Certificate::create(true));
	ASSERT_EQ(copy->load_from_string(text), OK);
	EXPECT_EQ(copy->save_to_string(), text);

	// Each certificate gets its own random serial; two loads make a chain.
	Ref<X509Certificate> other = crypto->generate_self_signed_certificate(key);
	ASSERT_TRUE(other.is_valid());
	EXPECT_NE(other->save_to_string(), text);
	ASSERT_EQ(copy->load_from_string(other->save_to_string()), OK);
	EXPECT_EQ(copy->save_to_string(), text + other->save_to_string());
}

TEST_F(CryptoMbedTLSTest, CertificateRefusals) {
	Ref<Crypto> crypto = make_crypto();
	ReportCapture capture;
	EXPECT_TRUE(crypto->generate_self_signed_certificate(Ref<CryptoKey>()).is_null());
	EXPECT_EQ(capture.errors.back(), "Invalid private key argument.");
	EXPECT_TRUE(crypto->generate_self_signed_certificate(shared_rsa_key(), "CN=x", "2014", "20340101000000").is_null());

	Ref<X509Certificate> empty = Ref<X509Certificate>(X509Certificate::create(true));
	EXPECT_TRUE(empty->save_to_string().is_empty());
	EXPECT_EQ(empty->load_from_string("not a certificate"), FAILED);
	EXPECT_TRUE(capture.errors.back().rfind("Error parsing X509 certificates: ", 0) == 0);
}

TEST_F(CryptoMbedTLSTest, FilesThroughTheResourceFormats) {
	TempDir dir;
	Ref<ResourceFormatLoaderCrypto> loader;
	loader.instantiate();
	Ref<ResourceFormatSaverCrypto> saver;
	saver.instantiate();
	Ref<Crypto> crypto = make_crypto();
	Ref<CryptoKey> key = shared_rsa_key();
	Ref<X509Certificate> cert = crypto->generate_self_signed_certificate(key);

	ASSERT_EQ(saver->save(key, dir.file("id.key")), OK);
	ASSERT_EQ(saver->save(key, dir.file("id.pub")), OK); // public part only
	ASSERT_EQ(saver->save(cert, dir.file("id.crt")), OK);
	EXPECT_TRUE(starts_with(file_text(dir.file("id.key")), "-----BEGIN RSA PRIVATE KEY-----\n"));
	EXPECT_TRUE(starts_with(file_text(dir.file("id.pub")), "-----BEGIN PUBLIC KEY-----\n"));
	EXPECT_EQ(String(file_text(dir.file("id.crt")).c_str()), cert->save_to_string());

	Error err = FAILED;
	Ref<CryptoKey> private_key = loader->load(dir.file("id.key"), String(), &err);
	ASSERT_TRUE(private_key.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_FALSE(private_key->is_public_only());
	EXPECT_EQ(private_key->save_to_string(), key->save_to_string());

	Ref<CryptoKey> public_key = loader->load(dir.file("id.pub"), String(), &err);
	ASSERT_TRUE(public_key.is_valid());
	EXPECT_TRUE(public_key->is_public_only());

	Ref<X509Certificate> loaded = loader->load(dir.file("id.crt"), String(), &err);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(loaded->save_to_string(), cert->save_to_string());

	// A missing or unparsable file is a failed load: null and the load's error.
	ReportCapture capture;
	EXPECT_TRUE(loader->load(dir.file("missing.key"), String(), &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.errors.back().rfind("Cannot open CryptoKeyMbedTLS file '", 0) == 0);
	std::ofstream(dir.file("bad.crt").utf8().get_data(), std::ios::binary) << "junk";
	EXPECT_TRUE(loader->load(dir.file("bad.crt"), String(), &err).is_null());
	EXPECT_EQ(err, FAILED);
	// A public key file is not a private key.
	Ref<CryptoKey> wrong = Ref<CryptoKey>(CryptoKey::create(true));
	EXPECT_EQ(wrong->load(dir.file("id.pub"), false), FAILED);

	// Saving into a folder that does not exist.
	EXPECT_EQ(saver->save(key, dir.file("no/such/dir/id.key")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Cannot save Crypto resource to file '" + std::string(dir.file("no/such/dir/id.key").utf8().get_data()) + "'.");
}

TEST_F(CryptoMbedTLSTest, DefaultCertificatesAreLoadedOnce) {
	TempDir dir;
	Ref<Crypto> crypto = make_crypto();
	Ref<X509Certificate> cert = crypto->generate_self_signed_certificate(shared_rsa_key());
	ASSERT_EQ(cert->save(dir.file("bundle.crt")), OK);

	Crypto::load_default_certificates(dir.file("bundle.crt"));
	ASSERT_NE(CryptoMbedTLS::get_default_certificates(), nullptr);
	EXPECT_EQ(CryptoMbedTLS::get_default_certificates()->get_certificate_count(), 1);
	ReportCapture capture;
	Crypto::load_default_certificates(dir.file("bundle.crt"));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"default_certs != nullptr\" is true.");
	EXPECT_EQ(CryptoMbedTLS::get_default_certificates()->get_certificate_count(), 1);
}

TEST_F(CryptoMbedTLSTest, KeysInUseRefuseLoads) {
	Ref<CryptoKey> key = Ref<CryptoKey>(CryptoKey::create(true));
	CryptoKeyMbedTLS *backend = Object::cast_to<CryptoKeyMbedTLS>(key.ptr());
	ASSERT_NE(backend, nullptr);
	backend->locks = 1;
	ReportCapture capture;
	EXPECT_EQ(key->load("whatever.key"), ERR_ALREADY_IN_USE);
	EXPECT_EQ(capture.errors.back(), "Key is in use");
	backend->locks = 0;
}

} // namespace
