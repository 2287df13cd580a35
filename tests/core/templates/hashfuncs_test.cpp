#include "core/templates/hash_prime_table.h"
#include "core/templates/hashfuncs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(HashFuncs, MurmurGoldenValues) {
	// Fixed points of the persisted hashes: a zero double, a zero float and
	// the array type number mixed into the seed.
	EXPECT_EQ(hash_murmur3_one_double(0.0, HASH_MURMUR3_SEED), 0x208CCBEEu);
	EXPECT_EQ(hash_murmur3_one_float(0.0f, HASH_MURMUR3_SEED), 0x3413905Au);
	EXPECT_EQ(hash_murmur3_one_32(28, HASH_MURMUR3_SEED), 0x4516F40Eu);
}

TEST(HashFuncs, FloatNormalisation) {
	const float nan_a = std::numeric_limits<float>::quiet_NaN();
	const float nan_b = std::bit_cast<float>(0x7FC12345u);
	EXPECT_EQ(hash_murmur3_one_float(0.0f), hash_murmur3_one_float(-0.0f));
	EXPECT_EQ(hash_murmur3_one_float(nan_a), hash_murmur3_one_float(nan_b));
	EXPECT_EQ(hash_murmur3_one_float(nan_a), hash_murmur3_one_32(0x7FC00000u));
	EXPECT_NE(hash_murmur3_one_float(1.0f), hash_murmur3_one_float(-1.0f));

	const double dnan_b = std::bit_cast<double>(0x7FF8000000000123ull);
	EXPECT_EQ(hash_murmur3_one_double(0.0), hash_murmur3_one_double(-0.0));
	EXPECT_EQ(hash_murmur3_one_double(std::nan("")), hash_murmur3_one_double(dnan_b));
	EXPECT_EQ(HashMapHasherDefault::hash(-0.0), HashMapHasherDefault::hash(0.0));
	EXPECT_TRUE(HashMapComparatorDefault::compare(std::nan(""), dnan_b));
	EXPECT_FALSE(HashMapComparatorDefault::compare(1.0, 2.0));
}

TEST(HashFuncs, FinaliserAndWang) {
	EXPECT_EQ(hash_fmix32(0), 0u);
	// Hand-evaluated steps of the finaliser for 1.
	uint32_t h = 1;
	h ^= h >> 16;
	h *= 0x85EBCA6Bu;
	h ^= h >> 13;
	h *= 0xC2B2AE35u;
	h ^= h >> 16;
	EXPECT_EQ(hash_fmix32(1), h);
	EXPECT_EQ(HashMapHasherDefault::hash(int32_t(1)), h);
	EXPECT_EQ(HashMapHasherDefault::hash(uint16_t(1)), h);

	// Both forms of Wang's first step agree: (v << 18) - v - 1 == ~v + (v << 18).
	for (uint64_t v : { 0ull, 1ull, 0xDEADBEEFCAFEull, ~0ull }) {
		uint64_t w = (v << 18) - v - 1;
		w ^= w >> 31;
		w *= 21;
		w ^= w >> 11;
		w *= 65;
		w ^= w >> 22;
		EXPECT_EQ(hash_one_uint64(v), uint32_t(w));
		EXPECT_EQ(HashMapHasherDefault::hash(int64_t(v)), uint32_t(w));
	}
	int x = 0;
	EXPECT_EQ(HashMapHasherDefault::hash(&x), hash_one_uint64(reinterpret_cast<uintptr_t>(&x)));
}

TEST(HashFuncs, Djb2) {
	EXPECT_EQ(hash_djb2(""), 5381u);
	EXPECT_EQ(hash_djb2("a"), 5381u * 33 + 'a');
	const char32_t text[] = { 'a', 'b', 0xE9 };
	EXPECT_EQ(hash_djb2_buffer(text, 3), (((5381u * 33 + 'a') * 33 + 'b') * 33 + 0xE9));
	EXPECT_EQ(hash_djb2("\xE9"), 5381u * 33 + 0xE9); // bytes count unsigned
}

struct SelfHashed {
	int v;
	uint32_t hash() const { return 77; }
	bool operator==(const SelfHashed &) const = default;
};

TEST(HashFuncs, SelfHashingTypesSupplyTheirOwnHash) {
	EXPECT_EQ(HashMapHasherDefault::hash(SelfHashed{ 3 }), 77u);
}

TEST(HashFuncs, FastmodMatchesModulo) {
	const uint32_t samples[] = { 0, 1, 4, 5, 22, 23, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 123456789u };
	for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		const uint32_t p = hash_table_size_primes[i];
		for (uint32_t x : samples) {
			EXPECT_EQ(fastmod(x, hash_table_size_primes_inv[i], p), x % p) << "prime " << p << " x " << x;
		}
	}
	EXPECT_EQ(hash_table_size_primes_inv[0], 0x3333333333333334ull);
	EXPECT_EQ(hash_table_size_primes_inv[28], 0x00000002AAAAAA88ull);
	EXPECT_EQ(hash_table_size_primes[28], 1610612741u);
}

} // namespace
