#include "core/variant/container_random.h"

#include "core/math/random_pcg.h"

#include <mutex>

namespace {

std::mutex &generator_lock() {
	static std::mutex lock;
	return lock;
}

RandomPCG &generator() {
	static RandomPCG pcg;
	return pcg;
}

} // namespace

uint32_t container_random_draw() {
	std::lock_guard<std::mutex> guard(generator_lock());
	return generator().rand();
}

void container_random_seed(uint64_t p_seed) {
	std::lock_guard<std::mutex> guard(generator_lock());
	generator().seed(p_seed);
}
