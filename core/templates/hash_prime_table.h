#pragma once

// The ladder of prime capacities shared by `HashMap` and `HashSet`, with the
// 64-bit reciprocals that turn "hash mod capacity" into two multiplications.

#include "core/typedefs.h"

/// Number of capacities in the ladder; index HASH_TABLE_SIZE_MAX - 1 is the last.
static constexpr uint32_t HASH_TABLE_SIZE_MAX = 29;

/// The capacities, each a prime close to a power of two.
inline constexpr uint32_t hash_table_size_primes[HASH_TABLE_SIZE_MAX] = {
	5,
	13,
	23,
	47,
	97,
	193,
	389,
	769,
	1543,
	3079,
	6151,
	12289,
	24593,
	49157,
	98317,
	196613,
	393241,
	786433,
	1572869,
	3145739,
	6291469,
	12582917,
	25165843,
	50331653,
	100663319,
	201326611,
	402653189,
	805306457,
	1610612741,
};

/// floor((2^64 - 1) / p) + 1 for the prime p of the same index.
inline constexpr uint64_t hash_table_size_primes_inv[HASH_TABLE_SIZE_MAX] = {
	0x3333333333333334ULL,
	0x13B13B13B13B13B2ULL,
	0x0B21642C8590B217ULL,
	0x0572620AE4C415CAULL,
	0x02A3A0FD5C5F02A4ULL,
	0x015390948F40FEADULL,
	0x00A87917088E262CULL,
	0x005538ED06533998ULL,
	0x002A791D5DBD4DD0ULL,
	0x001548EACC5E1E6FULL,
	0x000AA78F20EBBB3FULL,
	0x00055538E425E9E1ULL,
	0x0002AA31DC80F3D5ULL,
	0x0001554C72025D46ULL,
	0x0000AAA4E3C04A29ULL,
	0x00005554C71D5ED0ULL,
	0x00002AA9F8E672EBULL,
	0x00001555538E390AULL,
	0x00000AAAA871C793ULL,
	0x00000555541C720FULL,
	0x000002AAAA4E38F1ULL,
	0x00000155554C71C8ULL,
	0x000000AAAAA238E4ULL,
	0x000000555554C71DULL,
	0x0000002AAAAA071DULL,
	0x000000155555338FULL,
	0x0000000AAAAAA872ULL,
	0x0000000555554B72ULL,
	0x00000002AAAAAA88ULL,
};

namespace hash_prime_table_check {
constexpr bool reciprocals_match() {
	for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		if (hash_table_size_primes_inv[i] != (~0ULL) / hash_table_size_primes[i] + 1) {
			return false;
		}
	}
	return true;
}
static_assert(reciprocals_match(), "A reciprocal of the prime ladder is wrong.");
} // namespace hash_prime_table_check

/// `p_n` mod `p_d`, given `p_c` = the reciprocal of `p_d` from the table: the
/// high 64 bits of the 128-bit product (p_c * p_n mod 2^64) * p_d.
_FORCE_INLINE_ constexpr uint32_t fastmod(uint32_t p_n, uint64_t p_c, uint32_t p_d) {
	const uint64_t lowbits = p_c * p_n;
	return static_cast<uint32_t>((static_cast<unsigned __int128>(lowbits) * p_d) >> 64);
}
