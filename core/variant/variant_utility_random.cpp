// Bodies of the random utility functions. They draw from the process-wide
// generator of core/math/random_global, which takes its mutex for each
// draw: scripts on several threads may call them at once, and a seeded
// sequence stays reproducible on one thread.

#include "core/math/random_global.h"
#include "core/math/random_pcg.h"
#include "core/variant/variant_utility_bodies.h"

#include <cmath>

namespace UtilityRandom {

void randomize() {
	Math::randomize();
}

int64_t randi() {
	return int64_t(Math::rand());
}

double randf() {
	// One draw scaled by 2^-32 in single precision. The largest draws round
	// up to exactly 1 there; scripts index with `int(randf() * size)`, so
	// that one value is pulled just below 1 to keep the result in [0, 1).
	const float value = float(Math::rand()) * (1.0f / 4294967296.0f);
	return double(value < 1.0f ? value : std::nextafter(1.0f, 0.0f));
}

int64_t randi_range(int64_t p_from, int64_t p_to) {
	// The bounds are taken as 32-bit ints (their low 32 bits).
	return Math::random(int32_t(uint32_t(uint64_t(p_from))), int32_t(uint32_t(uint64_t(p_to))));
}

double randf_range(double p_from, double p_to) {
	return Math::random(p_from, p_to);
}

double randfn(double p_mean, double p_deviation) {
	return Math::randfn(p_mean, p_deviation);
}

void seed(int64_t p_seed) {
	Math::seed(uint64_t(p_seed));
}

PackedInt64Array rand_from_seed(int64_t p_seed) {
	// A private generator on the default stream: the same seed always gives
	// the same number, and the global generator is left alone. The second
	// element is the seed the number came from.
	RandomPCG generator(uint64_t(p_seed), RandomPCG::DEFAULT_INC);
	PackedInt64Array result;
	result.resize(2);
	result.set(0, int64_t(generator.rand()));
	result.set(1, int64_t(generator.get_seed()));
	return result;
}

} // namespace UtilityRandom
