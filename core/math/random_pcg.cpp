#include "core/math/random_pcg.h"

#include "core/error/error_macros.h"
#include "core/os/ticks.h"

#include <ctime>

void RandomPCG::randomize() {
	// Wall-clock seconds, as the OS object's unix time truncated.
	// TODO: read OS::get_unix_time once the OS class exists.
	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	const double unix_time = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec / 1000) / 1000000.0;
	const uint64_t seconds = static_cast<uint64_t>(unix_time);
	seed((seconds + get_ticks_usec()) * pcg.state + DEFAULT_INC);
}

int32_t RandomPCG::random(int32_t p_from, int32_t p_to) {
	if (p_from == p_to) {
		return p_from;
	}
	const int32_t low = p_from < p_to ? p_from : p_to;
	const int32_t high = p_from < p_to ? p_to : p_from;
	const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
	const uint32_t offset = span == UINT32_MAX ? rand() : rand(span + 1);
	return static_cast<int32_t>(static_cast<uint32_t>(low) + offset);
}

float RandomPCG::randfn(float p_mean, float p_deviation) {
	// A zero first draw would make the logarithm infinite.
	float temp = randf();
	if (temp < 0.00001) {
		temp += 0.00001;
	}
	const float angle = randf() * 6.2831855f;
	const double magnitude = std::sqrt(-2.0 * static_cast<double>(std::log(temp)));
	return static_cast<float>(magnitude * static_cast<double>(std::cos(angle)) * p_deviation + p_mean);
}

double RandomPCG::randfn(double p_mean, double p_deviation) {
	double temp = randd();
	if (temp < 0.00001) {
		temp += 0.00001;
	}
	const double angle = randd() * 6.283185307179586;
	return std::sqrt(-2.0 * std::log(temp)) * std::cos(angle) * p_deviation + p_mean;
}

int64_t RandomPCG::rand_weighted(const float *p_weights, int64_t p_count) {
	if (unlikely(p_count <= 0)) {
		// Worded for the engine's array of weights, which scripts pass in.
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"p_weights.is_empty()\" is true. Returning: -1",
				"Weights array is empty.");
		return -1;
	}
	float total = 0.0f;
	for (int64_t i = 0; i < p_count; i++) {
		total += p_weights[i];
	}
	float remaining = randf() * total;
	for (int64_t i = 0; i < p_count; i++) {
		remaining -= p_weights[i];
		if (remaining < 0.0f) {
			return i;
		}
	}
	// Rounding can leave a remainder: fall back to the last positive weight.
	for (int64_t i = p_count - 1; i >= 0; i--) {
		if (p_weights[i] > 0.0f) {
			return i;
		}
	}
	return -1;
}
