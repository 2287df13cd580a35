#include "core/io/compression.h"

#include "core/error/error_macros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Mode = Compression::Mode;

// Records the condition text and the message of every report, and its kind.
class Reports {
public:
	struct Entry {
		std::string error;
		std::string message;
		ErrorHandlerType type;
	};
	std::vector<Entry> entries;

	Reports() {
		entry.errfunc = &on_error;
		entry.userdata = this;
		add_error_handler(&entry);
	}
	~Reports() { remove_error_handler(&entry); }
	Reports(const Reports &) = delete;
	Reports &operator=(const Reports &) = delete;

private:
	ErrorHandlerList entry;
	static void on_error(void *p_self, const char *, const char *, int, const char *p_error, const char *p_message, bool,
			ErrorHandlerType p_type) {
		static_cast<Reports *>(p_self)->entries.push_back({ p_error, p_message != nullptr ? p_message : "", p_type });
	}
};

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

Bytes bytes_of(const std::string &p_text) {
	return Bytes(p_text.begin(), p_text.end());
}

Bytes compress(const Bytes &p_input, Mode p_mode) {
	const int64_t bound = Compression::get_max_compressed_buffer_size(int64_t(p_input.size()), p_mode);
	EXPECT_GT(bound, 0);
	Bytes out(static_cast<size_t>(bound));
	const int64_t n = Compression::compress(out.data(), p_input.data(), int64_t(p_input.size()), p_mode);
	EXPECT_GE(n, 0);
	EXPECT_LE(n, bound);
	out.resize(size_t(n < 0 ? 0 : n));
	return out;
}

Bytes to_bytes(const Vector<uint8_t> &p_vect) {
	return Bytes(p_vect.ptr(), p_vect.ptr() + p_vect.size());
}

constexpr Mode COMPRESSING_MODES[] = { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD,
	Compression::MODE_GZIP };

const char *mode_name(Mode p_mode) {
	static const char *const names[] = { "FastLZ", "DEFLATE", "Zstandard", "GZIP", "Brotli" };
	return p_mode >= 0 && p_mode <= 4 ? names[p_mode] : "other";
}

// Made once with Python's zlib (level -1, window bits 15 / 31, memory level 8)
// from "Hello, zlib! Hello, zlib! Hello, zlib!".
const Bytes ZLIB_HELLO_DEFLATE = { 0x78, 0x9C, 0xF3, 0x48, 0xCD, 0xC9, 0xC9, 0xD7, 0x51, 0xA8, 0xCA, 0xC9, 0x4C, 0x52,
	0x54, 0xF0, 0xC0, 0xC5, 0x01, 0x00, 0xF5, 0xCF, 0x0C, 0x77 };
const Bytes ZLIB_HELLO_GZIP = { 0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xF3, 0x48, 0xCD, 0xC9,
	0xC9, 0xD7, 0x51, 0xA8, 0xCA, 0xC9, 0x4C, 0x52, 0x54, 0xF0, 0xC0, 0xC5, 0x01, 0x00, 0xEE, 0x86, 0xA6, 0xB3, 0x26,
	0x00, 0x00, 0x00 };
// 40,000 bytes of "ormel " repeated, through Python's zlib (DEFLATE, level -1).
const Bytes ZLIB_ORMEL_40000_DEFLATE = { 0x78, 0x9C, 0xED, 0xC4, 0xB1, 0x0D, 0x00, 0x00, 0x04, 0x00, 0xB0, 0x57, 0x3C,
	0x67, 0x23, 0x12, 0xFF, 0x0F, 0x1C, 0xD2, 0x0E, 0x9D, 0xED, 0xAC, 0x18, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB,
	0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6,
	0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D,
	0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB, 0xFF, 0x01, 0x97, 0xB2, 0x81, 0x90 };
// The same 40,000 bytes through the Brotli encoder (quality 5, window 22).
const Bytes BROTLI_ORMEL_40000 = { 0x1B, 0x3F, 0x9C, 0x00, 0x04, 0x36, 0xC6, 0xD6, 0xF5, 0x1F, 0x5F, 0x11, 0x14, 0xB7,
	0xC5, 0x81, 0x7E, 0x12, 0x60, 0xAF, 0x01 };
