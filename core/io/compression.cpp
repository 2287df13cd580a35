#include "core/io/compression.h"

#include "core/io/fastlz.h"
#include "core/io/zlib_alloc_hooks.h"
#include "core/os/mutex.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <climits>
#include <cstring>

// Written as a literal so that the guard texts read "(2147483647)": FastLZ and
// zlib count bytes in C `int`.
#define COMPRESSION_INT_LIMIT (2147483647)

#define FASTLZ_COMPRESS_LIMIT_MESSAGE "Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define FASTLZ_DECOMPRESS_LIMIT_MESSAGE "Cannot decompress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define ZLIB_COMPRESS_LIMIT_MESSAGE "Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define ZLIB_DECOMPRESS_LIMIT_MESSAGE "Cannot decompress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."

bool Compression::zstd_long_distance_matching = false;
int Compression::zstd_level = 3;
int Compression::zstd_window_log_size = 27;
int Compression::zlib_level = Z_DEFAULT_COMPRESSION;
int Compression::gzip_level = Z_DEFAULT_COMPRESSION;

namespace {

// FastLZ inputs below this size are zero-padded up to it before compressing.
constexpr int FASTLZ_MIN_BLOCK = 16;
// Smallest output space FastLZ is ever given.
constexpr int64_t FASTLZ_MIN_BOUND = 66;
// First growth step of `decompress_dynamic`; later steps double the buffer.
constexpr int64_t DYNAMIC_FIRST_STEP = 16384;

// The decompression context that Zstandard blocks share, rebuilt when the
// long-distance settings change. Never freed: resource loading reuses it
// block after block.
struct SharedZstdContext {
	BinaryMutex mutex;
	ZSTD_DCtx *context = nullptr;
	bool long_distance_matching = false;
	int window_log_size = 0;
};

SharedZstdContext &shared_zstd() {
	static SharedZstdContext shared;
	return shared;
}

// The decoder's name of an error code, prefix included ("_ERROR_FORMAT_PADDING_1"),
// taken from the decoder's own list; older decoders' BrotliDecoderErrorString
// drops the prefix.
const char *brotli_error_name(BrotliDecoderErrorCode p_code) {
#define ORMEL_BROTLI_ERROR_NAME(m_prefix, m_name, m_code) \
	case m_code:                                             \
		return #m_prefix #m_name;
	switch (int(p_code)) {
		BROTLI_DECODER_ERROR_CODES_LIST(ORMEL_BROTLI_ERROR_NAME, )
	}
#undef ORMEL_BROTLI_ERROR_NAME
	return "INVALID";
}

inline int zlib_window_bits(Compression::Mode p_mode) {
	return p_mode == Compression::MODE_DEFLATE ? 15 : 15 + 16;
}

// zlib counts input in 32 bits; longer sources are fed in pieces (or, for a
// one-shot call, cut: bytes past a stream that fits 2 GiB are never read).
inline uInt zlib_chunk(int64_t p_remaining) {
	return p_remaining > int64_t(UINT_MAX) ? UINT_MAX : uInt(p_remaining);
}

// Sets up a deflate stream with the engine allocator; Z_OK or zlib's error.
int deflate_setup(z_stream &r_strm, Compression::Mode p_mode, int p_level) {
	memset(&r_strm, 0, sizeof(r_strm));
	r_strm.zalloc = zlib_alloc_hook;
	r_strm.zfree = zlib_free_hook;
	r_strm.opaque = Z_NULL;
	return deflateInit2(&r_strm, p_level, Z_DEFLATED, zlib_window_bits(p_mode), 8, Z_DEFAULT_STRATEGY);
}

int64_t compress_fastlz(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size) {
	ERR_FAIL_COND_V_MSG(p_src_size > COMPRESSION_INT_LIMIT, -1, FASTLZ_COMPRESS_LIMIT_MESSAGE);
	if (p_src_size < FASTLZ_MIN_BLOCK) {
		// Tiny inputs are padded so the codec always sees a whole block;
		// `decompress` undoes it with the caller's known size.
		uint8_t block[FASTLZ_MIN_BLOCK] = {};
		if (p_src_size > 0) {
			memcpy(block, p_src, size_t(p_src_size));
		}
		return fastlz_compress_level(1, block, FASTLZ_MIN_BLOCK, p_dst);
	}
	return fastlz_compress(p_src, int(p_src_size), p_dst);
}

int64_t compress_zstd(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size) {
	ZSTD_CCtx *cctx = ZSTD_createCCtx();
	ERR_FAIL_NULL_V(cctx, -1);
	ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, Compression::zstd_level);
	if (Compression::zstd_long_distance_matching) {
		ZSTD_CCtx_setParameter(cctx, ZSTD_c_enableLongDistanceMatching, 1);
		ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, Compression::zstd_window_log_size);
	}
	const size_t result = ZSTD_compress2(cctx, p_dst, ZSTD_compressBound(size_t(p_src_size)), p_src, size_t(p_src_size));
	ZSTD_freeCCtx(cctx);
	// Zstandard's error codes are the top values of size_t: negative here.
	return int64_t(result);
}

