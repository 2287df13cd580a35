#pragma once

// Incremental DEFLATE compression and decompression as a byte stream, in
// the gzip or the zlib wrapper, with zlib doing the coding.

#include "core/io/byte_ring.h"
#include "core/io/stream_peer.h"
#include "core/templates/vector.h"

/// A `StreamPeer` that codes what is written to it: input goes in with
/// `put_data`/`put_partial_data`, the coded output comes out with
/// `get_data`/`get_partial_data`. Output waits in a ring of fixed size
/// (the start's buffer size rounded up to a power of two); input is taken
/// only while more than 1024 bytes of the ring are free, so however much a
/// small input expands, the output held never exceeds the ring. Nothing
/// waits. Used from one thread at a time.
class StreamPeerGZIP : public StreamPeer {
	ORMCLASS(StreamPeerGZIP, StreamPeer);

	/// The zlib stream state (a `z_stream`) while a stream runs; null when idle.
	void *ctx = nullptr;
	/// Set by every start; chooses the end function and whether `finish` is allowed.
	bool compressing = true;
	/// Coded output waiting to be read.
	ByteRing ring;
	/// Receives one zlib step's output before it goes into `ring`; only grows.
	Vector<uint8_t> buffer;

	Error _start(bool p_compress, bool p_is_deflate, int p_buffer_size);
	/// One zlib step; `r_consumed` input and `r_produced` output bytes.
	Error _process(uint8_t *p_dst, int p_dst_size, const uint8_t *p_src, int p_src_size, int &r_consumed, int &r_produced, bool p_close);

protected:
	static void _bind_methods();

public:
	/// Bytes that must stay free in the ring for input to be taken.
	static constexpr int RESERVED_OUTPUT = 1024;
	/// Largest accepted buffer size (the ring's largest capacity).
	static constexpr int MAX_BUFFER_SIZE = 1 << ByteRing::MAX_SHIFT;

	/// Starts compressing: zlib wrapper with `p_use_deflate`, else gzip.
	/// ERR_ALREADY_IN_USE while a stream is set; ERR_INVALID_PARAMETER for a
	/// buffer size outside 1..`MAX_BUFFER_SIZE`.
	Error start_compression(bool p_use_deflate = false, int p_buffer_size = 65535);
	/// Starts decompressing; accepts only the wrapper it was started for.
	Error start_decompression(bool p_use_deflate = false, int p_buffer_size = 65535);
	/// Ends a compression stream, writing the rest of the output and the
	/// trailer. ERR_UNAVAILABLE when not compressing; ERR_OUT_OF_MEMORY when
	/// the ring had no room for all of it (read the output and call again).
	Error finish();
	/// Drops the stream and all waiting output.
	void clear();

	/// ERR_OUT_OF_MEMORY when not all bytes could be taken (the ring is full
	/// or a decompression stream has ended); the bytes taken stay taken.
	Error put_data(const uint8_t *p_data, int p_bytes) override;
	/// Takes input while the ring has room; `r_sent` is the count taken.
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	/// ERR_UNAVAILABLE when fewer bytes wait (those are delivered all the same).
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	/// Output bytes waiting.
	int get_available_bytes() const override { return ring.data_left(); }

	~StreamPeerGZIP() override;
};
