#pragma once

// FastLZ: a byte-oriented LZ77 block codec, our own implementation of the
// published FastLZ block format (levels 1 and 2). Streams are
// self-describing: the top three bits of the first byte hold the level
// minus one, and the first instruction is always a literal run.
//
// Instructions (the high three bits of the opcode byte pick the kind):
// - literal run `000nnnnn`, then n + 1 raw bytes (1 to 32);
// - level 1 short match `LLLhhhhh oooooooo` with L in 1..6: copy L + 2 bytes
//   from distance (h << 8 | o) + 1 (1 to 8,192);
// - level 1 long match `111hhhhh llllllll oooooooo`: copy l + 9 bytes;
// - level 2 match: as level 1 but the long form takes any number of length
//   bytes (added up while they are 255), and the near distance ends at
//   8,191; the distance field 0x1FFF followed by two big-endian bytes d
//   means a far match at distance d + 8,192 (up to 73,727).
//
// All functions are pure and thread-safe; no allocation happens.

#include <cstdint>

/// Largest match distance of a level 1 stream.
constexpr int FASTLZ_L1_MAX_DISTANCE = 8192;
/// Largest match length of one level 1 instruction.
constexpr int FASTLZ_L1_MAX_LENGTH = 264;
/// Largest distance of a level 2 near match; longer ones take the far form.
constexpr int FASTLZ_L2_MAX_NEAR_DISTANCE = 8191;
/// Largest distance of a level 2 far match.
constexpr int FASTLZ_L2_MAX_FAR_DISTANCE = 65535 + 8192;

/// Compresses `p_length` bytes at the given level (1 or 2; anything else
/// gives 0). The output must hold at least max(66, p_length + p_length / 20)
/// bytes: the worst case is one opcode per 32 literals. Returns the number
/// of bytes written (0 for an empty input).
int fastlz_compress_level(int p_level, const void *p_input, int p_length, void *p_output);

/// Compresses at level 1 below 65,536 bytes and at level 2 from there on
/// (level 2 pays off once matches can be longer and farther).
int fastlz_compress(const void *p_input, int p_length, void *p_output);

/// Decompresses a whole stream into at most `p_max_output` bytes. Returns
/// the number of bytes produced, or 0 when the stream is corrupt, truncated,
/// of an unknown level, or would not fit. Never reads or writes out of the
/// given ranges.
int fastlz_decompress(const void *p_input, int64_t p_length, void *p_output, int p_max_output);