// "Hello, Brotli! Hello, Brotli! Hello, Brotli!" through the Brotli encoder.
const Bytes BROTLI_HELLO = { 0x1B, 0x2B, 0x00, 0x00, 0xC4, 0x6D, 0x6C, 0x5D, 0xFD, 0x9E, 0xE5, 0x72, 0x5D, 0x21,
	0x08, 0xA2, 0x52, 0x84, 0xA8, 0x12, 0x3E, 0xC9, 0x9A, 0x0B, 0xBE, 0xFD, 0x29, 0x01 };
// "Hello, zstd! Hello, zstd! Hello, zstd!" through the zstd command-line tool (-19).
const Bytes ZSTD_CLI_HELLO = { 0x28, 0xB5, 0x2F, 0xFD, 0x04, 0x68, 0x9D, 0x00, 0x00, 0x68, 0x48, 0x65, 0x6C, 0x6C,
	0x6F, 0x2C, 0x20, 0x7A, 0x73, 0x74, 0x64, 0x21, 0x20, 0x01, 0x00, 0xB0, 0xCC, 0x2F, 0xA0, 0x70, 0xE5, 0xEC };

Bytes ormel_40000() {
	Bytes out(40000);
	for (size_t i = 0; i < out.size(); i++) {
		out[i] = uint8_t("ormel "[i % 6]);
	}
	return out;
}

int32_t decompress_dynamic(Vector<uint8_t> &r_out, int64_t p_max, const Bytes &p_src, Mode p_mode) {
	return Compression::decompress_dynamic(&r_out, p_max, p_src.data(), int64_t(p_src.size()), p_mode);
}

} // namespace

TEST(Compression, SettingsStartAtTheirDefaults) {
	EXPECT_FALSE(Compression::zstd_long_distance_matching);
	EXPECT_EQ(Compression::zstd_level, 3);
	EXPECT_EQ(Compression::zstd_window_log_size, 27);
	EXPECT_EQ(Compression::zlib_level, -1);
	EXPECT_EQ(Compression::gzip_level, -1);
}

TEST(Compression, RoundTripsEveryCompressingMode) {
	const Bytes inputs[] = { {}, bytes_of("tiny!"), random_bytes(5000, 1), text_like(100000, 2), Bytes(200000, 'z') };
	for (Mode mode : COMPRESSING_MODES) {
		for (const Bytes &input : inputs) {
			SCOPED_TRACE(testing::Message() << mode_name(mode) << ", " << input.size() << " bytes");
			const Bytes packed = compress(input, mode);
			ASSERT_FALSE(packed.empty());
			Bytes out(input.size() + 1);
			const int64_t n = Compression::decompress(out.data(), int64_t(input.size()), packed.data(), int64_t(packed.size()), mode);
			ASSERT_EQ(n, int64_t(input.size()));
			out.resize(input.size());
			EXPECT_EQ(out, input);
			if (input.size() >= 100000) {
				EXPECT_LT(packed.size(), input.size() / 2);
			}
			if (mode == Compression::MODE_DEFLATE || mode == Compression::MODE_GZIP) {
				Vector<uint8_t> dynamic;
				EXPECT_EQ(decompress_dynamic(dynamic, -1, packed, mode), 0);
				EXPECT_EQ(to_bytes(dynamic), input);
			}
		}
	}
}

TEST(Compression, MaxCompressedBufferSize) {
	const struct {
		Mode mode;
		int64_t size;
		int64_t expected;
	} cases[] = {
		{ Compression::MODE_FASTLZ, 0, 66 },
		{ Compression::MODE_FASTLZ, 10, 66 },
		{ Compression::MODE_FASTLZ, 1000, 1060 },
		{ Compression::MODE_FASTLZ, 4096, 4341 },
		{ Compression::MODE_FASTLZ, 2147483647, 2276332665 },
		{ Compression::MODE_ZSTD, 0, 64 },
		{ Compression::MODE_ZSTD, 100, 163 },
		{ Compression::MODE_ZSTD, 131072, 131584 },
		// zlib's tight bound for its default parameters plus the wrapper
		// (6 bytes for zlib, 18 for gzip).
		{ Compression::MODE_DEFLATE, 0, 13 },
		{ Compression::MODE_DEFLATE, 100000, 100000 + 24 + 6 + 7 + 6 },
		{ Compression::MODE_GZIP, 100000, 100000 + 24 + 6 + 7 + 18 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << mode_name(c.mode) << " " << c.size);
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(c.size, c.mode), c.expected);
	}
}

