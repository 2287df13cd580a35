#include "core/math/random_pcg.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#if __has_include(<pcg_random.hpp>)
#include <pcg_random.hpp>
#define HAVE_PCG_REFERENCE 1
#endif

namespace {

TEST(RandomPCG, DefaultGeneratorStartsFromTheDefaultSeed) {
	RandomPCG rng;
	EXPECT_EQ(rng.get_state(), 0xA81D966E14D85C11ULL);
	EXPECT_EQ(rng.get_inc(), 0x280AF6FDEECF029FULL);
	EXPECT_EQ(rng.get_seed(), 0xA7323897838D73DBULL);
	const uint32_t golden[] = { 3161026589u, 2668139190u, 4134715227u, 4204663500u, 1099556929u, 3154986942u };
	for (uint32_t expected : golden) {
		EXPECT_EQ(rng.rand(), expected);
	}
}

TEST(RandomPCG, SeedReplaysAndSetStateResumes) {
	RandomPCG rng;
	rng.seed(42);
	EXPECT_EQ(rng.get_seed(), 42u);
	const uint32_t golden[] = { 492690617u, 1919685028u, 3561993920u, 683038915u };
	for (uint32_t expected : golden) {
		EXPECT_EQ(rng.rand(), expected);
	}
	const uint64_t saved = rng.get_state();
	const float next_float = rng.randf();
	const int32_t next_int = rng.random(-5, 5);
	rng.set_state(saved);
	EXPECT_EQ(rng.get_seed(), 42u);
	EXPECT_EQ(rng.randf(), next_float);
	EXPECT_EQ(rng.random(-5, 5), next_int);
}

#ifdef HAVE_PCG_REFERENCE
TEST(RandomPCG, MatchesTheReferencePCG32) {
	RandomPCG rng;
	pcg32 reference(12047754176567800795ULL, 1442695040888963407ULL);
	for (int i = 0; i < 500; i++) {
		ASSERT_EQ(rng.rand(), reference()) << "draw " << i;
	}
	// Bounded draws use the same rejection threshold.
	for (uint32_t bound : { 1u, 2u, 3u, 7u, 1000u, 0x80000001u, 0xFFFFFFFFu }) {
		for (int i = 0; i < 50; i++) {
			ASSERT_EQ(rng.rand(bound), reference(bound)) << "bound " << bound;
		}
	}
	RandomPCG other(99, 5);
	pcg32 other_reference(99, 5);
	for (int i = 0; i < 100; i++) {
		ASSERT_EQ(other.rand(), other_reference());
	}
}
#endif

TEST(RandomPCG, RandfZeroFirstDrawGivesZeroAfterOneDraw) {
	RandomPCG rng;
	// State 0 outputs 0.
	rng.set_state(0);
	EXPECT_EQ(rng.randf(), 0.0f);
	EXPECT_EQ(rng.get_state(), rng.get_inc());
	rng.set_state(0);
	EXPECT_EQ(rng.randd(), 0.0);
	EXPECT_EQ(rng.get_state(), rng.get_inc());
}

TEST(RandomPCG, RandfCanRoundUpToExactlyOne) {
	RandomPCG rng;
	// Found by search: a first draw above 2^31, then a mantissa draw that
	// rounds up to 2^32.
	rng.set_state(13935485834873377749ULL);
	EXPECT_EQ(rng.randf(), 1.0f);
}

TEST(RandomPCG, UnitDrawsStayInTheUnitInterval) {
	RandomPCG rng(7);
	for (int i = 0; i < 20000; i++) {
		const float f = rng.randf();
		ASSERT_GE(f, 0.0f);
		ASSERT_LE(f, 1.0f);
		const double d = rng.randd();
		ASSERT_GT(d, 0.0);
		ASSERT_LE(d, 1.0);
	}
}

TEST(RandomPCG, IntegerRangeEdges) {
	RandomPCG rng(3);
	const uint64_t state = rng.get_state();
	EXPECT_EQ(rng.random(7, 7), 7);
	EXPECT_EQ(rng.get_state(), state);

	bool seen[11] = {};
	for (int i = 0; i < 2000; i++) {
		const int32_t value = rng.random(10, 1);
		ASSERT_GE(value, 1);
		ASSERT_LE(value, 10);
		seen[value] = true;
	}
	for (int v = 1; v <= 10; v++) {
		EXPECT_TRUE(seen[v]) << v;
	}

	// The whole 32-bit range: the lower bound plus one raw draw.
	RandomPCG twin = rng;
	for (int i = 0; i < 10; i++) {
		const int32_t expected = static_cast<int32_t>(0x80000000u + twin.rand());
		EXPECT_EQ(rng.random(INT32_MIN, INT32_MAX), expected);
	}
	// Swapped bounds draw exactly as ordered ones.
	twin = rng;
	for (int i = 0; i < 10; i++) {
		EXPECT_EQ(rng.random(5, -3), twin.random(-3, 5));
	}
}

TEST(RandomPCG, FloatRangeWithSwappedBounds) {
	RandomPCG rng(11);
	RandomPCG twin = rng;
	for (int i = 0; i < 1000; i++) {
		const float value = rng.random(2.0f, 1.0f);
		ASSERT_GE(value, 1.0f);
		ASSERT_LE(value, 2.0f);
		ASSERT_EQ(value, twin.randf() * -1.0f + 2.0f);
	}
	const double value = rng.random(-1.0, 1.0);
	EXPECT_GE(value, -1.0);
	EXPECT_LE(value, 1.0);
}

TEST(RandomPCG, NormalDrawsWithZeroDeviationGiveTheMeanAndStayFinite) {
	RandomPCG rng(5);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(rng.randfn(3.5f, 0.0f), 3.5f);
		EXPECT_EQ(rng.randfn(-2.25, 0.0), -2.25);
	}
	// A zero first draw is lifted to 0.00001 instead of giving infinity.
	rng.set_state(0);
	const float lifted = rng.randfn(0.0f, 1.0f);
	EXPECT_TRUE(std::isfinite(lifted));
	rng.set_state(0);
	EXPECT_TRUE(std::isfinite(rng.randfn(0.0, 1.0)));
	double sum = 0.0;
	for (int i = 0; i < 20000; i++) {
		sum += rng.randfn(10.0, 2.0);
	}
	EXPECT_NEAR(sum / 20000.0, 10.0, 0.1);
}

