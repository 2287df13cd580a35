// Packed-array `find` and `sort` of 10^6 elements through the built-in
// method (`Variant::callp`, so name lookup and argument conversion are
// included once per call) against std::find and std::sort on a plain
// std::vector holding the same values.

#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_registration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int ELEMENTS = 1000000;

void ensure_tables() {
	static const bool ready = [] {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		register_variant_tables();
		return true;
	}();
	(void)ready;
}

std::vector<int64_t> random_values() {
	std::mt19937_64 rng(99);
	std::vector<int64_t> values(ELEMENTS);
	for (int64_t &v : values) {
		v = int64_t(rng() % 1000000000);
	}
	return values;
}

PackedInt64Array packed_of(const std::vector<int64_t> &p_values) {
	PackedInt64Array a;
	a.resize(int64_t(p_values.size()));
	std::copy(p_values.begin(), p_values.end(), a.ptrw());
	return a;
}

// The searched value is absent: a full scan.
void BM_PackedFind(benchmark::State &p_state) {
	ensure_tables();
	Variant array = packed_of(random_values());
	const Variant needle = int64_t(-1);
	const Variant *args[] = { &needle };
	const StringName method("find");
	Variant ret;
	Callable::CallError error;
	for (auto _ : p_state) {
		array.callp(method, args, 1, ret, error);
		benchmark::DoNotOptimize(ret);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedFind);

void BM_StdFind(benchmark::State &p_state) {
	const std::vector<int64_t> values = random_values();
	for (auto _ : p_state) {
		auto it = std::find(values.begin(), values.end(), int64_t(-1));
		benchmark::DoNotOptimize(it);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_StdFind);

// Each iteration sorts a fresh copy of the same random values (the copy is
// made outside the timing).
void BM_PackedSortInt64(benchmark::State &p_state) {
	ensure_tables();
	const PackedInt64Array source = packed_of(random_values());
	const StringName method("sort");
	Variant ret;
	Callable::CallError error;
	for (auto _ : p_state) {
		p_state.PauseTiming();
		PackedInt64Array copy = source;
		copy.ptrw(); // fork now, so the sort times only sorting
		Variant array = copy;
		copy = PackedInt64Array();
		p_state.ResumeTiming();
		array.callp(method, nullptr, 0, ret, error);
		benchmark::DoNotOptimize(array);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedSortInt64)->Unit(benchmark::kMillisecond);

void BM_StdSortInt64(benchmark::State &p_state) {
	const std::vector<int64_t> source = random_values();
	for (auto _ : p_state) {
		p_state.PauseTiming();
		std::vector<int64_t> copy = source;
		p_state.ResumeTiming();
		std::sort(copy.begin(), copy.end());
		benchmark::DoNotOptimize(copy.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_StdSortInt64)->Unit(benchmark::kMillisecond);

// Floats sort with bounds-checked scans (NaN makes their order partial).
void BM_PackedSortFloat32(benchmark::State &p_state) {
	ensure_tables();
	const std::vector<int64_t> values = random_values();
	PackedFloat32Array source;
	source.resize(ELEMENTS);
	for (int i = 0; i < ELEMENTS; i++) {
		source.ptrw()[i] = float(values[size_t(i)]) * 0.001f;
	}
	const StringName method("sort");
	Variant ret;
	Callable::CallError error;
	for (auto _ : p_state) {
		p_state.PauseTiming();
		PackedFloat32Array copy = source;
		copy.ptrw();
		Variant array = copy;
		copy = PackedFloat32Array();
		p_state.ResumeTiming();
		array.callp(method, nullptr, 0, ret, error);
		benchmark::DoNotOptimize(array);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedSortFloat32)->Unit(benchmark::kMillisecond);

void BM_StdSortFloat32(benchmark::State &p_state) {
	const std::vector<int64_t> values = random_values();
	std::vector<float> source(ELEMENTS);
	for (int i = 0; i < ELEMENTS; i++) {
		source[size_t(i)] = float(values[size_t(i)]) * 0.001f;
	}
	for (auto _ : p_state) {
		p_state.PauseTiming();
		std::vector<float> copy = source;
		p_state.ResumeTiming();
		std::sort(copy.begin(), copy.end());
		benchmark::DoNotOptimize(copy.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENTS);
}
BENCHMARK(BM_StdSortFloat32)->Unit(benchmark::kMillisecond);

} // namespace
