// The block-compressed container: byte-exact against golden files, round
// trips across block boundaries in every writable mode, seeking, and damaged
// headers and blocks.

#include "core/io/file_access_compressed.h"
#include "core/report_capture.h"
#include "drivers/io/file_container_test_env.h"

#include <cstring>
#include <random>

namespace {

class CompressedTest : public FileTest {
protected:
	Ref<FileAccessCompressed> open_read(const String &p_path, const String &p_magic = "QCMP", Error *r_error = nullptr) {
		Ref<FileAccessCompressed> f(memnew(FileAccessCompressed));
		f->configure(p_magic);
		const Error err = f->reopen(p_path, FileAccess::READ);
		if (r_error != nullptr) {
			*r_error = err;
		}
		return f;
	}

	/// Writes `p_data` in pieces of `p_piece` bytes into a new container.
	void write_container(const std::string &p_name, const std::vector<uint8_t> &p_data, Compression::Mode p_mode,
			size_t p_piece = 777) {
		Ref<FileAccessCompressed> f(memnew(FileAccessCompressed));
		f->configure("QCMP", p_mode);
		ASSERT_EQ(f->reopen(path(p_name), FileAccess::WRITE), OK);
		for (size_t at = 0; at < p_data.size(); at += p_piece) {
			const size_t n = std::min(p_piece, p_data.size() - at);
			ASSERT_TRUE(f->store_buffer(p_data.data() + at, n));
		}
		f->close();
	}

	std::vector<uint8_t> read_all(const Ref<FileAccessCompressed> &p_file, size_t p_piece) {
		std::vector<uint8_t> out;
		std::vector<uint8_t> piece(p_piece);
		for (;;) {
			const int64_t n = p_file->get_buffer(piece.data(), p_piece);
			EXPECT_GE(n, 0);
			if (n <= 0) {
				break;
			}
			out.insert(out.end(), piece.begin(), piece.begin() + n);
		}
		return out;
	}

	void write_bytes(const std::string &p_name, const std::vector<uint8_t> &p_bytes) {
		write_raw(p_name, std::string(p_bytes.begin(), p_bytes.end()));
	}
};

uint32_t le32(const std::vector<uint8_t> &p_bytes, size_t p_at) {
	return uint32_t(p_bytes[p_at]) | uint32_t(p_bytes[p_at + 1]) << 8 | uint32_t(p_bytes[p_at + 2]) << 16 | uint32_t(p_bytes[p_at + 3]) << 24;
}

void put32(std::vector<uint8_t> &r_bytes, size_t p_at, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes[p_at + i] = uint8_t(p_value >> (8 * i));
	}
}

struct GoldenCase {
	const char *file;
	size_t size;
};

const GoldenCase GOLDEN_DEFLATE[] = {
	{ "deflate_10000.qcmp", 10000 },
	{ "deflate_8192.qcmp", 8192 },
	{ "deflate_empty.qcmp", 0 },
};

} // namespace

TEST_F(CompressedTest, GoldenFilesReadBack) {
	for (const GoldenCase &c : GOLDEN_DEFLATE) {
		SCOPED_TRACE(c.file);
		Error err = FAILED;
		Ref<FileAccessCompressed> f = open_read(String::utf8(golden_path(c.file).c_str()), "QCMP", &err);
		ASSERT_EQ(err, OK);
		EXPECT_EQ(f->get_length(), c.size);
		EXPECT_EQ(f->get_compression_mode(), Compression::MODE_DEFLATE);
		EXPECT_EQ(read_all(f, 1000), pattern(c.size));
		EXPECT_TRUE(f->eof_reached());
		EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	}
	// The script-level magic with GZIP blocks.
	Error err = FAILED;
	Ref<FileAccessCompressed> f = open_read(String::utf8(golden_path("gzip_5000.qcpf").c_str()), "QCPF", &err);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(read_all(f, 4096), pattern(5000));
}

TEST_F(CompressedTest, WritesGoldenBytesExactly) {
	for (const GoldenCase &c : GOLDEN_DEFLATE) {
		SCOPED_TRACE(c.file);
		write_container("out.qcmp", pattern(c.size), Compression::MODE_DEFLATE);
		const std::string written = read_raw("out.qcmp");
		EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), golden_bytes(c.file));
	}
}

TEST_F(CompressedTest, LayoutOfTenThousandBytes) {
	write_container("out.qcmp", pattern(10000), Compression::MODE_FASTLZ);
	const std::string raw = read_raw("out.qcmp");
	const std::vector<uint8_t> bytes(raw.begin(), raw.end());
	ASSERT_GE(bytes.size(), 32u);
	EXPECT_EQ(std::string(raw, 0, 4), "QCMP");
	EXPECT_EQ(le32(bytes, 4), 0u);
	EXPECT_EQ(le32(bytes, 8), 4096u);
	EXPECT_EQ(le32(bytes, 12), 10000u);
	const uint64_t blocks = uint64_t(le32(bytes, 16)) + le32(bytes, 20) + le32(bytes, 24);
	EXPECT_EQ(28 + blocks + 4, bytes.size()); // three blocks, data from offset 28
	EXPECT_EQ(std::string(raw, raw.size() - 4), "QCMP");
}

