// AES against the FIPS-197 example vectors (ECB) and the SP 800-38A CBC
// vectors, chaining across updates, and the checks of start and update.

#include "core/crypto/aes_context.h"
#include "core/crypto/crypto_test_helpers.h"
#include "core/object/class_db.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

struct EcbCase {
	const char *key;
	const char *plain;
	const char *cipher;
};

// FIPS-197, appendix C.1 (AES-128) and C.3 (AES-256).
const EcbCase ECB[] = {
	{ "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a" },
	{ "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089" },
};

// SP 800-38A F.2.1 / F.2.5 (CBC-AES128 / CBC-AES256), first two blocks.
struct CbcCase {
	const char *key;
	const char *iv;
	const char *plain;
	const char *cipher;
};
const CbcCase CBC[] = {
	{ "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
			"6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
			"7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2" },
	{ "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "000102030405060708090a0b0c0d0e0f",
			"6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
			"f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d" },
};

Ref<AESContext> make_aes() {
	ensure_crypto_types();
	Ref<AESContext> aes;
	aes.instantiate();
	return aes;
}

TEST(AESContext, EcbMatchesFips197BothWays) {
	for (const EcbCase &c : ECB) {
		Ref<AESContext> aes = make_aes();
		ASSERT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, from_hex(c.key)), OK);
		EXPECT_EQ(to_hex(aes->update(from_hex(c.plain))), c.cipher);
		aes->finish();
		ASSERT_EQ(aes->start(AESContext::MODE_ECB_DECRYPT, from_hex(c.key)), OK);
		EXPECT_EQ(to_hex(aes->update(from_hex(c.cipher))), c.plain);
		aes->finish();
	}
}

TEST(AESContext, CbcMatchesVectorsInOneOrTwoUpdates) {
	for (const CbcCase &c : CBC) {
		const PackedByteArray plain = from_hex(c.plain);
		Ref<AESContext> aes = make_aes();
		ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, from_hex(c.key), from_hex(c.iv)), OK);
		EXPECT_EQ(to_hex(aes->get_iv_state()), c.iv); // before any update: the IV
		EXPECT_EQ(to_hex(aes->update(plain)), c.cipher);
		// The chaining vector is the last ciphertext block.
		EXPECT_EQ(to_hex(aes->get_iv_state()), std::string(c.cipher).substr(32));
		aes->finish();

		// Two updates of 16 bytes continue one chain.
		ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, from_hex(c.key), from_hex(c.iv)), OK);
		const PackedByteArray first = aes->update(plain.slice(0, 16));
		const PackedByteArray snapshot = aes->get_iv_state();
		const PackedByteArray second = aes->update(plain.slice(16, 32));
		EXPECT_EQ(to_hex(first) + to_hex(second), c.cipher);
		EXPECT_EQ(to_hex(snapshot), to_hex(first)); // a snapshot later updates leave alone
		aes->finish();

		ASSERT_EQ(aes->start(AESContext::MODE_CBC_DECRYPT, from_hex(c.key), from_hex(c.iv)), OK);
		EXPECT_EQ(to_hex(aes->update(from_hex(c.cipher))), c.plain);
		aes->finish();
	}
}

TEST(AESContext, StartChecksInOrderAndChangesNothingOnFailure) {
	Ref<AESContext> aes = make_aes();
	EXPECT_EQ(aes->get_mode(), AESContext::MODE_MAX);
	const PackedByteArray key16 = repeated(1, 16);
	const PackedByteArray iv16 = repeated(2, 16);
	ReportCapture capture;
	EXPECT_EQ(aes->start(AESContext::Mode(4), key16), ERR_INVALID_PARAMETER);
	EXPECT_EQ(aes->start(AESContext::Mode(-1), key16), ERR_INVALID_PARAMETER);
	for (int size : { 0, 15, 24, 33 }) {
		EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, repeated(1, size)), ERR_INVALID_PARAMETER) << size;
	}
	EXPECT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, key16, repeated(2, 15)), ERR_INVALID_PARAMETER);
	EXPECT_EQ(aes->start(AESContext::MODE_CBC_DECRYPT, key16), ERR_INVALID_PARAMETER);
	EXPECT_EQ(aes->get_mode(), AESContext::MODE_MAX);
	ASSERT_EQ(capture.errors.size(), 8u);
	EXPECT_EQ(capture.errors[0], "Invalid mode requested.");
	EXPECT_EQ(capture.errors[2], "AES key must be either 16 or 32 bytes");
	EXPECT_EQ(capture.errors[6], "The initialization vector (IV) must be exactly 16 bytes.");

	// ECB ignores any IV; 32-byte keys are accepted.
	EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key16, repeated(2, 3)), OK);
	EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key16), ERR_ALREADY_IN_USE);
	EXPECT_EQ(capture.errors.back(), "AESContext already started. Call 'finish' before starting a new one.");
	aes->finish();
	EXPECT_EQ(aes->start(AESContext::MODE_CBC_DECRYPT, repeated(1, 32), iv16), OK);
}

TEST(AESContext, UpdateAndIvStateRefusals) {
	Ref<AESContext> aes = make_aes();
	ReportCapture capture;
	EXPECT_TRUE(aes->update(repeated(0, 16)).is_empty());
	EXPECT_EQ(capture.errors.back(), "AESContext not started. Call 'start' before calling 'update'.");
	EXPECT_TRUE(aes->get_iv_state().is_empty());
	EXPECT_EQ(capture.errors.back(), "Calling 'get_iv_state' only makes sense when the context is started in CBC mode.");
	aes->finish(); // idle finish is silent
	const size_t before = capture.errors.size();

	ASSERT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, repeated(1, 16)), OK);
	EXPECT_TRUE(aes->update(PackedByteArray()).is_empty());
	EXPECT_EQ(capture.errors.size(), before); // empty input: silent
	EXPECT_TRUE(aes->update(repeated(0, 17)).is_empty());
	EXPECT_EQ(capture.errors.back(), "The number of bytes to be encrypted must be multiple of 16. Add padding if needed");
	EXPECT_TRUE(aes->get_iv_state().is_empty());
	EXPECT_EQ(aes->update(repeated(0, 32)).size(), 32); // still running
	aes->finish();
	EXPECT_TRUE(aes->update(repeated(0, 16)).is_empty());
}

TEST(AESContext, ScriptInterfaceIsRegistered) {
	ensure_crypto_types();
	for (const char *method : { "start", "update", "get_iv_state", "finish" }) {
		EXPECT_TRUE(ClassDB::has_method("AESContext", method)) << method;
	}
	EXPECT_EQ(ClassDB::get_integer_constant("AESContext", "MODE_CBC_DECRYPT"), 3);
	EXPECT_EQ(ClassDB::get_integer_constant("AESContext", "MODE_MAX"), 4);
	EXPECT_TRUE(ClassDB::has_enum("AESContext", "Mode"));
}

} // namespace
