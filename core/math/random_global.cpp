#include "core/math/random_global.h"

#include "core/math/random_pcg.h"

#include <cmath>
#include <mutex>

namespace {

/// The generator and its lock, built on first use so that static
/// initialisers of other files may already draw.
struct GlobalRandom {
	std::mutex lock;
	RandomPCG pcg;
};

GlobalRandom &global_random() {
	static GlobalRandom instance;
	return instance;
}

/// `RandomPCG`'s unit draws round up to exactly 1 in rare cases; the global
/// functions promise a half-open interval, so that one value is pulled to the
/// largest representable value below 1. The number of draws is unchanged,
/// so seeded sequences stay those of `RandomPCG`.
float below_one(float p_value) {
	return p_value >= 1.0f ? std::nextafter(1.0f, 0.0f) : p_value;
}

double below_one(double p_value) {
	return p_value >= 1.0 ? std::nextafter(1.0, 0.0) : p_value;
}

} // namespace

namespace Math {

void seed(uint64_t p_seed) {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	g.pcg.seed(p_seed);
}

void randomize() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	g.pcg.randomize();
}

uint32_t rand() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return g.pcg.rand();
}

float randf() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return below_one(g.pcg.randf());
}

double randd() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return below_one(g.pcg.randd());
}

double random(double p_from, double p_to) {
	return randd() * (p_to - p_from) + p_from;
}

float random(float p_from, float p_to) {
	return randf() * (p_to - p_from) + p_from;
}

int32_t random(int32_t p_from, int32_t p_to) {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return g.pcg.random(p_from, p_to);
}

double randfn(double p_mean, double p_deviation) {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return g.pcg.randfn(p_mean, p_deviation);
}

uint64_t get_random_seed() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return g.pcg.get_seed();
}

uint64_t get_random_state() {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	return g.pcg.get_state();
}

void set_random_state(uint64_t p_state) {
	GlobalRandom &g = global_random();
	std::lock_guard<std::mutex> guard(g.lock);
	g.pcg.set_state(p_state);
}

} // namespace Math