TEST(RandomPCG, WeightedChoice) {
	RandomPCG rng(13);
	{
		ErrorCapture capture;
		const uint64_t state = rng.get_state();
		EXPECT_EQ(rng.rand_weighted(nullptr, 0), -1);
		EXPECT_EQ(rng.get_state(), state);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].error, "Condition \"p_weights.is_empty()\" is true. Returning: -1");
		EXPECT_EQ(capture.reports[0].message, "Weights array is empty.");
	}
	{
		ErrorCapture capture;
		const float zeros[] = { 0.0f, 0.0f };
		RandomPCG twin = rng;
		twin.randf();
		EXPECT_EQ(rng.rand_weighted(zeros, 2), -1);
		// One randf was still consumed.
		EXPECT_EQ(rng.get_state(), twin.get_state());
		EXPECT_TRUE(capture.reports.empty());
	}
	const float middle[] = { 0.0f, 5.0f, 0.0f };
	for (int i = 0; i < 200; i++) {
		ASSERT_EQ(rng.rand_weighted(middle, 3), 1);
	}
	// A draw of exactly 1.0 leaves d equal to the total: the fallback picks
	// the last positive weight.
	const float front[] = { 1.0f, 0.0f };
	rng.set_state(13935485834873377749ULL);
	EXPECT_EQ(rng.rand_weighted(front, 2), 0);
	int counts[3] = {};
	const float weights[] = { 1.0f, 2.0f, 1.0f };
	for (int i = 0; i < 8000; i++) {
		counts[rng.rand_weighted(weights, 3)]++;
	}
	EXPECT_GT(counts[1], counts[0]);
	EXPECT_GT(counts[1], counts[2]);
}

TEST(RandomPCG, RandomizeChangesTheSeedButKeepsTheStream) {
	RandomPCG rng(1, 77);
	const uint64_t inc = rng.get_inc();
	rng.randomize();
	EXPECT_NE(rng.get_seed(), 1u);
	EXPECT_EQ(rng.get_inc(), inc);
	RandomPCG replay(rng.get_seed(), 77);
	EXPECT_EQ(replay.get_state(), rng.get_state());
}

} // namespace
