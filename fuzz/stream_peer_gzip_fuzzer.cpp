// Fuzz target: incremental gzip/zlib decoding and coding.
//
// The first byte chooses the wrapper (bit 0: zlib instead of gzip), the
// ring size (2^(11 + (b >> 1) % 7) bytes) and the input chunk size. The
// rest is decompressed: the output held must never exceed the ring, however
// much the input expands. Then the rest is compressed and decompressed back
// and must come out unchanged.

#include "core/io/stream_peer_gzip.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t OUTPUT_CAP = 1 << 22;

/// Feeds `p_input` in chunks, reading all output as it comes; false when
/// the peer refused data with an error (corrupt input).
bool pump(StreamPeerGZIP *p_peer, const uint8_t *p_input, size_t p_size, int p_chunk, int p_ring, std::vector<uint8_t> &r_out) {
	std::vector<uint8_t> block(4096);
	size_t offset = 0;
	int stalls = 0;
	while (offset < p_size && stalls < 2) {
		const int count = int(std::min(p_size - offset, size_t(p_chunk)));
		int sent = 0;
		if (p_peer->put_partial_data(p_input + offset, count, sent) != OK) {
			return false;
		}
		if (sent < 0 || sent > count || p_peer->get_available_bytes() > p_ring - 1) {
			abort();
		}
		offset += size_t(sent);
		stalls = sent == 0 ? stalls + 1 : 0;
		int received = 0;
		do {
			if (p_peer->get_partial_data(block.data(), int(block.size()), received) != OK) {
				abort();
			}
			if (r_out.size() < OUTPUT_CAP) {
				r_out.insert(r_out.end(), block.data(), block.data() + received);
			}
		} while (received > 0);
	}
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		StringName::setup();
		register_variant_tables();
		return true;
	}();
	(void)ready;
	if (p_size < 1 || p_size > (1 << 18)) {
		return 0;
	}
	const bool use_deflate = (p_data[0] & 1) != 0;
	const int ring = 1 << (11 + (p_data[0] >> 1) % 7);
	const int chunk = 1 + int(p_data[0]) * 37;
	const std::vector<uint8_t> input(p_data + 1, p_data + p_size);

	Ref<StreamPeerGZIP> decoder;
	decoder.instantiate();
	if (decoder->start_decompression(use_deflate, ring) != OK) {
		abort();
	}
	std::vector<uint8_t> ignored;
	pump(decoder.ptr(), input.data(), input.size(), chunk, ring, ignored);

	Ref<StreamPeerGZIP> encoder;
	encoder.instantiate();
	if (encoder->start_compression(use_deflate, ring) != OK) {
		abort();
	}
	std::vector<uint8_t> coded;
	if (!pump(encoder.ptr(), input.data(), input.size(), chunk, ring, coded)) {
		abort();
	}
	for (int calls = 0;; calls++) {
		const Error err = encoder->finish();
		std::vector<uint8_t> part(size_t(encoder->get_available_bytes()));
		if (!part.empty() && encoder->get_data(part.data(), int(part.size())) != OK) {
			abort();
		}
		coded.insert(coded.end(), part.begin(), part.end());
		if (err == OK) {
			break;
		}
		if (err != ERR_OUT_OF_MEMORY || calls > 10000) {
			abort();
		}
	}

	Ref<StreamPeerGZIP> checker;
	checker.instantiate();
	checker->start_decompression(use_deflate, 1 << 16);
	std::vector<uint8_t> round_trip;
	if (!pump(checker.ptr(), coded.data(), coded.size(), 1 << 16, 1 << 16, round_trip) || round_trip != input) {
		abort();
	}
	return 0;
}
