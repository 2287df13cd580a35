#include "core/io/fastlz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &p_text) {
	return Bytes(p_text.begin(), p_text.end());
}

// Decodes `p_stream` into a buffer of `p_capacity` bytes; the result is cut
// to what was produced (empty on failure).
Bytes decode(const Bytes &p_stream, int p_capacity) {
	Bytes out(size_t(p_capacity) + 1);
	const int n = fastlz_decompress(p_stream.data(), int64_t(p_stream.size()), out.data(), p_capacity);
	out.resize(size_t(n));
	return out;
}

Bytes encode(int p_level, const Bytes &p_input) {
	Bytes out(p_input.size() + p_input.size() / 20 + 66);
	const int n = fastlz_compress_level(p_level, p_input.data(), int(p_input.size()), out.data());
	out.resize(size_t(n));
	return out;
}

// Text-like data: words from a small vocabulary, so matches are frequent
// but irregular.
Bytes text_like(size_t p_size, uint32_t p_seed) {
	static const char *const words[] = { "the ", "engine ", "node ", "scene ", "render ", "physics ", "of ", "a ",
		"resource ", "signal ", "\n", "frame ", "shader ", "and ", "to " };
	std::mt19937 rng(p_seed);
	Bytes out;
	while (out.size() < p_size) {
		const char *w = words[rng() % (sizeof(words) / sizeof(words[0]))];
		out.insert(out.end(), w, w + strlen(w));
	}
	out.resize(p_size);
	return out;
}

Bytes random_bytes(size_t p_size, uint32_t p_seed) {
	std::mt19937 rng(p_seed);
	Bytes out(p_size);
	for (uint8_t &b : out) {
		b = uint8_t(rng());
	}
	return out;
}

struct HandStream {
	const char *name;
	Bytes stream;
	std::string expected;
};

} // namespace

// Streams written by hand from the block format: every instruction kind of
// both levels.
TEST(FastLZ, DecodesHandMadeStreams) {
	const HandStream cases[] = {
		{ "level 1 literal run", { 0x04, 'h', 'e', 'l', 'l', 'o' }, "hello" },
		{ "level 1 short match", { 0x02, 'x', 'y', 'z', 0x20, 0x02 }, "xyzxyz" },
		{ "level 1 longest short match, overlapping", { 0x00, 'a', 0xC0, 0x00 }, "aaaaaaaaa" },
		{ "level 1 long match", { 0x02, 'a', 'b', 'c', 0xE0, 0x00, 0x02, 0x00, 'X' }, "abcabcabcabcX" },
		{ "level 1 long match of 264", { 0x00, '-', 0xE0, 0xFF, 0x00 }, std::string(265, '-') },
		{ "level 2 literal run", { 0x20 | 0x02, 'o', 'r', 'm' }, "orm" },
		{ "level 2 short match", { 0x20 | 0x01, 'a', 'b', 0x40, 0x01 }, "ababab" },
		{ "level 2 long match, two length bytes", { 0x20, 'q', 0xE0, 0xFF, 0x24, 0x00 }, std::string(1 + 300, 'q') },
		{ "level 2 long match, one length byte", { 0x20, 'r', 0xE0, 0x01, 0x00 }, std::string(1 + 10, 'r') },
	};
	for (const HandStream &c : cases) {
		SCOPED_TRACE(c.name);
		const Bytes got = decode(c.stream, 1000);
		EXPECT_EQ(std::string(got.begin(), got.end()), c.expected);
	}
}

// Near matches end at distance 8,191 in level 2 (8,192 in level 1), and the
// escape 0x1FFF switches level 2 to a far distance of 8,192 + a 16-bit value.
TEST(FastLZ, DecodesFarAndEdgeDistances) {
	const Bytes history = random_bytes(9000, 7);
	for (int level : { 1, 2 }) {
		Bytes stream;
		for (size_t at = 0; at < history.size(); at += 32) {
			const size_t run = std::min<size_t>(32, history.size() - at);
			stream.push_back(uint8_t(run - 1));
			stream.insert(stream.end(), history.begin() + long(at), history.begin() + long(at + run));
		}
		stream[0] |= uint8_t((level - 1) << 5);
		Bytes expected = history;
		auto copy_back = [&](size_t p_distance, size_t p_length) {
			for (size_t i = 0; i < p_length; i++) {
				expected.push_back(expected[expected.size() - p_distance]);
			}
		};
		if (level == 1) {
			// Distance 8,192: offset field 0x1FFF is an ordinary distance here.
			stream.insert(stream.end(), { 0x3F, 0xFF });
			copy_back(8192, 3);
		} else {
			// Near distance 8,191, then far distance 9,000 (= 8,192 + 0x0328).
			stream.insert(stream.end(), { 0x3F, 0xFE });
			copy_back(8191, 3);
			stream.insert(stream.end(), { 0x7F, 0xFF, 0x03, 0x28 });
			copy_back(9000, 5);
		}
		SCOPED_TRACE(level);
		EXPECT_EQ(decode(stream, 20000), expected);
	}
}

