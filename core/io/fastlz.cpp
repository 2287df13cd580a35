#include "core/io/fastlz.h"

#include <cstring>

namespace {

constexpr int HASH_BITS = 14;
constexpr uint32_t HASH_SIZE = 1u << HASH_BITS;
constexpr int MAX_LITERAL_RUN = 32;
// Matches shorter than this are not worth an instruction.
constexpr int MIN_MATCH = 3;
// A far match costs four or more bytes, so it must save at least that.
constexpr int MIN_FAR_MATCH = 5;

inline uint32_t read24(const uint8_t *p_at) {
	return uint32_t(p_at[0]) | (uint32_t(p_at[1]) << 8) | (uint32_t(p_at[2]) << 16);
}

inline uint32_t hash24(uint32_t p_sequence) {
	return (p_sequence * 2654435761u) >> (32 - HASH_BITS);
}

// Number of equal bytes at `p_a` and `p_b`, at most `p_limit`.
inline int match_length(const uint8_t *p_a, const uint8_t *p_b, int p_limit) {
	int n = 0;
	while (n + 8 <= p_limit) {
		uint64_t a;
		uint64_t b;
		memcpy(&a, p_a + n, 8);
		memcpy(&b, p_b + n, 8);
		const uint64_t diff = a ^ b;
		if (diff != 0) {
			return n + (__builtin_ctzll(diff) >> 3);
		}
		n += 8;
	}
	while (n < p_limit && p_a[n] == p_b[n]) {
		n++;
	}
	return n;
}

uint8_t *emit_literals(uint8_t *p_out, const uint8_t *p_from, int p_count) {
	while (p_count > 0) {
		const int run = p_count < MAX_LITERAL_RUN ? p_count : MAX_LITERAL_RUN;
		*p_out++ = uint8_t(run - 1);
		memcpy(p_out, p_from, size_t(run));
		p_out += run;
		p_from += run;
		p_count -= run;
	}
	return p_out;
}

// `p_length` in 3..264, `p_distance` in 1..8192.
uint8_t *emit_match_level1(uint8_t *p_out, int p_length, int p_distance) {
	const int offset = p_distance - 1;
	const uint8_t high = uint8_t(offset >> 8);
	if (p_length <= 8) {
		*p_out++ = uint8_t(((p_length - 2) << 5) | high);
	} else {
		*p_out++ = uint8_t((7 << 5) | high);
		*p_out++ = uint8_t(p_length - 9);
	}
	*p_out++ = uint8_t(offset & 255);
	return p_out;
}

// `p_length` >= 3, `p_distance` in 1..73,727.
uint8_t *emit_match_level2(uint8_t *p_out, int p_length, int p_distance) {
	const bool far = p_distance > FASTLZ_L2_MAX_NEAR_DISTANCE;
	const int offset = far ? 0x1FFF : p_distance - 1;
	const uint8_t high = uint8_t(offset >> 8);
	if (p_length <= 8) {
		*p_out++ = uint8_t(((p_length - 2) << 5) | high);
	} else {
		*p_out++ = uint8_t((7 << 5) | high);
		int rest = p_length - 9;
		while (rest >= 255) {
			*p_out++ = 255;
			rest -= 255;
		}
		*p_out++ = uint8_t(rest);
	}
	*p_out++ = uint8_t(offset & 255);
	if (far) {
		const int far_offset = p_distance - (FASTLZ_L2_MAX_NEAR_DISTANCE + 1);
		*p_out++ = uint8_t(far_offset >> 8);
		*p_out++ = uint8_t(far_offset & 255);
	}
	return p_out;
}

// Copies a match byte by byte when it overlaps its own output (a run).
inline void copy_match(uint8_t *p_out, int64_t p_distance, int64_t p_length) {
	const uint8_t *from = p_out - p_distance;
	if (p_distance >= p_length) {
		memcpy(p_out, from, size_t(p_length));
		return;
	}
	for (int64_t i = 0; i < p_length; i++) {
		p_out[i] = from[i];
	}
}

} // namespace

