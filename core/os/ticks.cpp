#include "core/os/ticks.h"

#include <atomic>
#include <ctime>

namespace {

// Written once at start-up; relaxed atomics keep tests that move it race-free.
std::atomic<uint64_t> ticks_origin{ 0 };

} // namespace

uint64_t get_raw_monotonic_usec() {
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC_RAW, &now);
	return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void setup_ticks_origin() {
	ticks_origin.store(get_raw_monotonic_usec(), std::memory_order_relaxed);
}

void set_ticks_origin(uint64_t p_origin_usec) {
	ticks_origin.store(p_origin_usec, std::memory_order_relaxed);
}

uint64_t get_ticks_origin() {
	return ticks_origin.load(std::memory_order_relaxed);
}

uint64_t get_ticks_usec() {
	return get_raw_monotonic_usec() - ticks_origin.load(std::memory_order_relaxed);
}