int64_t compress_zlib(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	ERR_FAIL_COND_V_MSG(p_src_size > COMPRESSION_INT_LIMIT, -1, ZLIB_COMPRESS_LIMIT_MESSAGE);
	z_stream strm;
	const int level = p_mode == Compression::MODE_DEFLATE ? Compression::zlib_level : Compression::gzip_level;
	if (deflate_setup(strm, p_mode, level) != Z_OK) {
		return -1;
	}
	const uLong bound = deflateBound(&strm, uLong(p_src_size));
	strm.next_in = const_cast<Bytef *>(p_src);
	strm.avail_in = uInt(p_src_size);
	strm.next_out = p_dst;
	strm.avail_out = uInt(bound);
	const int err = deflate(&strm, Z_FINISH);
	const int64_t written = int64_t(bound) - int64_t(strm.avail_out);
	deflateEnd(&strm);
	// With the output sized by deflateBound this always ends the stream; a
	// failure must not pass for a short but valid output.
	ERR_FAIL_COND_V(err != Z_STREAM_END, -1);
	return written;
}

int64_t decompress_fastlz(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	ERR_FAIL_COND_V_MSG(p_dst_max_size > COMPRESSION_INT_LIMIT, -1, FASTLZ_DECOMPRESS_LIMIT_MESSAGE);
	if (p_dst_max_size >= FASTLZ_MIN_BLOCK) {
		return fastlz_decompress(p_src, p_src_size, p_dst, int(p_dst_max_size));
	}
	// Small outputs were padded to a whole block by `compress`.
	uint8_t block[FASTLZ_MIN_BLOCK] = {};
	const int produced = fastlz_decompress(p_src, p_src_size, block, FASTLZ_MIN_BLOCK);
	// Bad data gives 0 like the large path; never more than was decoded.
	const int64_t count = produced < p_dst_max_size ? produced : p_dst_max_size;
	if (count > 0) {
		memcpy(p_dst, block, size_t(count));
	}
	return count;
}

int64_t decompress_zstd(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	SharedZstdContext &shared = shared_zstd();
	MutexLock lock(shared.mutex);
	const bool ldm = Compression::zstd_long_distance_matching;
	const int window_log = Compression::zstd_window_log_size;
	if (shared.context == nullptr || shared.long_distance_matching != ldm || shared.window_log_size != window_log) {
		if (shared.context != nullptr) {
			ZSTD_freeDCtx(shared.context);
		}
		shared.context = ZSTD_createDCtx();
		ERR_FAIL_NULL_V(shared.context, -1);
		if (ldm) {
			ZSTD_DCtx_setParameter(shared.context, ZSTD_d_windowLogMax, window_log);
		}
		shared.long_distance_matching = ldm;
		shared.window_log_size = window_log;
	}
	return int64_t(ZSTD_decompressDCtx(shared.context, p_dst, size_t(p_dst_max_size), p_src, size_t(p_src_size)));
}

int64_t decompress_brotli(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	size_t decoded = size_t(p_dst_max_size);
	const BrotliDecoderResult res = BrotliDecoderDecompress(size_t(p_src_size), p_src, &decoded, p_dst);
	ERR_FAIL_COND_V(res != BROTLI_DECODER_RESULT_SUCCESS, -1);
	return int64_t(decoded);
}

