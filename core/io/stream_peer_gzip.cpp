#include "core/io/stream_peer_gzip.h"

#include "core/error/error_macros.h"
#include "core/io/zlib_alloc_hooks.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/os/memory.h"

#include <zlib.h>

namespace {

z_stream *as_stream(void *p_ctx) {
	return static_cast<z_stream *>(p_ctx);
}

/// The shift of the smallest power of two at or above `p_size` (≥ 1).
int shift_for(int p_size) {
	int shift = 0;
	while ((int64_t(1) << shift) < p_size) {
		shift++;
	}
	return shift;
}

} // namespace

Error StreamPeerGZIP::start_compression(bool p_use_deflate, int p_buffer_size) {
	return _start(true, p_use_deflate, p_buffer_size);
}

Error StreamPeerGZIP::start_decompression(bool p_use_deflate, int p_buffer_size) {
	return _start(false, p_use_deflate, p_buffer_size);
}

Error StreamPeerGZIP::_start(bool p_compress, bool p_is_deflate, int p_buffer_size) {
	ERR_FAIL_COND_V(ctx != nullptr, ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V_MSG(p_buffer_size <= 0, ERR_INVALID_PARAMETER, "Invalid buffer size. It should be a positive integer.");
	ERR_FAIL_COND_V_MSG(p_buffer_size > MAX_BUFFER_SIZE, ERR_INVALID_PARAMETER, "Invalid buffer size. It cannot exceed 1073741824 bytes.");
	ring.clear();
	buffer.clear();
	compressing = p_compress;
	ring.resize(shift_for(p_buffer_size));
	buffer.resize(RESERVED_OUTPUT);

	z_stream *stream = static_cast<z_stream *>(Memory::alloc_static_zeroed(sizeof(z_stream)));
	ERR_FAIL_NULL_V(stream, ERR_OUT_OF_MEMORY);
	stream->next_in = Z_NULL;
	stream->avail_in = 0;
	stream->zalloc = zlib_alloc_hook;
	stream->zfree = zlib_free_hook;
	stream->opaque = Z_NULL;
	ctx = stream;

	// 15: zlib wrapper; 15 + 16: gzip wrapper.
	const int window_bits = p_is_deflate ? 15 : (15 + 16);
	int err;
	if (p_compress) {
		err = deflateInit2(stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
	} else {
		err = inflateInit2(stream, window_bits);
	}
	ERR_FAIL_COND_V(err != 0, FAILED);
	return OK;
}

Error StreamPeerGZIP::_process(uint8_t *p_dst, int p_dst_size, const uint8_t *p_src, int p_src_size, int &r_consumed, int &r_produced, bool p_close) {
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	z_stream *stream = as_stream(ctx);
	stream->next_in = const_cast<Bytef *>(p_src);
	stream->avail_in = uInt(p_src_size);
	stream->next_out = p_dst;
	stream->avail_out = uInt(p_dst_size);
	const int flush = p_close ? Z_FINISH : Z_NO_FLUSH;
	if (compressing) {
		const int err = deflate(stream, flush);
		ERR_FAIL_COND_V(err != (p_close ? 1 : 0), FAILED);
	} else {
		const int err = inflate(stream, flush);
		ERR_FAIL_COND_V(err != 0 && err != 1, FAILED);
	}
	r_produced = p_dst_size - int(stream->avail_out);
	r_consumed = p_src_size - int(stream->avail_in);
	// zlib keeps no pointer into the caller's areas between calls.
	stream->next_in = Z_NULL;
	stream->avail_in = 0;
	stream->next_out = Z_NULL;
	stream->avail_out = 0;
	return OK;
}

Error StreamPeerGZIP::put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) {
	r_sent = 0;
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(p_bytes < 0, ERR_INVALID_PARAMETER);
	// One step never writes more than the ring can take, so a larger
	// staging buffer than the ring would never be filled.
	const int wanted = p_bytes < ring.size() ? p_bytes : ring.size();
	if (buffer.size() < wanted) {
		ERR_FAIL_COND_V(buffer.resize(wanted) != OK, ERR_OUT_OF_MEMORY);
	}
	while (r_sent < p_bytes && ring.space_left() > RESERVED_OUTPUT) {
		const int space = ring.space_left();
		const int out_size = buffer.size() < space ? buffer.size() : space;
		int consumed = 0;
		int produced = 0;
		const Error err = _process(buffer.ptrw(), out_size, p_data + r_sent, p_bytes - r_sent, consumed, produced, false);
		if (err != OK) {
			return err;
		}
		r_sent += consumed;
		if (consumed == 0 && produced == 0) {
			return OK; // zlib can make no progress now (for example after the end of the data).
		}
		if (produced > 0) {
			const int wrote = ring.write(buffer.ptr(), produced);
			ERR_FAIL_COND_V(wrote != produced, ERR_BUG);
		}
	}
	return OK;
}

Error StreamPeerGZIP::put_data(const uint8_t *p_data, int p_bytes) {
	int wrote = 0;
	const Error err = put_partial_data(p_data, p_bytes, wrote);
	if (err != OK) {
		return err;
	}
	ERR_FAIL_COND_V(p_bytes != wrote, ERR_OUT_OF_MEMORY);
	return OK;
}

Error StreamPeerGZIP::get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	r_received = 0;
	ERR_FAIL_COND_V(p_bytes < 0, ERR_INVALID_PARAMETER);
	const int waiting = ring.data_left();
	const int received = p_bytes < waiting ? p_bytes : waiting;
	if (received == 0) {
		return OK;
	}
	r_received = ring.read(p_buffer, received);
	ERR_FAIL_COND_V(received != r_received, ERR_BUG);
	return OK;
}

