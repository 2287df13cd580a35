// The core half of the crypto service without a back end: the factories'
// refusals, the HMAC digest's, the constant-time comparison, TLS options and
// the crypto resource load and save functions.

#include "core/crypto/crypto.h"
#include "core/crypto/crypto_resource_format.h"
#include "core/crypto/crypto_test_helpers.h"
#include "core/crypto/hmac_context.h"
#include "core/crypto/tls_options.h"
#include "core/object/class_db.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

/// A `Crypto` with only the core's own operations, for testing them
/// without a back end.
class CoreOnlyCrypto : public Crypto {
public:
	PackedByteArray generate_random_bytes(int) override { return PackedByteArray(); }
	Ref<CryptoKey> generate_rsa(int) override { return Ref<CryptoKey>(); }
	Ref<X509Certificate> generate_self_signed_certificate(Ref<CryptoKey>, const String &, const String &, const String &) override { return Ref<X509Certificate>(); }
	PackedByteArray sign(HashingContext::HashType, const PackedByteArray &, Ref<CryptoKey>) override { return PackedByteArray(); }
	bool verify(HashingContext::HashType, const PackedByteArray &, const PackedByteArray &, Ref<CryptoKey>) override { return false; }
	PackedByteArray encrypt(Ref<CryptoKey>, const PackedByteArray &) override { return PackedByteArray(); }
	PackedByteArray decrypt(Ref<CryptoKey>, const PackedByteArray &) override { return PackedByteArray(); }
};

/// A key that answers only what the saver looks at.
class StubKey : public CryptoKey {
public:
	bool public_only = false;
	String saved_path;
	bool saved_public_only = false;
	Error save_result = OK;

	Error load(const String &, bool) override { return OK; }
	Error save(const String &p_path, bool p_public_only) override {
		saved_path = p_path;
		saved_public_only = p_public_only;
		return save_result;
	}
	String save_to_string(bool) override { return String(); }
	Error load_from_string(const String &, bool) override { return OK; }
	bool is_public_only() const override { return public_only; }
};

TEST(Crypto, ConstantTimeCompare) {
	ensure_crypto_types();
	Ref<CoreOnlyCrypto> crypto;
	crypto.instantiate();
	struct Case {
		const char *a;
		const char *b;
		bool equal;
	};
	const Case CASES[] = {
		{ "", "", true },
		{ "0102", "010203", false },
		{ "010203", "010203", true },
		{ "010203", "010204", false }, // only the last byte differs
		{ "ff0203", "010203", false },
	};
	ReportCapture capture;
	for (const Case &c : CASES) {
		EXPECT_EQ(crypto->constant_time_compare(from_hex(c.a), from_hex(c.b)), c.equal) << c.a << " / " << c.b;
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST(Crypto, FactoriesWithoutBackEnd) {
	ensure_crypto_types();
	ReportCapture capture;
	EXPECT_EQ(Crypto::create(true), nullptr);
	EXPECT_EQ(HMACContext::create(true), nullptr);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Crypto is not available when the mbedtls module is disabled.");
	EXPECT_EQ(capture.errors[1], "HMACContext is not available when the mbedtls module is disabled.");
	// Keys and certificates are silent.
	EXPECT_EQ(CryptoKey::create(true), nullptr);
	EXPECT_EQ(X509Certificate::create(true), nullptr);
	EXPECT_EQ(capture.errors.size(), 2u);
	// The class database goes through the factories.
	EXPECT_EQ(ClassDB::instantiate("HMACContext"), nullptr);
	EXPECT_EQ(ClassDB::instantiate("CryptoKey"), nullptr);
	EXPECT_TRUE(ClassDB::can_instantiate("Crypto"));
	EXPECT_FALSE(ClassDB::can_instantiate("TLSOptions"));
	Crypto::load_default_certificates("anything.crt"); // no loader: nothing happens
}

TEST(Crypto, HmacDigestWithoutBackEndReportsTwice) {
	ensure_crypto_types();
	Ref<CoreOnlyCrypto> crypto;
	crypto.instantiate();
	ReportCapture capture;
	EXPECT_TRUE(crypto->hmac_digest(HashingContext::HASH_SHA256, bytes_of("key"), bytes_of("msg")).is_empty());
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "HMACContext is not available when the mbedtls module is disabled.");
	EXPECT_EQ(capture.errors[1], "HMAC is not available without mbedtls module.");
}

TEST(TLSOptions, StaticConstructorsAndGetters) {
	ensure_crypto_types();
	Ref<TLSOptions> client = TLSOptions::client();
	ASSERT_TRUE(client.is_valid());
	EXPECT_FALSE(client->is_server());
	EXPECT_FALSE(client->is_unsafe_client());
	EXPECT_TRUE(client->get_trusted_ca_chain().is_null());
	EXPECT_TRUE(client->get_common_name_override().is_empty());

	EXPECT_EQ(TLSOptions::client(Ref<X509Certificate>(), "example.org")->get_common_name_override(), String("example.org"));
	EXPECT_TRUE(TLSOptions::client_unsafe()->is_unsafe_client());

	Ref<StubKey> key;
	key.instantiate();
	Ref<TLSOptions> server = TLSOptions::server(key, Ref<X509Certificate>());
	EXPECT_TRUE(server->is_server());
	EXPECT_EQ(server->get_private_key().ptr(), key.ptr());
	EXPECT_TRUE(server->get_own_certificate().is_null());

	for (const char *method : { "client", "client_unsafe", "server", "is_server", "get_private_key" }) {
		EXPECT_TRUE(ClassDB::has_method("TLSOptions", method)) << method;
	}
}

TEST(CryptoResourceFormat, TypesAndExtensions) {
	ensure_crypto_types();
	Ref<ResourceFormatLoaderCrypto> loader;
	loader.instantiate();
	List<String> extensions;
	loader->get_recognized_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 3);
	EXPECT_EQ(extensions.front()->get(), String("crt"));
	EXPECT_EQ(extensions.back()->get(), String("pub"));

	EXPECT_TRUE(loader->handles_type("CryptoKey"));
	EXPECT_TRUE(loader->handles_type("X509Certificate"));
	EXPECT_FALSE(loader->handles_type("Resource"));

	EXPECT_EQ(loader->get_resource_type("a/b.PUB"), String("CryptoKey"));
	EXPECT_EQ(loader->get_resource_type("a/b.key"), String("CryptoKey"));
	EXPECT_EQ(loader->get_resource_type("a/b.Crt"), String("X509Certificate"));
	EXPECT_EQ(loader->get_resource_type("a/b.pem"), String(""));
}

