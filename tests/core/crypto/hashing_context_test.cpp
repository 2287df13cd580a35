// Incremental digests against coreutils values, fed in chunks of several
// sizes, and the state rules of the hashing context.

#include "core/crypto/hashing_context.h"
#include "core/crypto/crypto_test_helpers.h"
#include "core/object/class_db.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

struct DigestCase {
	const char *text;
	int repeat; // the text is repeated this many times
	HashingContext::HashType type;
	const char *digest; // from md5sum, sha1sum, sha256sum
};

const DigestCase DIGESTS[] = {
	{ "abc", 1, HashingContext::HASH_MD5, "900150983cd24fb0d6963f7d28e17f72" },
	{ "abc", 1, HashingContext::HASH_SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d" },
	{ "abc", 1, HashingContext::HASH_SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	{ "The quick brown fox jumps over the lazy dog", 1, HashingContext::HASH_MD5, "9e107d9d372bb6826bd81d3542a419d6" },
	{ "The quick brown fox jumps over the lazy dog", 1, HashingContext::HASH_SHA1, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12" },
	{ "The quick brown fox jumps over the lazy dog", 1, HashingContext::HASH_SHA256, "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592" },
	{ "a", 1000, HashingContext::HASH_MD5, "cabe45dcc9ae5b66ba86600cca6b8ba8" },
	{ "a", 1000, HashingContext::HASH_SHA1, "291e9a6c66994949b57ba5e650361e98fc36b1ba" },
	{ "a", 1000, HashingContext::HASH_SHA256, "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3" },
};

TEST(HashingContext, ChunkedDigestsMatchCoreutils) {
	ensure_crypto_types();
	// Chunk sizes that split blocks unevenly, cross the 64-byte block size
	// and feed everything at once.
	const int CHUNKS[] = { 1, 7, 64, 65, 100000 };
	for (const DigestCase &c : DIGESTS) {
		std::string text;
		for (int i = 0; i < c.repeat; i++) {
			text += c.text;
		}
		for (int chunk : CHUNKS) {
			Ref<HashingContext> ctx;
			ctx.instantiate();
			ASSERT_EQ(ctx->start(c.type), OK);
			for (size_t at = 0; at < text.size(); at += size_t(chunk)) {
				ASSERT_EQ(ctx->update(bytes_of(text.substr(at, size_t(chunk)))), OK);
			}
			const PackedByteArray digest = ctx->finish();
			EXPECT_EQ(to_hex(digest), c.digest) << c.text << " x" << c.repeat << " in chunks of " << chunk;
			EXPECT_EQ(digest.size(), HashingContext::digest_size(c.type));
		}
	}
}

TEST(HashingContext, SecondFinishReportsAndGivesNothing) {
	ensure_crypto_types();
	Ref<HashingContext> ctx;
	ctx.instantiate();
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256), OK);
	ASSERT_EQ(ctx->update(bytes_of("abc")), OK);
	EXPECT_EQ(ctx->finish().size(), 32);
	ReportCapture capture;
	EXPECT_TRUE(ctx->finish().is_empty());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter \"ctx\" is null.");
}

TEST(HashingContext, StartWhileRunningKeepsTheRunningDigest) {
	ensure_crypto_types();
	Ref<HashingContext> ctx;
	ctx.instantiate();
	ASSERT_EQ(ctx->start(HashingContext::HASH_MD5), OK);
	ASSERT_EQ(ctx->update(bytes_of("a")), OK);
	{
		ReportCapture capture;
		EXPECT_EQ(ctx->start(HashingContext::HASH_SHA1), ERR_ALREADY_IN_USE);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Condition \"ctx != nullptr\" is true. Returning: ERR_ALREADY_IN_USE");
		// An empty chunk is refused and changes nothing.
		EXPECT_EQ(ctx->update(PackedByteArray()), FAILED);
	}
	ASSERT_EQ(ctx->update(bytes_of("bc")), OK);
	EXPECT_EQ(to_hex(ctx->finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HashingContext, RefusalsWhenIdleAndUnknownType) {
	ensure_crypto_types();
	Ref<HashingContext> ctx;
	ctx.instantiate();
	ReportCapture capture;
	EXPECT_EQ(ctx->update(bytes_of("x")), ERR_UNCONFIGURED);
	EXPECT_EQ(ctx->start(HashingContext::HashType(3)), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors.size(), 2u);
	// Still idle after the refused start: a valid type starts, and after
	// finish another type does too.
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA1), OK);
	ctx->finish();
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256), OK);
	EXPECT_EQ(to_hex(ctx->finish()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(HashingContext, ScriptInterfaceIsRegistered) {
	ensure_crypto_types();
	EXPECT_TRUE(ClassDB::has_method("HashingContext", "start"));
	EXPECT_TRUE(ClassDB::has_method("HashingContext", "update"));
	EXPECT_TRUE(ClassDB::has_method("HashingContext", "finish"));
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("HashingContext", "HASH_SHA256", &found), 2);
	EXPECT_TRUE(found);
	EXPECT_TRUE(ClassDB::has_enum("HashingContext", "HashType"));
}

} // namespace
