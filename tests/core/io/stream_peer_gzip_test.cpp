// Incremental gzip and zlib coding, checked against zlib's own one-shot output.

#include "core/io/stream_peer_gzip.h"

#include "core/object/class_db.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &p_text) {
	return Bytes(p_text.begin(), p_text.end());
}

/// Varied but compressible text of `p_size` bytes.
Bytes sample_text(size_t p_size) {
	Bytes out;
	uint32_t state = 12345;
	while (out.size() < p_size) {
		state = state * 1103515245u + 12345u;
		const std::string word = "word" + std::to_string((state >> 16) % 97) + " ";
		out.insert(out.end(), word.begin(), word.end());
	}
	out.resize(p_size);
	return out;
}

/// zlib's one-shot coding: window bits 15 + 16 for gzip, 15 for the zlib wrapper.
Bytes zlib_compress(const Bytes &p_input, bool p_use_deflate) {
	z_stream stream = {};
	EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, p_use_deflate ? 15 : 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
	Bytes out(deflateBound(&stream, uLong(p_input.size())) + 64);
	stream.next_in = const_cast<Bytef *>(p_input.data());
	stream.avail_in = uInt(p_input.size());
	stream.next_out = out.data();
	stream.avail_out = uInt(out.size());
	EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

Bytes zlib_decompress(const Bytes &p_input, bool p_use_deflate) {
	z_stream stream = {};
	EXPECT_EQ(inflateInit2(&stream, p_use_deflate ? 15 : 31), Z_OK);
	Bytes out(1 << 22);
	stream.next_in = const_cast<Bytef *>(p_input.data());
	stream.avail_in = uInt(p_input.size());
	stream.next_out = out.data();
	stream.avail_out = uInt(out.size());
	EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
	out.resize(stream.total_out);
	inflateEnd(&stream);
	return out;
}

/// Feeds all input through `p_peer`, reading output whenever it stops taking input.
Bytes pump(StreamPeerGZIP *p_peer, const Bytes &p_input, int p_chunk) {
	Bytes out;
	uint8_t block[4096];
	size_t offset = 0;
	int stalls = 0;
	while (offset < p_input.size() && stalls < 1000) {
		const int count = int(std::min(p_input.size() - offset, size_t(p_chunk)));
		int sent = 0;
		EXPECT_EQ(p_peer->put_partial_data(p_input.data() + offset, count, sent), OK);
		offset += size_t(sent);
		stalls = sent == 0 ? stalls + 1 : 0;
		int received = 0;
		do {
			EXPECT_EQ(p_peer->get_partial_data(block, sizeof(block), received), OK);
			out.insert(out.end(), block, block + received);
		} while (received > 0);
	}
	EXPECT_EQ(offset, p_input.size());
	return out;
}

Bytes drain(StreamPeerGZIP *p_peer) {
	Bytes out(size_t(p_peer->get_available_bytes()));
	EXPECT_EQ(p_peer->get_data(out.data(), int(out.size())), OK);
	return out;
}

class StreamPeerGZIPTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_stream_peer_types();
	}
};

TEST_F(StreamPeerGZIPTest, CompressionGivesWhatZlibReads) {
	struct Row {
		bool use_deflate;
		Bytes header;
	};
	const Row rows[] = { { false, { 0x1F, 0x8B, 0x08 } }, { true, { 0x78, 0x9C } } };
	for (const Row &row : rows) {
		for (const Bytes &input : { bytes_of("hello"), sample_text(300000) }) {
			SCOPED_TRACE(std::string(row.use_deflate ? "zlib" : "gzip") + " " + std::to_string(input.size()));
			Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
			ASSERT_EQ(peer->start_compression(row.use_deflate), OK);
			Bytes coded = pump(peer.ptr(), input, 10000);
			ASSERT_EQ(peer->finish(), OK);
			const Bytes rest = drain(peer.ptr());
			coded.insert(coded.end(), rest.begin(), rest.end());
			ASSERT_GE(coded.size(), row.header.size());
			EXPECT_EQ(Bytes(coded.begin(), coded.begin() + long(row.header.size())), row.header);
			EXPECT_EQ(zlib_decompress(coded, row.use_deflate), input);
			// Same library, same settings: the very bytes of a one-shot run.
			EXPECT_EQ(coded, zlib_compress(input, row.use_deflate));
		}
	}
}

TEST_F(StreamPeerGZIPTest, DecompressionReadsZlibOutputInPieces) {
	const Bytes input = sample_text(200000);
	for (bool use_deflate : { false, true }) {
		for (int chunk : { 1, 700, 100000 }) {
			SCOPED_TRACE(std::to_string(use_deflate) + " chunk " + std::to_string(chunk));
			Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
			ASSERT_EQ(peer->start_decompression(use_deflate, 4096), OK);
			EXPECT_EQ(pump(peer.ptr(), zlib_compress(input, use_deflate), chunk), input);
		}
	}
}