int64_t decompress_zlib(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	ERR_FAIL_COND_V_MSG(p_dst_max_size > COMPRESSION_INT_LIMIT, -1, ZLIB_DECOMPRESS_LIMIT_MESSAGE);
	z_stream strm;
	memset(&strm, 0, sizeof(strm));
	strm.zalloc = zlib_alloc_hook;
	strm.zfree = zlib_free_hook;
	strm.opaque = Z_NULL;
	int err = inflateInit2(&strm, zlib_window_bits(p_mode));
	ERR_FAIL_COND_V(err != Z_OK, -1);
	strm.next_in = const_cast<Bytef *>(p_src);
	strm.avail_in = zlib_chunk(p_src_size);
	// zlib refuses a null output even for a stream that decodes to nothing
	// (an empty block of the compressed container).
	uint8_t no_output = 0;
	strm.next_out = p_dst != nullptr ? p_dst : &no_output;
	strm.avail_out = uInt(p_dst_max_size);
	err = inflate(&strm, Z_FINISH);
	const int64_t total = int64_t(strm.total_out);
	inflateEnd(&strm);
	ERR_FAIL_COND_V(err != Z_STREAM_END, -1);
	return total;
}

// Grows `r_vect` for the next pass of `decompress_dynamic`: doubling (at
// least one first step), never past `p_limit`. False when out of memory.
bool grow_dynamic(Vector<uint8_t> &r_vect, int64_t p_limit) {
	const int64_t size = r_vect.size();
	int64_t next = size < DYNAMIC_FIRST_STEP ? size + DYNAMIC_FIRST_STEP : size * 2;
	if (next > p_limit) {
		next = p_limit;
	}
	return r_vect.resize_uninitialized(next) == OK;
}

int32_t fail_dynamic(Vector<uint8_t> &r_vect, int32_t p_code) {
	r_vect.clear();
	return p_code;
}

int32_t decompress_dynamic_brotli(Vector<uint8_t> &r_vect, int64_t p_limit, const uint8_t *p_src, int64_t p_src_size) {
	BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
	ERR_FAIL_NULL_V(state, Z_DATA_ERROR);
	r_vect.clear();
	size_t avail_in = size_t(p_src_size);
	const uint8_t *next_in = p_src;
	int64_t produced = 0;
	for (;;) {
		if (!grow_dynamic(r_vect, p_limit)) {
			BrotliDecoderDestroyInstance(state);
			return fail_dynamic(r_vect, Z_MEM_ERROR);
		}
		size_t avail_out = size_t(r_vect.size() - produced);
		uint8_t *next_out = r_vect.ptrw() + produced;
		const BrotliDecoderResult res = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
		produced = r_vect.size() - int64_t(avail_out);
		if (res == BROTLI_DECODER_RESULT_ERROR) {
			WARN_PRINT(brotli_error_name(BrotliDecoderGetErrorCode(state)));
			BrotliDecoderDestroyInstance(state);
			return fail_dynamic(r_vect, Z_DATA_ERROR);
		}
		if (produced >= p_limit && res != BROTLI_DECODER_RESULT_SUCCESS) {
			// The buffer reached one byte past the cap with more to come.
			BrotliDecoderDestroyInstance(state);
			return fail_dynamic(r_vect, Z_BUF_ERROR);
		}
		if (res == BROTLI_DECODER_RESULT_SUCCESS) {
			BrotliDecoderDestroyInstance(state);
			if (produced >= p_limit) {
				return fail_dynamic(r_vect, Z_BUF_ERROR);
			}
			r_vect.resize(produced);
			return Z_OK;
		}
		if (res == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
			// All input was given: the stream is cut short. Reported like
			// zlib's truncated streams.
			BrotliDecoderDestroyInstance(state);
			return fail_dynamic(r_vect, Z_BUF_ERROR);
		}
	}
}

int32_t decompress_dynamic_zlib(Vector<uint8_t> &r_vect, int64_t p_limit, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	z_stream strm;
	memset(&strm, 0, sizeof(strm));
	int err = inflateInit2(&strm, zlib_window_bits(p_mode));
	ERR_FAIL_COND_V(err != Z_OK, Z_ERRNO);
	int64_t remaining = p_src_size;
	strm.next_in = const_cast<Bytef *>(p_src);
	strm.avail_in = zlib_chunk(remaining);
	remaining -= strm.avail_in;
	r_vect.clear();
	int64_t produced = 0;
	for (;;) {
		if (!grow_dynamic(r_vect, p_limit)) {
			inflateEnd(&strm);
			return fail_dynamic(r_vect, Z_MEM_ERROR);
		}
		uint8_t *base = r_vect.ptrw();
		strm.next_out = base + produced;
		strm.avail_out = zlib_chunk(r_vect.size() - produced);
		do {
			if (strm.avail_in == 0 && remaining > 0) {
				strm.avail_in = zlib_chunk(remaining);
				remaining -= strm.avail_in;
			}
			err = inflate(&strm, Z_SYNC_FLUSH);
		} while (err == Z_OK && strm.avail_out > 0 && (strm.avail_in > 0 || remaining > 0));
		produced = strm.next_out - base;
		if (err == Z_NEED_DICT) {
			err = Z_DATA_ERROR;
		}
		// Out of input with output space left and no stream end: the source
		// is cut short.
		if (err == Z_OK && strm.avail_out > 0) {
			err = Z_BUF_ERROR;
		}
		if (err != Z_OK && err != Z_STREAM_END) {
			if (strm.msg != nullptr) {
				WARN_PRINT(strm.msg);
			}
			inflateEnd(&strm);
			return fail_dynamic(r_vect, err);
		}
		if (produced >= p_limit) {
			inflateEnd(&strm);
			return fail_dynamic(r_vect, Z_BUF_ERROR);
		}
		if (err == Z_STREAM_END) {
			inflateEnd(&strm);
			r_vect.resize(produced);
			return Z_OK;
		}
	}
}

} // namespace