TEST_F(CompressedTest, RoundTripEveryWritableMode) {
	std::mt19937 rng(7);
	std::vector<uint8_t> data(13000);
	for (size_t i = 0; i < data.size(); i++) {
		data[i] = i % 3 == 0 ? uint8_t(rng()) : uint8_t(i / 64); // partly compressible
	}
	const Compression::Mode modes[] = { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP };
	for (Compression::Mode mode : modes) {
		SCOPED_TRACE(int(mode));
		Ref<FileAccessCompressed> w(memnew(FileAccessCompressed));
		w->configure("QCMP", mode);
		ASSERT_EQ(w->reopen(path("rt.qcmp"), FileAccess::WRITE_READ), OK);
		ASSERT_TRUE(w->store_buffer(data.data(), data.size()));
		// Overwrite across the first block boundary; the length stays.
		w->seek(4090);
		const uint8_t patch[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
		ASSERT_TRUE(w->store_buffer(patch, sizeof(patch)));
		memcpy(data.data() + 4090, patch, sizeof(patch));
		EXPECT_EQ(w->get_length(), data.size());
		EXPECT_EQ(w->get_position(), 4102u);
		w->seek_end(0);
		EXPECT_EQ(w->get_position(), data.size());
		w->close();

		Error err = FAILED;
		Ref<FileAccessCompressed> r = open_read(path("rt.qcmp"), "QCMP", &err);
		ASSERT_EQ(err, OK);
		EXPECT_EQ(read_all(r, 1500), data);
		// Random seeks and reads, some across boundaries.
		for (int i = 0; i < 40; i++) {
			const uint64_t at = rng() % data.size();
			const uint64_t n = 1 + rng() % 6000;
			r->seek(at);
			EXPECT_EQ(r->get_position(), at);
			std::vector<uint8_t> got(n);
			const int64_t read = r->get_buffer(got.data(), n);
			const uint64_t expected = std::min<uint64_t>(n, data.size() - at);
			ASSERT_EQ(read, int64_t(expected));
			EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, data.begin() + at));
			EXPECT_EQ(r->eof_reached(), expected < n);
		}
	}
}

TEST_F(CompressedTest, SeekingAtAndPastTheEnd) {
	write_container("s.qcmp", pattern(20000), Compression::MODE_ZSTD);
	Ref<FileAccessCompressed> r = open_read(path("s.qcmp"));
	ASSERT_TRUE(r->is_open());
	r->seek(3 * 4096 + 10);
	EXPECT_EQ(r->get_position(), 12298u);
	EXPECT_EQ(r->get_8(), pattern(20000)[12298]);

	uint8_t buf[100];
	r->seek(20000 - 40);
	EXPECT_EQ(r->get_buffer(buf, 100), 40);
	EXPECT_TRUE(r->eof_reached());
	EXPECT_EQ(r->get_error(), ERR_FILE_EOF);

	// At the end, and past it: the next read finds nothing.
	for (uint64_t at : { uint64_t(20000), uint64_t(20001), uint64_t(1) << 40 }) {
		r->seek(at);
		EXPECT_FALSE(r->eof_reached());
		EXPECT_EQ(r->get_position(), 20000u);
		EXPECT_EQ(r->get_buffer(buf, 10), 0);
		EXPECT_TRUE(r->eof_reached());
	}
	r->seek_end(-10);
	EXPECT_EQ(r->get_position(), 19990u);
	EXPECT_EQ(r->get_buffer(buf, 100), 10);
	r->seek(0);
	EXPECT_EQ(r->get_buffer(buf, 4), 4);
	EXPECT_EQ(buf[1], pattern(4)[1]);
}

