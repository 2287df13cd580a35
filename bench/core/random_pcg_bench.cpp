// RandomPCG against a plain PCG32 loop (Debian libpcg-cpp), same seed and stream.

#include "core/math/random_pcg.h"

#include <benchmark/benchmark.h>
#include <pcg_random.hpp>

#include <cstdint>

namespace {

constexpr int DRAWS = 1 << 20;

void BM_RandomPCGNext(benchmark::State &state) {
	RandomPCG rng;
	for (auto _ : state) {
		uint32_t sum = 0;
		for (int i = 0; i < DRAWS; i++) {
			sum += rng.rand();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * DRAWS);
}
BENCHMARK(BM_RandomPCGNext);

void BM_PlainPCG32Next(benchmark::State &state) {
	// The engine's default seed and stream.
	pcg32 rng(12047754176567800795ULL, 1442695040888963407ULL);
	for (auto _ : state) {
		uint32_t sum = 0;
		for (int i = 0; i < DRAWS; i++) {
			sum += rng();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * DRAWS);
}
BENCHMARK(BM_PlainPCG32Next);

void BM_RandomPCGBounded(benchmark::State &state) {
	RandomPCG rng;
	for (auto _ : state) {
		uint32_t sum = 0;
		for (int i = 0; i < DRAWS; i++) {
			sum += rng.rand(1000);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * DRAWS);
}
BENCHMARK(BM_RandomPCGBounded);

void BM_PlainPCG32Bounded(benchmark::State &state) {
	pcg32 rng(12047754176567800795ULL, 1442695040888963407ULL);
	for (auto _ : state) {
		uint32_t sum = 0;
		for (int i = 0; i < DRAWS; i++) {
			sum += rng(1000);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * DRAWS);
}
BENCHMARK(BM_PlainPCG32Bounded);

} // namespace
