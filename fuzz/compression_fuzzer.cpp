// Fuzz target: the Compression service on arbitrary input.
//
// The first byte picks the mode (0-4, other values also exercise the
// refusals); the rest is decompressed with a fixed destination and through
// `decompress_dynamic` with a cap, which must never fail with output left
// behind. Then the rest is compressed, and for every mode that compresses it
// must decompress back to the same bytes.

#include "core/io/compression.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t DESTINATION_SIZE = 1 << 16;
constexpr int64_t DYNAMIC_CAP = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false); // Decoder reports are expected here.
		return true;
	}();
	(void)silenced;
	if (p_size < 1 || p_size > (1 << 20)) {
		return 0;
	}
	const Compression::Mode mode = Compression::Mode(p_data[0] % 6);
	const uint8_t *src = p_data + 1;
	const int64_t src_size = int64_t(p_size - 1);

	std::vector<uint8_t> out(DESTINATION_SIZE);
	const int64_t produced = Compression::decompress(out.data(), DESTINATION_SIZE, src, src_size, mode);
	if (produced > DESTINATION_SIZE) {
		abort();
	}

	Vector<uint8_t> dynamic;
	const int32_t err = Compression::decompress_dynamic(&dynamic, DYNAMIC_CAP, src, src_size, mode);
	if (err != 0 && !dynamic.is_empty()) {
		abort();
	}
	if (err == 0 && dynamic.size() > DYNAMIC_CAP) {
		abort();
	}

	if (mode == Compression::MODE_BROTLI || int(mode) > 4) {
		return 0;
	}
	const int64_t bound = Compression::get_max_compressed_buffer_size(src_size, mode);
	if (bound < 0) {
		abort();
	}
	std::vector<uint8_t> packed(size_t(bound) + 1);
	const int64_t packed_size = Compression::compress(packed.data(), src, src_size, mode);
	if (packed_size < 0 || packed_size > bound) {
		abort();
	}
	std::vector<uint8_t> restored(size_t(src_size) + 1);
	const int64_t restored_size = Compression::decompress(restored.data(), src_size, packed.data(), packed_size, mode);
	if (restored_size != src_size || (src_size > 0 && memcmp(restored.data(), src, size_t(src_size)) != 0)) {
		abort();
	}
	return 0;
}
