#pragma once

// Hash building blocks and the default hasher and comparator of the hashed
// containers.
//
// Some of these values are persisted (packed data keeps hashes of its keys),
// so every function here is bit-exact and must never change.

#include "core/typedefs.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstring>
#include <type_traits>

/// Seed of the engine's MurmurHash3 mixes.
static constexpr uint32_t HASH_MURMUR3_SEED = 0x7F07C65;

// djb2 -----------------------------------------------------------------------

/// Start value of every djb2 hash (also the hash of empty text).
static constexpr uint32_t HASH_DJB2_START = 5381;

/// djb2 over a zero-terminated 8-bit text, each byte taken unsigned.
constexpr uint32_t hash_djb2(const char *p_cstr) {
	uint32_t hash = HASH_DJB2_START;
	for (const char *c = p_cstr; *c != 0; c++) {
		hash = ((hash << 5) + hash) + static_cast<uint8_t>(*c); // hash * 33 + c
	}
	return hash;
}

/// djb2 over `p_len` bytes.
constexpr uint32_t hash_djb2_buffer(const uint8_t *p_buff, size_t p_len, uint32_t p_prev = HASH_DJB2_START) {
	uint32_t hash = p_prev;
	for (size_t i = 0; i < p_len; i++) {
		hash = ((hash << 5) + hash) + p_buff[i];
	}
	return hash;
}

/// djb2 over `p_len` code points (the text hash of `String`).
constexpr uint32_t hash_djb2_buffer(const char32_t *p_buff, size_t p_len, uint32_t p_prev = HASH_DJB2_START) {
	uint32_t hash = p_prev;
	for (size_t i = 0; i < p_len; i++) {
		hash = ((hash << 5) + hash) + static_cast<uint32_t>(p_buff[i]);
	}
	return hash;
}

/// One djb2 step over a 32-bit value.
constexpr uint32_t hash_djb2_one_32(uint32_t p_in, uint32_t p_prev = HASH_DJB2_START) {
	return ((p_prev << 5) + p_prev) + p_in;
}

// MurmurHash3 (x86, 32-bit) ----------------------------------------------------

/// Left rotation of a 32-bit value.
constexpr uint32_t hash_rotl32(uint32_t p_x, int8_t p_r) {
	return std::rotl(p_x, p_r);
}

/// MurmurHash3's 32-bit finaliser: spreads every input bit over the whole result.
constexpr uint32_t hash_fmix32(uint32_t p_h) {
	p_h ^= p_h >> 16;
	p_h *= 0x85EBCA6B;
	p_h ^= p_h >> 13;
	p_h *= 0xC2B2AE35;
	p_h ^= p_h >> 16;
	return p_h;
}

/// One MurmurHash3 block step: mixes the 32-bit block `p_in` into the running hash `p_seed`.
constexpr uint32_t hash_murmur3_one_32(uint32_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_in *= 0xCC9E2D51;
	p_in = hash_rotl32(p_in, 15);
	p_in *= 0x1B873593;

	p_seed ^= p_in;
	p_seed = hash_rotl32(p_seed, 13);
	p_seed = p_seed * 5 + 0xE6546B64;
	return p_seed;
}

/// Two block steps over a 64-bit value: the low half, then the high half.
constexpr uint32_t hash_murmur3_one_64(uint64_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_seed = hash_murmur3_one_32(static_cast<uint32_t>(p_in & 0xFFFFFFFF), p_seed);
	return hash_murmur3_one_32(static_cast<uint32_t>(p_in >> 32), p_seed);
}

/// Bits of a float with both zeros made one and every NaN made the quiet NaN 0x7FC00000,
/// so that values a NaN-aware equality calls equal also hash equally.
constexpr uint32_t hash_normalized_float_bits(float p_in) {
	if (p_in == 0.0f) {
		return 0;
	}
	if (p_in != p_in) {
		return 0x7FC00000;
	}
	return std::bit_cast<uint32_t>(p_in);
}

/// Bits of a double, normalised as `hash_normalized_float_bits` does (NaN gives 0x7FF8000000000000).
constexpr uint64_t hash_normalized_double_bits(double p_in) {
	if (p_in == 0.0) {
		return 0;
	}
	if (p_in != p_in) {
		return 0x7FF8000000000000ULL;
	}
	return std::bit_cast<uint64_t>(p_in);
}

/// One block step over a normalised float.
constexpr uint32_t hash_murmur3_one_float(float p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	return hash_murmur3_one_32(hash_normalized_float_bits(p_in), p_seed);
}