TEST(FastLZ, RoundTripsAtBothLevels) {
	const Bytes inputs[] = {
		bytes_of("x"),
		bytes_of("abc"),
		text_like(100, 1),
		text_like(70000, 2),
		random_bytes(5000, 3),
		Bytes(100000, 0x55),
		// Repeats 20,000 bytes apart: only level 2's far form reaches them.
		[] {
			Bytes b = random_bytes(20000, 4);
			Bytes twice = b;
			twice.insert(twice.end(), b.begin(), b.end());
			return twice;
		}(),
	};
	for (int level : { 1, 2 }) {
		for (const Bytes &input : inputs) {
			SCOPED_TRACE(testing::Message() << "level " << level << ", " << input.size() << " bytes");
			const Bytes packed = encode(level, input);
			ASSERT_FALSE(packed.empty());
			EXPECT_EQ(packed[0] >> 5, level - 1);
			EXPECT_EQ(decode(packed, int(input.size())), input);
		}
	}
	// Level 2 finds the far repeat, level 1 cannot.
	Bytes b = random_bytes(20000, 4);
	Bytes twice = b;
	twice.insert(twice.end(), b.begin(), b.end());
	EXPECT_LT(encode(2, twice).size(), 25000u);
	EXPECT_GT(encode(1, twice).size(), 40000u);
	EXPECT_LT(encode(1, text_like(70000, 2)).size(), 70000u / 2);
}

TEST(FastLZ, AutomaticLevelFollowsSize) {
	for (int size : { 65535, 65536 }) {
		const Bytes input = text_like(size_t(size), 9);
		Bytes out(size_t(size) * 2);
		const int n = fastlz_compress(input.data(), size, out.data());
		ASSERT_GT(n, 0);
		EXPECT_EQ(out[0] >> 5, size < 65536 ? 0 : 1);
	}
}

TEST(FastLZ, RefusesBadStreams) {
	const struct {
		const char *name;
		Bytes stream;
	} cases[] = {
		{ "empty", {} },
		{ "unknown level", { 0x40, 'a' } },
		{ "literal run past the input", { 0x05, 'a', 'b' } },
		{ "match before the output start", { 0x00, 'a', 0x20, 0x05 } },
		{ "match with no offset byte", { 0x00, 'a', 0x20 } },
		{ "long match with no length byte", { 0x00, 'a', 0xE0 } },
		{ "level 2 length bytes run out", { 0x20, 'a', 0xE0, 0xFF, 0xFF } },
		{ "level 2 far match cut short", { 0x20, 'a', 0x3F, 0xFF, 0x00 } },
		{ "level 2 far match before the start", { 0x20, 'a', 0x3F, 0xFF, 0x00, 0x00 } },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		uint8_t out[64];
		EXPECT_EQ(fastlz_decompress(c.stream.data(), int64_t(c.stream.size()), out, int(sizeof(out))), 0);
	}
}

TEST(FastLZ, RefusesOutputThatDoesNotFit) {
	const Bytes input = text_like(3000, 5);
	for (int level : { 1, 2 }) {
		const Bytes packed = encode(level, input);
		Bytes out(input.size());
		EXPECT_EQ(fastlz_decompress(packed.data(), int64_t(packed.size()), out.data(), int(input.size()) - 1), 0);
		EXPECT_EQ(fastlz_decompress(packed.data(), int64_t(packed.size()), out.data(), int(input.size())), int(input.size()));
	}
}

// Every prefix and every single-byte corruption decodes within bounds.
TEST(FastLZ, SurvivesTruncationAndCorruption) {
	const Bytes input = text_like(2000, 6);
	for (int level : { 1, 2 }) {
		const Bytes packed = encode(level, input);
		Bytes out(input.size());
		for (size_t cut = 0; cut < packed.size(); cut++) {
			const int n = fastlz_decompress(packed.data(), int64_t(cut), out.data(), int(out.size()));
			ASSERT_GE(n, 0);
			ASSERT_LT(size_t(n), input.size());
		}
		std::mt19937 rng(11);
		for (int round = 0; round < 500; round++) {
			Bytes damaged = packed;
			damaged[rng() % damaged.size()] = uint8_t(rng());
			const int n = fastlz_decompress(damaged.data(), int64_t(damaged.size()), out.data(), int(out.size()));
			ASSERT_GE(n, 0);
			ASSERT_LE(size_t(n), out.size());
		}
	}
}