TEST(CryptoResourceFormat, LoadingWithoutBackEndGivesNullAndAnError) {
	ensure_crypto_types();
	Ref<ResourceFormatLoaderCrypto> loader;
	loader.instantiate();
	ReportCapture capture;
	Error err = OK;
	EXPECT_TRUE(loader->load("x.key", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
	EXPECT_TRUE(loader->load("x.crt", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
	EXPECT_TRUE(loader->load("x.pem", String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.count(), 0u);
}

TEST(CryptoResourceFormat, SaverRoutesByTypeAndExtension) {
	ensure_crypto_types();
	Ref<ResourceFormatSaverCrypto> saver;
	saver.instantiate();
	Ref<StubKey> key;
	key.instantiate();
	EXPECT_TRUE(saver->recognize(key));
	EXPECT_FALSE(saver->recognize(Ref<Resource>()));

	List<String> extensions;
	saver->get_recognized_extensions(key, &extensions);
	ASSERT_EQ(extensions.size(), 2);
	EXPECT_EQ(extensions.front()->get(), String("key"));
	EXPECT_EQ(extensions.back()->get(), String("pub"));
	key->public_only = true;
	extensions.clear();
	saver->get_recognized_extensions(key, &extensions);
	ASSERT_EQ(extensions.size(), 1);
	EXPECT_EQ(extensions.front()->get(), String("pub"));

	EXPECT_EQ(saver->save(key, "dir/id.PUB"), OK);
	EXPECT_TRUE(key->saved_public_only);
	EXPECT_EQ(saver->save(key, "dir/id.key"), OK);
	EXPECT_FALSE(key->saved_public_only);

	ReportCapture capture;
	key->save_result = ERR_FILE_CANT_WRITE;
	EXPECT_EQ(saver->save(key, "dir/id.key"), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(capture.errors.back(), "Cannot save Crypto resource to file 'dir/id.key'.");

	Ref<Resource> other;
	other.instantiate();
	EXPECT_EQ(saver->save(other, "x.key"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Method/function failed. Returning: ERR_INVALID_PARAMETER");
}

} // namespace
