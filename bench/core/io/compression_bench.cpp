// Compression of 1 MiB of text-like data through `Compression` against the
// same codec called directly, per mode, both directions.

#include "core/io/compression.h"
#include "core/io/fastlz.h"

#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t ONE_MIB = 1 << 20;

const Bytes &text_like() {
	static const Bytes text = [] {
		static const char *const words[] = { "the ", "engine ", "node ", "scene ", "render ", "physics ", "of ",
			"a ", "resource ", "signal ", "\n", "frame ", "shader ", "and ", "to ", "position ", "velocity ",
			"= ", "0.5, ", "func ", "var ", "return ", "(", ")", ":\n\t" };
		std::mt19937 rng(42);
		Bytes out;
		out.reserve(ONE_MIB + 16);
		while (out.size() < ONE_MIB) {
			const char *w = words[rng() % (sizeof(words) / sizeof(words[0]))];
			out.insert(out.end(), w, w + strlen(w));
		}
		out.resize(ONE_MIB);
		return out;
	}();
	return text;
}

Bytes packed_by_service(Compression::Mode p_mode) {
	const Bytes &text = text_like();
	if (p_mode == Compression::MODE_BROTLI) {
		Bytes out(BrotliEncoderMaxCompressedSize(text.size()));
		size_t size = out.size();
		BrotliEncoderCompress(5, 22, BROTLI_MODE_TEXT, text.size(), text.data(), &size, out.data());
		out.resize(size);
		return out;
	}
	Bytes out(size_t(Compression::get_max_compressed_buffer_size(int64_t(text.size()), p_mode)));
	out.resize(size_t(Compression::compress(out.data(), text.data(), int64_t(text.size()), p_mode)));
	return out;
}

void BM_ServiceCompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const Bytes &text = text_like();
	Bytes out(size_t(Compression::get_max_compressed_buffer_size(int64_t(text.size()), mode)));
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::compress(out.data(), text.data(), int64_t(text.size()), mode));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ServiceDecompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const Bytes &text = text_like();
	const Bytes packed = packed_by_service(mode);
	Bytes out(text.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()), mode));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ServiceDecompressDynamic(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const Bytes packed = packed_by_service(mode);
	for (auto _ : state) {
		Vector<uint8_t> out;
		benchmark::DoNotOptimize(Compression::decompress_dynamic(&out, -1, packed.data(), int64_t(packed.size()), mode));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text_like().size()));
}

// The libraries called the way an application would call them.
int64_t direct_compress(Compression::Mode p_mode, uint8_t *p_dst, size_t p_capacity, const Bytes &p_src) {
	switch (p_mode) {
		case Compression::MODE_FASTLZ:
			return fastlz_compress(p_src.data(), int(p_src.size()), p_dst);
		case Compression::MODE_ZSTD:
			return int64_t(ZSTD_compress(p_dst, p_capacity, p_src.data(), p_src.size(), 3));
		default: {
			z_stream strm = {};
			deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, p_mode == Compression::MODE_GZIP ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
			strm.next_in = const_cast<Bytef *>(p_src.data());
			strm.avail_in = uInt(p_src.size());
			strm.next_out = p_dst;
			strm.avail_out = uInt(p_capacity);
			deflate(&strm, Z_FINISH);
			deflateEnd(&strm);
			return int64_t(strm.total_out);
		}
	}
}

int64_t direct_decompress(Compression::Mode p_mode, uint8_t *p_dst, size_t p_capacity, const Bytes &p_src) {
	switch (p_mode) {
		case Compression::MODE_FASTLZ:
			return fastlz_decompress(p_src.data(), int64_t(p_src.size()), p_dst, int(p_capacity));
		case Compression::MODE_ZSTD: {
			static ZSTD_DCtx *dctx = ZSTD_createDCtx();
			return int64_t(ZSTD_decompressDCtx(dctx, p_dst, p_capacity, p_src.data(), p_src.size()));
		}
		case Compression::MODE_BROTLI: {
			size_t size = p_capacity;
			BrotliDecoderDecompress(p_src.size(), p_src.data(), &size, p_dst);
			return int64_t(size);
		}
		default: {
			z_stream strm = {};
			inflateInit2(&strm, p_mode == Compression::MODE_GZIP ? 31 : 15);
			strm.next_in = const_cast<Bytef *>(p_src.data());
			strm.avail_in = uInt(p_src.size());
			strm.next_out = p_dst;
			strm.avail_out = uInt(p_capacity);
			inflate(&strm, Z_FINISH);
			inflateEnd(&strm);
			return int64_t(strm.total_out);
		}
	}
}

void BM_DirectCompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const Bytes &text = text_like();
	Bytes out(size_t(Compression::get_max_compressed_buffer_size(int64_t(text.size()), mode)));
	for (auto _ : state) {
		benchmark::DoNotOptimize(direct_compress(mode, out.data(), out.size(), text));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_DirectDecompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const Bytes &text = text_like();
	const Bytes packed = packed_by_service(mode);
	Bytes out(text.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(direct_decompress(mode, out.data(), out.size(), packed));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void compressing_modes(benchmark::internal::Benchmark *p_bench) {
	p_bench->ArgName("mode");
	for (int mode : { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP }) {
		p_bench->Arg(mode);
	}
}

void decoding_modes(benchmark::internal::Benchmark *p_bench) {
	compressing_modes(p_bench);
	p_bench->Arg(Compression::MODE_BROTLI);
}

void dynamic_modes(benchmark::internal::Benchmark *p_bench) {
	p_bench->ArgName("mode");
	for (int mode : { Compression::MODE_DEFLATE, Compression::MODE_GZIP, Compression::MODE_BROTLI }) {
		p_bench->Arg(mode);
	}
}

} // namespace

BENCHMARK(BM_ServiceCompress)->Apply(compressing_modes);
BENCHMARK(BM_DirectCompress)->Apply(compressing_modes);
BENCHMARK(BM_ServiceDecompress)->Apply(decoding_modes);
BENCHMARK(BM_DirectDecompress)->Apply(decoding_modes);
BENCHMARK(BM_ServiceDecompressDynamic)->Apply(dynamic_modes);
