// The engine allocator against the C library it wraps: the plain form must
// cost no more than malloc/free, the padded form one extra store.

#include "core/os/memory.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

static void BM_MallocFree(benchmark::State &state) {
	const size_t size = static_cast<size_t>(state.range(0));
	for (auto _ : state) {
		void *block = malloc(size);
		benchmark::DoNotOptimize(block);
		free(block);
	}
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(256)->Arg(4096);

static void BM_MemoryAllocFree(benchmark::State &state) {
	const size_t size = static_cast<size_t>(state.range(0));
	for (auto _ : state) {
		void *block = Memory::alloc_static(size, false);
		benchmark::DoNotOptimize(block);
		Memory::free_static(block, false);
	}
}
BENCHMARK(BM_MemoryAllocFree)->Arg(16)->Arg(256)->Arg(4096);

static void BM_MemoryAllocFreePadded(benchmark::State &state) {
	const size_t size = static_cast<size_t>(state.range(0));
	for (auto _ : state) {
		void *block = Memory::alloc_static(size, true);
		benchmark::DoNotOptimize(block);
		Memory::free_static(block, true);
	}
}
BENCHMARK(BM_MemoryAllocFreePadded)->Arg(16)->Arg(256)->Arg(4096);