int64_t Compression::compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_COND_V(p_src_size < 0, -1);
	ERR_FAIL_COND_V(p_src == nullptr && p_src_size > 0, -1);
	ERR_FAIL_NULL_V(p_dst, -1);
	switch (p_mode) {
		case MODE_FASTLZ:
			return compress_fastlz(p_dst, p_src, p_src_size);
		case MODE_ZSTD:
			return compress_zstd(p_dst, p_src, p_src_size);
		case MODE_DEFLATE:
		case MODE_GZIP:
			return compress_zlib(p_dst, p_src, p_src_size, p_mode);
		case MODE_BROTLI:
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
	}
	ERR_FAIL_V(-1);
}

int64_t Compression::get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_COND_V(p_src_size < 0, -1);
	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_src_size > COMPRESSION_INT_LIMIT, -1, FASTLZ_COMPRESS_LIMIT_MESSAGE);
			const int64_t bound = p_src_size + p_src_size * 6 / 100;
			return bound < FASTLZ_MIN_BOUND ? FASTLZ_MIN_BOUND : bound;
		}
		case MODE_ZSTD:
			return int64_t(ZSTD_compressBound(size_t(p_src_size)));
		case MODE_DEFLATE:
		case MODE_GZIP: {
			ERR_FAIL_COND_V_MSG(p_src_size > COMPRESSION_INT_LIMIT, -1, ZLIB_COMPRESS_LIMIT_MESSAGE);
			z_stream strm;
			if (deflate_setup(strm, p_mode, Z_DEFAULT_COMPRESSION) != Z_OK) {
				return -1;
			}
			const int64_t bound = int64_t(deflateBound(&strm, uLong(p_src_size)));
			deflateEnd(&strm);
			return bound;
		}
		case MODE_BROTLI:
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
	}
	ERR_FAIL_V(-1);
}

int64_t Compression::decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_COND_V(p_dst_max_size < 0 || p_src_size < 0, -1);
	ERR_FAIL_COND_V(p_src == nullptr && p_src_size > 0, -1);
	ERR_FAIL_COND_V(p_dst == nullptr && p_dst_max_size > 0, -1);
	switch (p_mode) {
		case MODE_FASTLZ:
			return decompress_fastlz(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_ZSTD:
			return decompress_zstd(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_BROTLI:
			return decompress_brotli(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_DEFLATE:
		case MODE_GZIP:
			return decompress_zlib(p_dst, p_dst_max_size, p_src, p_src_size, p_mode);
	}
	ERR_FAIL_V(-1);
}

int32_t Compression::decompress_dynamic(Vector<uint8_t> *p_dst_vect, int64_t p_max_dst_size, const uint8_t *p_src,
		int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_NULL_V(p_dst_vect, Z_ERRNO);
	ERR_FAIL_COND_V(p_src_size <= 0, Z_DATA_ERROR);
	ERR_FAIL_NULL_V(p_src, Z_DATA_ERROR);
	// The buffer may hold one byte past the cap: reaching it proves the
	// output too large without ever decoding further.
	const int64_t limit = p_max_dst_size < 0 || p_max_dst_size == INT64_MAX ? INT64_MAX : p_max_dst_size + 1;
	if (p_mode == MODE_BROTLI) {
		return decompress_dynamic_brotli(*p_dst_vect, limit, p_src, p_src_size);
	}
	ERR_FAIL_COND_V(p_mode != MODE_DEFLATE && p_mode != MODE_GZIP, Z_ERRNO);
	return decompress_dynamic_zlib(*p_dst_vect, limit, p_src, p_src_size, p_mode);
}
