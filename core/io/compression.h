#pragma once

// The engine's one entry point for compressing and decompressing byte
// buffers: static operations over five modes, each handed to its codec
// (our FastLZ, zlib, Zstandard, the Brotli decoder).

#include "core/templates/vector.h"
#include "core/typedefs.h"

#include <cstdint>

/// Static compression service. Holds no objects; its only state is the five
/// codec settings below and one shared Zstandard decompression context.
///
/// Thread rules: every operation may run on any thread at once. Zstandard
/// decompression serialises its callers on the lock of the shared context;
/// everything else makes its codec state per call. The settings are written
/// once during project set-up, before other threads use the service.
class Compression {
public:
	/// Compression mode. The numbers are stored in files and seen by scripts,
	/// so they never change. Any other value is refused by every operation.
	enum Mode : int32_t {
		/// FastLZ blocks (level 1 or 2, self-describing).
		MODE_FASTLZ = 0,
		/// DEFLATE in the zlib wrapper (RFC 1950).
		MODE_DEFLATE = 1,
		/// Zstandard frames.
		MODE_ZSTD = 2,
		/// DEFLATE in the gzip wrapper (RFC 1952).
		MODE_GZIP = 3,
		/// Brotli streams, decompression only.
		MODE_BROTLI = 4,
	};

	// Codec settings. They mirror the project settings
	// "compression/formats/zstd/long_distance_matching",
	// "compression/formats/zstd/compression_level",
	// "compression/formats/zstd/window_log_size",
	// "compression/formats/zlib/compression_level" and
	// "compression/formats/gzip/compression_level", hold those settings'
	// defaults until the project is set up, and are read without a lock.

	/// Zstandard long-distance matching, for compression and decompression.
	static bool zstd_long_distance_matching;
	/// Zstandard compression level, 1 to 22.
	static int zstd_level;
	/// Zstandard window log (10 to 30); used only with long-distance matching.
	static int zstd_window_log_size;
	/// zlib level of `MODE_DEFLATE` compression, -1 (zlib's default) to 9.
	static int zlib_level;
	/// zlib level of `MODE_GZIP` compression, -1 (zlib's default) to 9.
	static int gzip_level;

	/// Compresses `p_src_size` bytes of `p_src` into `p_dst`, which must hold
	/// `get_max_compressed_buffer_size(p_src_size, p_mode)` bytes. Returns the
	/// bytes written or a negative value on failure.
	static int64_t compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode);

	/// The largest output `compress` can produce for `p_src_size` bytes in
	/// `p_mode`, or -1 when the mode or size is refused.
	static int64_t get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode);

	/// Decompresses into a destination of `p_dst_max_size` bytes whose
	/// decompressed size the caller already knows. Returns the bytes produced
	/// or a negative value on failure (FastLZ gives 0 for bad data).
	static int64_t decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode);

	/// Decompresses a DEFLATE, GZIP or Brotli stream of unknown decompressed
	/// size into `p_dst_vect`, which grows as output arrives (geometrically).
	/// `p_max_dst_size` caps the output (negative: no cap; give one for data
	/// from outside). Returns 0 on success; otherwise -1 (mode refused or set-
	/// up failure), -2 to -4 (zlib's stream, data and memory errors; -3 also
	/// for Brotli data errors) or -5 (output above the cap, or a truncated
	/// stream), and leaves `p_dst_vect` empty. Input after the stream's end is
	/// ignored.
	static int32_t decompress_dynamic(Vector<uint8_t> *p_dst_vect, int64_t p_max_dst_size, const uint8_t *p_src,
			int64_t p_src_size, Mode p_mode);
};