TEST_F(StreamPeerGZIPTest, WrongWrapperIsRefused) {
	Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
	ASSERT_EQ(peer->start_decompression(true), OK);
	const Bytes gzip = zlib_compress(bytes_of("hello"), false);
	ReportCapture capture;
	EXPECT_EQ(peer->put_data(gzip.data(), int(gzip.size())), FAILED);
}

TEST_F(StreamPeerGZIPTest, SmallInputCannotExpandBeyondTheRing) {
	// 4 MiB of zeros compress to a few kilobytes.
	const Bytes zeros(4 << 20, 0);
	const Bytes coded = zlib_compress(zeros, false);
	ASSERT_LT(coded.size(), 8192u);

	Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
	ASSERT_EQ(peer->start_decompression(false), OK); // Ring of 65536 bytes.
	int sent = 0;
	ASSERT_EQ(peer->put_partial_data(coded.data(), int(coded.size()), sent), OK);
	EXPECT_LT(sent, int(coded.size()));
	EXPECT_GE(peer->get_available_bytes(), 65536 - 1 - 1024);
	EXPECT_LE(peer->get_available_bytes(), 65535);
	{
		ReportCapture capture;
		EXPECT_EQ(peer->put_data(coded.data() + sent, int(coded.size()) - sent), ERR_OUT_OF_MEMORY);
	}
	// Reading the output lets the rest be offered again, and all of it arrives.
	Ref<StreamPeerGZIP> fresh = memnew(StreamPeerGZIP);
	ASSERT_EQ(fresh->start_decompression(false), OK);
	EXPECT_EQ(pump(fresh.ptr(), coded, int(coded.size())), zeros);
}

TEST_F(StreamPeerGZIPTest, BufferSizes) {
	struct Row {
		int buffer_size;
		Error start;
		bool takes_input;
	};
	const Row rows[] = {
		{ 0, ERR_INVALID_PARAMETER, false },
		{ -5, ERR_INVALID_PARAMETER, false },
		{ 1, OK, false },
		{ 1024, OK, false }, // At most 1023 bytes free: never more than 1024.
		{ 1025, OK, true }, // Rounded up to 2048.
		{ 65535, OK, true },
		{ (1 << 30) + 1, ERR_INVALID_PARAMETER, false },
	};
	const Bytes input = bytes_of("some input");
	for (const Row &row : rows) {
		SCOPED_TRACE(row.buffer_size);
		Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
		ReportCapture capture;
		ASSERT_EQ(peer->start_compression(false, row.buffer_size), row.start);
		if (row.start != OK) {
			EXPECT_EQ(capture.errors.size(), 1u);
			continue;
		}
		int sent = -1;
		EXPECT_EQ(peer->put_partial_data(input.data(), int(input.size()), sent), OK);
		EXPECT_EQ(sent, row.takes_input ? int(input.size()) : 0);
	}
}

TEST_F(StreamPeerGZIPTest, States) {
	Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
	ReportCapture capture;
	uint8_t byte = 0;
	EXPECT_EQ(peer->finish(), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->put_data(&byte, 1), ERR_UNCONFIGURED);
	ASSERT_EQ(peer->start_decompression(), OK);
	EXPECT_EQ(peer->finish(), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->start_compression(), ERR_ALREADY_IN_USE);
	peer->clear();
	ASSERT_EQ(peer->start_compression(), OK);
	ASSERT_EQ(peer->finish(), OK);
	EXPECT_EQ(peer->finish(), OK); // Finishing again adds nothing.
	const int waiting = peer->get_available_bytes();
	EXPECT_GT(waiting, 0);
	EXPECT_EQ(peer->put_data(&byte, 1), FAILED); // A finished stream takes no input.

	uint8_t out[100];
	EXPECT_EQ(peer->get_data(out, 100), ERR_UNAVAILABLE);
	EXPECT_EQ(peer->get_available_bytes(), 0); // Delivered and consumed all the same.
}

TEST_F(StreamPeerGZIPTest, FinishWaitsForRoomInsteadOfDroppingOutput) {
	// Incompressible input of 12000 bytes with a ring of 2048: output must be
	// read between steps, and finish may need several calls.
	Bytes input(12000);
	uint32_t state = 7;
	for (uint8_t &b : input) {
		state = state * 1664525u + 1013904223u;
		b = uint8_t(state >> 24);
	}
	Ref<StreamPeerGZIP> peer = memnew(StreamPeerGZIP);
	ASSERT_EQ(peer->start_compression(true, 2048), OK);
	Bytes coded = pump(peer.ptr(), input, 5000);
	ReportCapture capture;
	int calls = 0;
	Error err;
	do {
		err = peer->finish();
		const Bytes part = drain(peer.ptr());
		coded.insert(coded.end(), part.begin(), part.end());
		calls++;
	} while (err == ERR_OUT_OF_MEMORY && calls < 100);
	EXPECT_EQ(err, OK);
	EXPECT_GT(calls, 1);
	EXPECT_EQ(zlib_decompress(coded, true), input);
}

} // namespace
