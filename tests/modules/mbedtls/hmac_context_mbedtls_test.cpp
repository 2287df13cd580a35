// HMAC over Mbed TLS: the RFC 4231 HMAC-SHA256 vectors through the one-call
// digest and the streaming context, empty keys and messages, and the
// context's state rules.

#include "core/crypto/hmac_context.h"
#include "core/object/class_db.h"
#include "core/report_capture.h"
#include "modules/mbedtls/mbedtls_test_fixture.h"

namespace {

struct HmacCase {
	PackedByteArray key;
	PackedByteArray data;
	const char *sha256; // may be a prefix (the truncation case)
};

std::vector<HmacCase> rfc4231_cases() {
	PackedByteArray counting;
	for (int i = 1; i <= 25; i++) {
		counting.push_back(uint8_t(i));
	}
	return {
		{ repeated(0x0b, 20), bytes_of("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7" },
		{ bytes_of("Jefe"), bytes_of("what do ya want for nothing?"), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843" },
		{ repeated(0xaa, 20), repeated(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe" },
		{ counting, repeated(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b" },
		{ repeated(0x0c, 20), bytes_of("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b" },
		{ repeated(0xaa, 131), bytes_of("Test Using Larger Than Block-Size Key - Hash Key First"),
				"60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54" },
		{ repeated(0xaa, 131),
				bytes_of("This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm."),
				"9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2" },
	};
}

using HMACContextMbedTLSTest = MbedTLSTest;

TEST_F(HMACContextMbedTLSTest, Rfc4231Sha256Vectors) {
	Ref<Crypto> crypto = make_crypto();
	for (const HmacCase &c : rfc4231_cases()) {
		const std::string code = to_hex(crypto->hmac_digest(HashingContext::HASH_SHA256, c.key, c.data));
		EXPECT_EQ(code.substr(0, std::string(c.sha256).size()), c.sha256);
		EXPECT_EQ(code.size(), 64u);

		// The same through the streaming context, one byte at a time.
		Ref<HMACContext> ctx = Ref<HMACContext>(HMACContext::create(true));
		ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256, c.key), OK);
		for (int64_t i = 0; i < c.data.size(); i++) {
			ASSERT_EQ(ctx->update(c.data.slice(i, i + 1)), OK);
		}
		EXPECT_EQ(to_hex(ctx->finish()), code);
	}
}

TEST_F(HMACContextMbedTLSTest, EmptyKeyAndEmptyMessageAreComputed) {
	Ref<Crypto> crypto = make_crypto();
	ReportCapture capture;
	// Values of Python's hmac module.
	EXPECT_EQ(to_hex(crypto->hmac_digest(HashingContext::HASH_SHA256, PackedByteArray(), PackedByteArray())),
			"b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
	EXPECT_EQ(to_hex(crypto->hmac_digest(HashingContext::HASH_SHA256, bytes_of("key"), PackedByteArray())),
			"5d5d139563c95b5967b9bd9a8c9b233a9dedb45072794cd232dc1b74832607d0");
	EXPECT_EQ(to_hex(crypto->hmac_digest(HashingContext::HASH_SHA256, PackedByteArray(), bytes_of("msg"))),
			"5f576a8d68fe4fb7eb823227246353c0870c3b0e878997341db1226b4bd88d61");
	EXPECT_EQ(to_hex(crypto->hmac_digest(HashingContext::HASH_SHA1, PackedByteArray(), PackedByteArray())),
			"fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
	EXPECT_EQ(capture.count(), 0u);

	// An empty piece in the middle of a stream changes nothing.
	Ref<HMACContext> ctx = Ref<HMACContext>(HMACContext::create(true));
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256, bytes_of("Jefe")), OK);
	ASSERT_EQ(ctx->update(bytes_of("what do ya want ")), OK);
	ASSERT_EQ(ctx->update(PackedByteArray()), OK);
	ASSERT_EQ(ctx->update(bytes_of("for nothing?")), OK);
	EXPECT_EQ(to_hex(ctx->finish()), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST_F(HMACContextMbedTLSTest, Sha1AndRefusedTypes) {
	Ref<Crypto> crypto = make_crypto();
	EXPECT_EQ(to_hex(crypto->hmac_digest(HashingContext::HASH_SHA1, bytes_of("Jefe"), bytes_of("what do ya want for nothing?"))),
			"effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");

	Ref<HMACContext> ctx = Ref<HMACContext>(HMACContext::create(true));
	ReportCapture capture;
	EXPECT_EQ(ctx->start(HashingContext::HASH_MD5, bytes_of("k")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Unsupported hash type.");
	EXPECT_TRUE(ctx->finish().is_empty());
	EXPECT_EQ(capture.errors.back(), "Start must be called before finish.");
	EXPECT_EQ(ctx->update(bytes_of("x")), ERR_INVALID_DATA);
	EXPECT_EQ(capture.errors.back(), "Start must be called before update.");

	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA1, bytes_of("k")), OK);
	EXPECT_EQ(ctx->start(HashingContext::HASH_SHA1, bytes_of("k")), ERR_FILE_ALREADY_IN_USE);
	EXPECT_EQ(capture.errors.back(), "HMACContext already started.");
	EXPECT_EQ(ctx->finish().size(), 20);
	// Reusable after finish.
	EXPECT_EQ(ctx->start(HashingContext::HASH_SHA256, bytes_of("k")), OK);
}

TEST_F(HMACContextMbedTLSTest, ClassDatabaseCreatesTheBackEnd) {
	Object *object = ClassDB::instantiate("HMACContext");
	ASSERT_NE(object, nullptr);
	Ref<HMACContext> ctx = Ref<HMACContext>(Object::cast_to<HMACContext>(object));
	EXPECT_EQ(ctx->get_class(), String("HMACContext"));
	Ref<Crypto> crypto = Ref<Crypto>(Object::cast_to<Crypto>(ClassDB::instantiate("Crypto")));
	ASSERT_TRUE(crypto.is_valid());
	EXPECT_EQ(crypto->get_class(), String("Crypto"));
}

} // namespace