TEST(Compression, RefusesSizesAndModesItCannotHandle) {
	const std::string fastlz_message = "Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.";
	const std::string zlib_message = "Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.";
	const std::string size_condition = "Condition \"p_src_size > (2147483647)\" is true. Returning: -1";
	const std::string failed = "Method/function failed. Returning: -1";
	const struct {
		Mode mode;
		int64_t size;
		std::string error;
		std::string message;
	} cases[] = {
		{ Compression::MODE_FASTLZ, 2147483648, size_condition, fastlz_message },
		{ Compression::MODE_DEFLATE, 2147483648, size_condition, zlib_message },
		{ Compression::MODE_GZIP, 2147483648, size_condition, zlib_message },
		{ Compression::MODE_BROTLI, 10, failed, "Only brotli decompression is supported." },
		{ Mode(5), 10, failed, "" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		Reports reports;
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(c.size, c.mode), -1);
		uint8_t dst[256];
		const uint8_t src[16] = {};
		if (c.size <= int64_t(sizeof(src))) {
			EXPECT_EQ(Compression::compress(dst, src, c.size, c.mode), -1);
		}
		ASSERT_FALSE(reports.entries.empty());
		for (const auto &entry : reports.entries) {
			EXPECT_EQ(entry.error, c.error);
			EXPECT_EQ(entry.message, c.message);
		}
	}
	Reports reports;
	uint8_t dst[16];
	const uint8_t src[4] = {};
	EXPECT_EQ(Compression::decompress(dst, sizeof(dst), src, sizeof(src), Mode(5)), -1);
	ASSERT_EQ(reports.entries.size(), 1u);
	EXPECT_EQ(reports.entries[0].error, failed);
	EXPECT_EQ(Compression::decompress(dst, 2147483648, src, sizeof(src), Compression::MODE_FASTLZ), -1);
	EXPECT_EQ(reports.entries.back().error, "Condition \"p_dst_max_size > (2147483647)\" is true. Returning: -1");
	EXPECT_EQ(reports.entries.back().message, "Cannot decompress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
	EXPECT_EQ(Compression::decompress(dst, 2147483648, src, sizeof(src), Compression::MODE_GZIP), -1);
	EXPECT_EQ(reports.entries.back().message, "Cannot decompress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
	// Negative sizes are refused rather than handed to a codec.
	EXPECT_EQ(Compression::compress(dst, src, -1, Compression::MODE_ZSTD), -1);
	EXPECT_EQ(Compression::decompress(dst, -1, src, sizeof(src), Compression::MODE_FASTLZ), -1);
}

TEST(Compression, FastLZPadsTinyInputsToOneBlock) {
	const Bytes five = bytes_of("abcde");
	Bytes padded = five;
	padded.resize(16, 0);
	EXPECT_EQ(compress(five, Compression::MODE_FASTLZ), compress(padded, Compression::MODE_FASTLZ));
	const Bytes packed = compress(five, Compression::MODE_FASTLZ);
	uint8_t out[5];
	EXPECT_EQ(Compression::decompress(out, 5, packed.data(), int64_t(packed.size()), Compression::MODE_FASTLZ), 5);
	EXPECT_EQ(Bytes(out, out + 5), five);
	// Corrupt data must not pass for five good bytes.
	const uint8_t bad[] = { 0x00, 'a', 0x20, 0x09 };
	EXPECT_EQ(Compression::decompress(out, 5, bad, sizeof(bad), Compression::MODE_FASTLZ), 0);
}

TEST(Compression, FastLZLevelFollowsSourceSize) {
	for (size_t size : { size_t(65535), size_t(65536) }) {
		const Bytes input = text_like(size, 3);
		const Bytes packed = compress(input, Compression::MODE_FASTLZ);
		EXPECT_EQ(packed[0] >> 5, size < 65536 ? 0 : 1);
		Bytes out(size);
		EXPECT_EQ(Compression::decompress(out.data(), int64_t(size), packed.data(), int64_t(packed.size()), Compression::MODE_FASTLZ), int64_t(size));
		EXPECT_EQ(out, input);
	}
}

TEST(Compression, ZlibOutputMatchesTheReferenceBytes) {
	const Bytes hello = bytes_of("Hello, zlib! Hello, zlib! Hello, zlib!");
	EXPECT_EQ(compress(hello, Compression::MODE_DEFLATE), ZLIB_HELLO_DEFLATE);
	EXPECT_EQ(compress(hello, Compression::MODE_GZIP), ZLIB_HELLO_GZIP);
	EXPECT_EQ(compress(ormel_40000(), Compression::MODE_DEFLATE), ZLIB_ORMEL_40000_DEFLATE);
}

TEST(Compression, ZlibLevelSettingsApply) {
	const Bytes input = text_like(50000, 4);
	const Bytes normal = compress(input, Compression::MODE_GZIP);
	Compression::gzip_level = 0;
	const Bytes stored = compress(input, Compression::MODE_GZIP);
	Compression::gzip_level = -1;
	Compression::zlib_level = 0;
	const Bytes stored_deflate = compress(input, Compression::MODE_DEFLATE);
	Compression::zlib_level = -1;
	EXPECT_GT(stored.size(), input.size());
	EXPECT_GT(stored_deflate.size(), input.size());
	EXPECT_LT(normal.size(), input.size() / 2);
}

TEST(Compression, DecodesStreamsOfOtherTools) {
	const struct {
		Mode mode;
		const Bytes &stream;
		Bytes expected;
	} cases[] = {
		{ Compression::MODE_DEFLATE, ZLIB_HELLO_DEFLATE, bytes_of("Hello, zlib! Hello, zlib! Hello, zlib!") },
		{ Compression::MODE_GZIP, ZLIB_HELLO_GZIP, bytes_of("Hello, zlib! Hello, zlib! Hello, zlib!") },
		{ Compression::MODE_ZSTD, ZSTD_CLI_HELLO, bytes_of("Hello, zstd! Hello, zstd! Hello, zstd!") },
		{ Compression::MODE_BROTLI, BROTLI_HELLO, bytes_of("Hello, Brotli! Hello, Brotli! Hello, Brotli!") },
		{ Compression::MODE_BROTLI, BROTLI_ORMEL_40000, ormel_40000() },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		Bytes out(c.expected.size());
		EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), c.stream.data(), int64_t(c.stream.size()), c.mode),
				int64_t(c.expected.size()));
		EXPECT_EQ(out, c.expected);
	}
}