/// Two block steps over a normalised double.
constexpr uint32_t hash_murmur3_one_double(double p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	return hash_murmur3_one_64(hash_normalized_double_bits(p_in), p_seed);
}

/// MurmurHash3 x86_32 of a byte buffer: 4-byte little-endian blocks, the 1 to 3
/// trailing bytes, the length, then the finaliser.
inline uint32_t hash_murmur3_buffer(const void *p_key, size_t p_length, uint32_t p_seed = HASH_MURMUR3_SEED) {
	const uint8_t *data = static_cast<const uint8_t *>(p_key);
	const size_t block_count = p_length / 4;
	uint32_t h = p_seed;
	for (size_t i = 0; i < block_count; i++) {
		uint32_t k;
		memcpy(&k, data + i * 4, 4);
		h = hash_murmur3_one_32(k, h);
	}
	const uint8_t *tail = data + block_count * 4;
	uint32_t k = 0;
	switch (p_length & 3) {
		case 3:
			k ^= static_cast<uint32_t>(tail[2]) << 16;
			[[fallthrough]];
		case 2:
			k ^= static_cast<uint32_t>(tail[1]) << 8;
			[[fallthrough]];
		case 1:
			k ^= tail[0];
			k *= 0xCC9E2D51;
			k = hash_rotl32(k, 15);
			k *= 0x1B873593;
			h ^= k;
	}
	h ^= static_cast<uint32_t>(p_length);
	return hash_fmix32(h);
}

// Integers -------------------------------------------------------------------

/// Thomas Wang's 64-to-32-bit shift hash (unsigned arithmetic, logical shifts).
constexpr uint32_t hash_one_uint64(uint64_t p_int) {
	uint64_t v = p_int;
	v = (~v) + (v << 18); // v = (v << 18) - v - 1
	v = v ^ (v >> 31);
	v = v * 21; // v = (v + (v << 2)) + (v << 4)
	v = v ^ (v >> 11);
	v = v + (v << 6); // v * 65
	v = v ^ (v >> 22);
	return static_cast<uint32_t>(v);
}

/// Maps a hash to the value a slot table may store: 0 marks an empty slot, so a real 0 becomes 1.
constexpr uint32_t hash_make_stored(uint32_t p_hash) {
	return p_hash == 0 ? 1 : p_hash;
}

// Default hasher and comparator ---------------------------------------------

/// A key type that hashes itself: `String`, `StringName`, `Callable` and any
/// other class with a `uint32_t hash() const` member.
template <typename T>
concept SelfHashing = requires(const T &p_value) {
	{ p_value.hash() } -> std::convertible_to<uint32_t>;
};

/// The hasher the hashed containers use unless told otherwise.
///
/// 32-bit and smaller integers use MurmurHash3's finaliser, 64-bit integers
/// and pointers Thomas Wang's shift hash, floating-point values a MurmurHash3
/// block step over their normalised bits followed by the finaliser, and
/// enumerations the rule of their underlying integer. A class type provides
/// its own hash through a `hash()` member.
struct HashMapHasherDefault {
	template <typename T>
	static _FORCE_INLINE_ uint32_t hash(const T &p_value) {
		if constexpr (SelfHashing<T>) {
			return p_value.hash();
		} else if constexpr (std::is_enum_v<T>) {
			return hash(static_cast<std::underlying_type_t<T>>(p_value));
		} else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
			return hash_one_uint64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p_value)));
		} else if constexpr (std::is_same_v<T, float>) {
			return hash_fmix32(hash_murmur3_one_float(p_value));
		} else if constexpr (std::is_same_v<T, double>) {
			return hash_fmix32(hash_murmur3_one_double(p_value));
		} else if constexpr (std::is_integral_v<T>) {
			if constexpr (sizeof(T) <= 4) {
				return hash_fmix32(static_cast<uint32_t>(p_value));
			} else {
				return hash_one_uint64(static_cast<uint64_t>(p_value));
			}
		} else {
			static_assert(sizeof(T) == 0, "No default hash for this key type: give it a `uint32_t hash() const` member or pass a hasher.");
			return 0;
		}
	}
};

/// The equality the hashed containers use unless told otherwise: `==`,
/// except that two NaN floating-point keys are equal (so a NaN key is found again).
struct HashMapComparatorDefault {
	template <typename T>
	static _FORCE_INLINE_ bool compare(const T &p_lhs, const T &p_rhs) {
		if constexpr (std::is_floating_point_v<T>) {
			return p_lhs == p_rhs || (std::isnan(p_lhs) && std::isnan(p_rhs));
		} else {
			return p_lhs == p_rhs;
		}
	}
};
