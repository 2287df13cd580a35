#include "core/string/smaz.h"

#include <cstring>

namespace {

struct SmazEntry {
	const char *bytes;
	int length;
};

const SmazEntry SMAZ_CODEBOOK[Smaz::CODEBOOK_SIZE] = {
#include "core/string/smaz_codebook.gen.inc"
};

} // namespace

const char *Smaz::get_entry(int p_code, int *r_length) {
	if (p_code < 0 || p_code >= CODEBOOK_SIZE) {
		*r_length = 0;
		return nullptr;
	}
	*r_length = SMAZ_CODEBOOK[p_code].length;
	return SMAZ_CODEBOOK[p_code].bytes;
}

int Smaz::decompress(const uint8_t *p_in, int p_in_size, uint8_t *p_out, int p_out_capacity) {
	int in = 0;
	int out = 0;
	while (in < p_in_size) {
		const uint8_t code = p_in[in];
		const uint8_t *piece = nullptr;
		int piece_length = 0;
		int consumed = 0;
		if (code == 254) {
			piece = p_in + in + 1;
			piece_length = 1;
			consumed = 2;
		} else if (code == 255) {
			if (in + 1 >= p_in_size) {
				break;
			}
			piece = p_in + in + 2;
			piece_length = int(p_in[in + 1]) + 1;
			consumed = 2 + piece_length;
		} else {
			piece = reinterpret_cast<const uint8_t *>(SMAZ_CODEBOOK[code].bytes);
			piece_length = SMAZ_CODEBOOK[code].length;
			consumed = 1;
		}
		if (in + consumed > p_in_size || out + piece_length > p_out_capacity) {
			break;
		}
		memcpy(p_out + out, piece, size_t(piece_length));
		out += piece_length;
		in += consumed;
	}
	return out;
}