TEST(Compression, DecompressIntoTooSmallBufferFails) {
	const Bytes input = text_like(3000, 5);
	const struct {
		Mode mode;
		Bytes stream;
	} cases[] = {
		{ Compression::MODE_FASTLZ, compress(input, Compression::MODE_FASTLZ) },
		{ Compression::MODE_DEFLATE, compress(input, Compression::MODE_DEFLATE) },
		{ Compression::MODE_ZSTD, compress(input, Compression::MODE_ZSTD) },
		{ Compression::MODE_GZIP, compress(input, Compression::MODE_GZIP) },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		Reports reports;
		Bytes out(input.size());
		const int64_t n = Compression::decompress(out.data(), int64_t(input.size()) - 1, c.stream.data(), int64_t(c.stream.size()), c.mode);
		if (c.mode == Compression::MODE_FASTLZ) {
			EXPECT_EQ(n, 0);
		} else if (c.mode == Compression::MODE_ZSTD) {
			EXPECT_LT(n, -1);
		} else {
			EXPECT_EQ(n, -1);
			ASSERT_EQ(reports.entries.size(), 1u);
			EXPECT_EQ(reports.entries[0].error, "Condition \"err != 1\" is true. Returning: -1");
		}
	}
	Reports reports;
	Bytes out(39999);
	EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), BROTLI_ORMEL_40000.data(), int64_t(BROTLI_ORMEL_40000.size()), Compression::MODE_BROTLI), -1);
	ASSERT_EQ(reports.entries.size(), 1u);
	EXPECT_EQ(reports.entries[0].error, "Condition \"res != BROTLI_DECODER_RESULT_SUCCESS\" is true. Returning: -1");
}

