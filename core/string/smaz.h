#pragma once

// Expansion of Smaz-compressed short texts (the published Smaz scheme with
// its 254-entry codebook of common English fragments).

#include <cstdint>

/// Smaz expansion over raw byte buffers.
class Smaz {
public:
	static constexpr int CODEBOOK_SIZE = 254;

	/// Expands `p_in_size` bytes of `p_in` into `p_out`, writing at most
	/// `p_out_capacity` bytes, and returns the number written. Byte 0..253
	/// stands for a codebook entry, 254 for the next byte verbatim, 255 L for
	/// the next L + 1 bytes verbatim. A piece that would not fit, or that
	/// runs past the end of the input, ends the expansion: what was written
	/// before it stands. Never reads or writes outside the given buffers.
	static int decompress(const uint8_t *p_in, int p_in_size, uint8_t *p_out, int p_out_capacity);

	/// The codebook entry for `p_code` (0..253): its bytes and length.
	static const char *get_entry(int p_code, int *r_length);
};