TEST_F(CompressedTest, OpeningModesAndMagic) {
	Ref<FileAccessCompressed> f(memnew(FileAccessCompressed));
	{
		ReportCapture capture;
		EXPECT_EQ(f->reopen(path("x.qcmp"), FileAccess::READ_WRITE), ERR_UNAVAILABLE);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Condition \"p_mode_flags == READ_WRITE\" is true. Returning: ERR_UNAVAILABLE");
	}
	EXPECT_EQ(f->get_magic(), "QCMP");
	f->configure("AB");
	EXPECT_EQ(f->get_magic(), "AB  ");
	f->configure("ABCDEF");
	EXPECT_EQ(f->get_magic(), "ABCD");

	// A container written with one magic is not another's.
	write_container("m.qcmp", pattern(10), Compression::MODE_ZSTD);
	Error err = OK;
	Ref<FileAccessCompressed> r = open_read(path("m.qcmp"), "QCPF", &err);
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_FALSE(r->is_open());

	// Reopening a writer writes its container first.
	Ref<FileAccessCompressed> w(memnew(FileAccessCompressed));
	w->configure("QCMP", Compression::MODE_GZIP);
	ASSERT_EQ(w->reopen(path("first.qcmp"), FileAccess::WRITE), OK);
	w->store_32(1234);
	ASSERT_EQ(w->reopen(path("second.qcmp"), FileAccess::WRITE), OK);
	w->close();
	Ref<FileAccessCompressed> first = open_read(path("first.qcmp"));
	ASSERT_TRUE(first->is_open());
	EXPECT_EQ(first->get_32(), 1234u);
}

TEST_F(CompressedTest, BrotliCannotBeWritten) {
	Ref<FileAccessCompressed> w(memnew(FileAccessCompressed));
	w->configure("QCMP", Compression::MODE_BROTLI);
	ASSERT_EQ(w->reopen(path("b.qcmp"), FileAccess::WRITE), OK);
	w->store_8(1);
	ReportCapture capture;
	w->close();
	EXPECT_FALSE(w->is_open());
	bool reported = false;
	for (const std::string &e : capture.errors) {
		reported |= e == "FileAccessCompressed: Error compressing data.";
	}
	EXPECT_TRUE(reported);
}

TEST_F(CompressedTest, DamagedHeadersAreRefused) {
	const std::vector<uint8_t> good = golden_bytes("deflate_10000.qcmp");
	struct Case {
		const char *name;
		size_t offset;
		uint32_t value;
	};
	const Case cases[] = {
		{ "block size 0", 8, 0 },
		{ "block size huge", 8, 0x80000000u },
		{ "unknown mode", 4, 9 },
		{ "table larger than file", 12, 0xFFFFFFFFu }, // T / 1 + 1 wraps in 32 bits
		{ "block past end", 16, 0x7FFFFFFFu },
		{ "last block past end", 24, 5000 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<uint8_t> bad = good;
		put32(bad, c.offset, c.value);
		if (std::string(c.name) == "table larger than file") {
			put32(bad, 8, 1);
		}
		write_bytes("bad.qcmp", bad);
		ReportCapture capture;
		Error err = OK;
		Ref<FileAccessCompressed> r = open_read(path("bad.qcmp"), "QCMP", &err);
		EXPECT_EQ(err, ERR_FILE_CORRUPT);
		EXPECT_FALSE(r->is_open());
	}
}

TEST_F(CompressedTest, BlockSizeZeroNamesTheFile) {
	std::vector<uint8_t> bad = golden_bytes("deflate_10000.qcmp");
	put32(bad, 8, 0);
	write_bytes("zero.qcmp", bad);
	ReportCapture capture;
	Error err = OK;
	open_read(path("zero.qcmp"), "QCMP", &err);
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Can't open compressed file '" + text(path("zero.qcmp")) + "' with block size 0, it is corrupted.");
}

TEST_F(CompressedTest, DamagedLaterBlockFailsTheRead) {
	std::vector<uint8_t> bad = golden_bytes("deflate_10000.qcmp");
	const size_t second_block = 28 + le32(bad, 16);
	bad[second_block + 5] ^= 0x55;
	write_bytes("flip.qcmp", bad);
	Error err = FAILED;
	Ref<FileAccessCompressed> r = open_read(path("flip.qcmp"), "QCMP", &err);
	ASSERT_EQ(err, OK);
	std::vector<uint8_t> buf(6000);
	ReportCapture capture;
	EXPECT_EQ(r->get_buffer(buf.data(), buf.size()), -1);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "Compressed file is corrupt.");
	// Reads stay refused while the damaged block is current; block 0 is fine.
	EXPECT_EQ(r->get_buffer(buf.data(), 10), -1);
	r->seek(0);
	EXPECT_EQ(r->get_buffer(buf.data(), 10), 10);
}

TEST_F(CompressedTest, TruncatedFilesNeverHang) {
	const std::vector<uint8_t> good = golden_bytes("deflate_10000.qcmp");
	for (size_t cut = 0; cut < good.size(); cut += 37) {
		SCOPED_TRACE(cut);
		write_bytes("cut.qcmp", std::vector<uint8_t>(good.begin(), good.begin() + cut));
		ReportCapture capture;
		Error err = OK;
		Ref<FileAccessCompressed> r = open_read(path("cut.qcmp"), "QCMP", &err);
		// Only the trailing magic may be missing.
		EXPECT_EQ(err, cut >= good.size() - 4 ? OK : (cut < 4 ? ERR_FILE_UNRECOGNIZED : ERR_FILE_CORRUPT));
	}
}