Error StreamPeerGZIP::get_data(uint8_t *p_buffer, int p_bytes) {
	int received = 0;
	const Error err = get_partial_data(p_buffer, p_bytes, received);
	if (err != OK) {
		return err;
	}
	ERR_FAIL_COND_V(p_bytes != received, ERR_UNAVAILABLE);
	return OK;
}

Error StreamPeerGZIP::finish() {
	ERR_FAIL_COND_V(!ctx || !compressing, ERR_UNAVAILABLE);
	// The rest of the output goes straight into free ring space, never more:
	// what does not fit stays inside zlib for the next call instead of
	// being lost.
	const int space = ring.space_left();
	if (buffer.size() < space) {
		ERR_FAIL_COND_V(buffer.resize(space) != OK, ERR_OUT_OF_MEMORY);
	}
	z_stream *stream = as_stream(ctx);
	stream->next_in = Z_NULL;
	stream->avail_in = 0;
	stream->next_out = buffer.ptrw();
	stream->avail_out = uInt(space);
	const int err = deflate(stream, Z_FINISH);
	const int produced = space - int(stream->avail_out);
	stream->next_out = Z_NULL;
	stream->avail_out = 0;
	if (err != Z_STREAM_END && err != Z_OK && err != Z_BUF_ERROR) {
		ERR_FAIL_V_MSG(FAILED, "The compressor could not finish the stream.");
	}
	if (produced > 0) {
		const int wrote = ring.write(buffer.ptr(), produced);
		ERR_FAIL_COND_V(wrote != produced, ERR_BUG);
	}
	ERR_FAIL_COND_V_MSG(err != Z_STREAM_END, ERR_OUT_OF_MEMORY,
			"Not enough room in the output buffer to finish the stream; read the output and call finish() again.");
	return OK;
}

void StreamPeerGZIP::clear() {
	if (ctx != nullptr) {
		z_stream *stream = as_stream(ctx);
		if (compressing) {
			deflateEnd(stream);
		} else {
			inflateEnd(stream);
		}
		Memory::free_static(stream);
		ctx = nullptr;
	}
	ring.clear();
	buffer.clear();
}

StreamPeerGZIP::~StreamPeerGZIP() {
	clear();
}

void StreamPeerGZIP::_bind_methods() {
	ClassDB::bind_method("start_compression", &StreamPeerGZIP::start_compression, false, 65535);
	ClassDB::bind_method("start_decompression", &StreamPeerGZIP::start_decompression, false, 65535);
	ClassDB::bind_method("finish", &StreamPeerGZIP::finish);
	ClassDB::bind_method("clear", &StreamPeerGZIP::clear);
}
