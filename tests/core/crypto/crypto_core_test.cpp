// The CTR-DRBG random generator, its OS entropy source and Base64 text.

#include "core/crypto/crypto_core.h"
#include "core/crypto/entropy_source.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<size_t> piece_sizes;

int recording_source(void *r_buffer, size_t p_bytes) {
	piece_sizes.push_back(p_bytes);
	std::memset(r_buffer, 0x5A, p_bytes);
	return 0;
}

int failing_source(void *, size_t) {
	return -1;
}

/// Restores the real entropy source when a test ends.
struct EntropySourceScope {
	explicit EntropySourceScope(int (*p_source)(void *, size_t)) { set_os_entropy_piece_source_for_tests(p_source); }
	~EntropySourceScope() { set_os_entropy_piece_source_for_tests(nullptr); }
};

TEST(CryptoCoreEntropy, DrawsInPiecesOfAtMost256Bytes) {
	EntropySourceScope scope(&recording_source);
	piece_sizes.clear();
	uint8_t buffer[600];
	ASSERT_EQ(get_os_entropy(buffer, sizeof(buffer)), OK);
	EXPECT_EQ(piece_sizes, (std::vector<size_t>{ 256, 256, 88 }));
	EXPECT_EQ(buffer[599], 0x5A);

	size_t written = 99;
	EXPECT_EQ(CryptoCore::_entropy_poll(nullptr, buffer, 40, &written), 0);
	EXPECT_EQ(written, 40u);
}

TEST(CryptoCoreEntropy, FailingSourceFailsThePollAndTheSeeding) {
	EntropySourceScope scope(&failing_source);
	uint8_t buffer[16];
	size_t written = 99;
	ReportCapture capture;
	EXPECT_EQ(CryptoCore::_entropy_poll(nullptr, buffer, sizeof(buffer), &written), -0x003C);
	EXPECT_EQ(written, 0u);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Condition \"getentropy(r_buffer + ofs, chunk)\" is true. Returning: FAILED");
	EXPECT_EQ(capture.errors[1], "Condition \"err\" is true. Returning: -0x003C");

	CryptoCore::Drbg drbg;
	EXPECT_EQ(drbg.init(), FAILED);
	// Still unseeded: nothing is handed out.
	EXPECT_EQ(drbg.get_random_bytes(buffer, sizeof(buffer)), ERR_UNCONFIGURED);
}

TEST(CryptoCoreDrbg, RefusesUntilSeeded) {
	CryptoCore::Drbg drbg;
	uint8_t buffer[8] = {};
	ReportCapture capture;
	EXPECT_EQ(drbg.get_random_bytes(buffer, sizeof(buffer)), ERR_UNCONFIGURED);
	EXPECT_EQ(capture.errors.size(), 1u);
	ASSERT_EQ(drbg.init(), OK);
	EXPECT_EQ(drbg.get_random_bytes(buffer, sizeof(buffer)), OK);
}

TEST(CryptoCoreDrbg, RequestSizesUpTo1024) {
	CryptoCore::Drbg drbg;
	ASSERT_EQ(drbg.init(), OK);
	std::vector<uint8_t> buffer(1025, 0);
	EXPECT_EQ(drbg.get_random_bytes(buffer.data(), 0), OK);
	EXPECT_EQ(buffer[0], 0);
	EXPECT_EQ(drbg.get_random_bytes(buffer.data(), 1024), OK);
	ReportCapture capture;
	EXPECT_EQ(drbg.get_random_bytes(buffer.data(), 1025), FAILED);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"ret\" is true. Returning: FAILED");
}

TEST(CryptoCoreDrbg, SeparateGeneratorsDiffer) {
	CryptoCore::Drbg a;
	CryptoCore::Drbg b;
	ASSERT_EQ(a.init(), OK);
	ASSERT_EQ(b.init(), OK);
	uint8_t first[32];
	uint8_t second[32];
	uint8_t third[32];
	ASSERT_EQ(a.get_random_bytes(first, sizeof(first)), OK);
	ASSERT_EQ(b.get_random_bytes(second, sizeof(second)), OK);
	ASSERT_EQ(a.get_random_bytes(third, sizeof(third)), OK);
	EXPECT_NE(std::memcmp(first, second, sizeof(first)), 0);
	EXPECT_NE(std::memcmp(first, third, sizeof(first)), 0);
}

TEST(CryptoCoreBase64, PaddingAndLengths) {
	const uint8_t bytes[] = { 'f', 'o', 'o', 'b', 'a', 'r', 0xFF };
	struct Case {
		int count;
		const char *text;
	};
	const Case CASES[] = {
		{ 0, "" },
		{ 1, "Zg==" },
		{ 2, "Zm8=" },
		{ 3, "Zm9v" },
		{ 4, "Zm9vYg==" },
		{ 6, "Zm9vYmFy" },
		{ 7, "Zm9vYmFy/w==" },
	};
	for (const Case &c : CASES) {
		EXPECT_EQ(CryptoCore::base64_to_text(bytes, c.count), String(c.text)) << c.count;
	}
}

} // namespace