// Truncated and damaged input of every mode fails or stays within the
// destination; it never crashes or over-reads (the sanitizer build checks).
TEST(Compression, SurvivesTruncatedAndCorruptInput) {
	const Bytes input = text_like(20000, 6);
	const struct {
		Mode mode;
		Bytes stream;
	} cases[] = {
		{ Compression::MODE_FASTLZ, compress(input, Compression::MODE_FASTLZ) },
		{ Compression::MODE_DEFLATE, compress(input, Compression::MODE_DEFLATE) },
		{ Compression::MODE_ZSTD, compress(input, Compression::MODE_ZSTD) },
		{ Compression::MODE_GZIP, compress(input, Compression::MODE_GZIP) },
		{ Compression::MODE_BROTLI, BROTLI_HELLO },
	};
	Reports reports;
	std::mt19937 rng(12);
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		Bytes out(input.size());
		for (size_t cut = 0; cut < c.stream.size(); cut += 1 + c.stream.size() / 200) {
			const int64_t n = Compression::decompress(out.data(), int64_t(out.size()), c.stream.data(), int64_t(cut), c.mode);
			EXPECT_LE(n, c.mode == Compression::MODE_FASTLZ ? int64_t(out.size()) - 1 : 0) << cut;
		}
		for (int round = 0; round < 200; round++) {
			Bytes damaged = c.stream;
			damaged[rng() % damaged.size()] ^= uint8_t(1 + rng() % 255);
			const int64_t n = Compression::decompress(out.data(), int64_t(out.size()), damaged.data(), int64_t(damaged.size()), c.mode);
			EXPECT_LE(n, int64_t(out.size()));
			if (c.mode == Compression::MODE_DEFLATE || c.mode == Compression::MODE_GZIP || c.mode == Compression::MODE_BROTLI) {
				Vector<uint8_t> dynamic;
				const int32_t err = decompress_dynamic(dynamic, 1 << 20, damaged, c.mode);
				if (err != 0) {
					EXPECT_TRUE(dynamic.is_empty());
				}
			}
		}
	}
}