int fastlz_compress_level(int p_level, const void *p_input, int p_length, void *p_output) {
	if ((p_level != 1 && p_level != 2) || p_length <= 0) {
		return 0;
	}
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	uint8_t *out_start = static_cast<uint8_t *>(p_output);
	uint8_t *out = out_start;
	const int max_distance = p_level == 1 ? FASTLZ_L1_MAX_DISTANCE : FASTLZ_L2_MAX_FAR_DISTANCE;

	// Positions are stored plus one so that zero marks an empty slot.
	uint32_t table[HASH_SIZE];
	memset(table, 0, sizeof(table));

	int anchor = 0;
	int ip = 0;
	// A match needs three readable bytes at its start.
	const int last_start = p_length - MIN_MATCH;
	while (ip <= last_start) {
		const uint32_t sequence = read24(in + ip);
		const uint32_t slot = hash24(sequence);
		const int candidate = int(table[slot]) - 1;
		table[slot] = uint32_t(ip + 1);
		const int distance = ip - candidate;
		if (candidate < 0 || distance > max_distance || read24(in + candidate) != sequence) {
			ip++;
			continue;
		}
		int limit = p_length - ip;
		if (p_level == 1 && limit > FASTLZ_L1_MAX_LENGTH) {
			limit = FASTLZ_L1_MAX_LENGTH;
		}
		const int length = MIN_MATCH + match_length(in + ip + MIN_MATCH, in + candidate + MIN_MATCH, limit - MIN_MATCH);
		if (p_level == 2 && distance > FASTLZ_L2_MAX_NEAR_DISTANCE && length < MIN_FAR_MATCH) {
			ip++;
			continue;
		}
		// The first instruction must be a literal run (it carries the level),
		// so a match can never start at position 0: candidate < ip holds.
		out = emit_literals(out, in + anchor, ip - anchor);
		out = p_level == 1 ? emit_match_level1(out, length, distance) : emit_match_level2(out, length, distance);
		ip += length;
		anchor = ip;
		// Index the last position of the match so that the next one can chain.
		if (ip - 1 <= last_start) {
			table[hash24(read24(in + ip - 1))] = uint32_t(ip);
		}
	}
	out = emit_literals(out, in + anchor, p_length - anchor);
	if (p_level == 2) {
		out_start[0] |= uint8_t(1 << 5);
	}
	return int(out - out_start);
}

int fastlz_compress(const void *p_input, int p_length, void *p_output) {
	return fastlz_compress_level(p_length < 65536 ? 1 : 2, p_input, p_length, p_output);
}

int fastlz_decompress(const void *p_input, int64_t p_length, void *p_output, int p_max_output) {
	if (p_length <= 0 || p_max_output < 0) {
		return 0;
	}
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	const uint8_t *const in_end = in + p_length;
	uint8_t *const out_start = static_cast<uint8_t *>(p_output);
	uint8_t *out = out_start;
	uint8_t *const out_end = out_start + p_max_output;

	const int level = (in[0] >> 5) + 1;
	if (level != 1 && level != 2) {
		return 0;
	}
	uint32_t opcode = *in++ & 31;
	for (;;) {
		if (opcode < 32) {
			const int64_t run = int64_t(opcode) + 1;
			if (in_end - in < run || out_end - out < run) {
				return 0;
			}
			memcpy(out, in, size_t(run));
			in += run;
			out += run;
		} else {
			int64_t length = int64_t(opcode >> 5) - 1;
			int64_t distance = int64_t(opcode & 31) << 8;
			if (length == 6) {
				if (level == 1) {
					if (in == in_end) {
						return 0;
					}
					length += *in++;
				} else {
					uint8_t extra;
					do {
						if (in == in_end) {
							return 0;
						}
						extra = *in++;
						length += extra;
					} while (extra == 255);
				}
			}
			if (in == in_end) {
				return 0;
			}
			const uint8_t low = *in++;
			length += 3;
			if (level == 2 && low == 255 && distance == (31 << 8)) {
				if (in_end - in < 2) {
					return 0;
				}
				distance = ((int64_t(in[0]) << 8) | in[1]) + FASTLZ_L2_MAX_NEAR_DISTANCE + 1;
				in += 2;
			} else {
				distance += int64_t(low) + 1;
			}
			if (distance > out - out_start || out_end - out < length) {
				return 0;
			}
			copy_match(out, distance, length);
			out += length;
		}
		if (in == in_end) {
			break;
		}
		opcode = *in++;
	}
	return int(out - out_start);
}