TEST(Compression, DynamicGrowsToTheStreamAndHonoursTheCap) {
	const Bytes expected = ormel_40000();
	Bytes gzip = compress(expected, Compression::MODE_GZIP);
	const struct {
		Mode mode;
		const Bytes &stream;
	} cases[] = {
		{ Compression::MODE_GZIP, gzip },
		{ Compression::MODE_DEFLATE, ZLIB_ORMEL_40000_DEFLATE },
		{ Compression::MODE_BROTLI, BROTLI_ORMEL_40000 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		for (int64_t max : { int64_t(-1), int64_t(40000), int64_t(1) << 40 }) {
			Vector<uint8_t> out;
			EXPECT_EQ(decompress_dynamic(out, max, c.stream, c.mode), 0);
			EXPECT_EQ(out.size(), 40000);
			EXPECT_EQ(to_bytes(out), expected);
		}
		for (int64_t max : { int64_t(0), int64_t(10000), int64_t(16384), int64_t(39999) }) {
			Vector<uint8_t> out;
			out.push_back(7);
			Reports reports;
			EXPECT_EQ(decompress_dynamic(out, max, c.stream, c.mode), -5) << max;
			EXPECT_TRUE(out.is_empty());
			EXPECT_TRUE(reports.entries.empty());
		}
	}
}

TEST(Compression, DynamicIgnoresBytesAfterTheStream) {
	Bytes stream = ZLIB_HELLO_GZIP;
	stream.insert(stream.end(), { 'j', 'u', 'n', 'k' });
	Vector<uint8_t> out;
	EXPECT_EQ(decompress_dynamic(out, -1, stream, Compression::MODE_GZIP), 0);
	EXPECT_EQ(to_bytes(out), bytes_of("Hello, zlib! Hello, zlib! Hello, zlib!"));
}

// A stream that ends early stops with -5 instead of growing for ever.
TEST(Compression, DynamicStopsOnTruncatedStreams) {
	const Bytes gzip = compress(text_like(100000, 7), Compression::MODE_GZIP);
	const struct {
		Mode mode;
		const Bytes &stream;
	} cases[] = {
		{ Compression::MODE_DEFLATE, ZLIB_ORMEL_40000_DEFLATE },
		{ Compression::MODE_GZIP, gzip },
		{ Compression::MODE_BROTLI, BROTLI_ORMEL_40000 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(mode_name(c.mode));
		for (size_t cut = 1; cut < c.stream.size(); cut += 1 + c.stream.size() / 300) {
			Vector<uint8_t> out;
			const Bytes prefix(c.stream.begin(), c.stream.begin() + long(cut));
			EXPECT_EQ(decompress_dynamic(out, -1, prefix, c.mode), -5) << cut;
			EXPECT_TRUE(out.is_empty());
		}
	}
}

TEST(Compression, DynamicReportsCorruptStreams) {
	Reports reports;
	Vector<uint8_t> out;
	const Bytes not_zlib = bytes_of("this is not a zlib stream");
	EXPECT_EQ(decompress_dynamic(out, -1, not_zlib, Compression::MODE_DEFLATE), -3);
	EXPECT_TRUE(out.is_empty());
	ASSERT_EQ(reports.entries.size(), 1u);
	EXPECT_EQ(reports.entries[0].type, ERR_HANDLER_WARNING);
	EXPECT_EQ(reports.entries[0].error, "incorrect header check");

	reports.entries.clear();
	Bytes brotli = BROTLI_HELLO;
	brotli[0] = 0xFF;
	EXPECT_EQ(decompress_dynamic(out, -1, brotli, Compression::MODE_BROTLI), -3);
	EXPECT_TRUE(out.is_empty());
	ASSERT_EQ(reports.entries.size(), 1u);
	EXPECT_EQ(reports.entries[0].type, ERR_HANDLER_WARNING);
	EXPECT_EQ(reports.entries[0].error, "_ERROR_FORMAT_PADDING_2");
}

TEST(Compression, DynamicRefusesOtherModesAndEmptySources) {
	const Bytes stream = ZSTD_CLI_HELLO;
	for (Mode mode : { Compression::MODE_FASTLZ, Compression::MODE_ZSTD, Mode(5) }) {
		Reports reports;
		Vector<uint8_t> out;
		EXPECT_EQ(decompress_dynamic(out, -1, stream, mode), -1);
		ASSERT_EQ(reports.entries.size(), 1u);
		EXPECT_EQ(reports.entries[0].error, "Condition \"p_mode != MODE_DEFLATE && p_mode != MODE_GZIP\" is true. Returning: (-1)");
	}
	Reports reports;
	Vector<uint8_t> out;
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, stream.data(), 0, Compression::MODE_GZIP), -3);
	ASSERT_EQ(reports.entries.size(), 1u);
	EXPECT_EQ(reports.entries[0].error, "Condition \"p_src_size <= 0\" is true. Returning: (-3)");
}

TEST(Compression, ZstdLongDistanceMatchingRoundTrips) {
	Bytes input = random_bytes(300000, 8);
	input.insert(input.end(), input.begin(), input.end());
	Compression::zstd_long_distance_matching = true;
	Compression::zstd_window_log_size = 30;
	const Bytes packed = compress(input, Compression::MODE_ZSTD);
	Bytes out(input.size());
	const int64_t n = Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()), Compression::MODE_ZSTD);
	Compression::zstd_long_distance_matching = false;
	Compression::zstd_window_log_size = 27;
	EXPECT_EQ(n, int64_t(input.size()));
	EXPECT_EQ(out, input);
	EXPECT_LT(packed.size(), input.size() * 6 / 10);
	// The shared context is rebuilt for the default settings again.
	const Bytes again = compress(input, Compression::MODE_ZSTD);
	EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), again.data(), int64_t(again.size()), Compression::MODE_ZSTD), int64_t(input.size()));
}
