// HashMap against std::unordered_map: insertion and lookup of 10^6 integer keys,
// and of 10^6 String keys (against std::unordered_map<std::u32string>).

#include "core/string/ustring.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t KEY_COUNT = 1000000;

/// Distinct pseudo-random keys (the same for every run).
const std::vector<uint32_t> &bench_keys() {
	static const std::vector<uint32_t> keys = [] {
		std::vector<uint32_t> result;
		result.reserve(KEY_COUNT);
		std::mt19937 rng(12345);
		std::unordered_map<uint32_t, bool> seen;
		seen.reserve(KEY_COUNT);
		while (result.size() < KEY_COUNT) {
			const uint32_t k = rng();
			if (seen.emplace(k, true).second) {
				result.push_back(k);
			}
		}
		return result;
	}();
	return keys;
}

/// The keys shuffled, so lookups do not follow insertion order.
const std::vector<uint32_t> &lookup_keys() {
	static const std::vector<uint32_t> keys = [] {
		std::vector<uint32_t> result = bench_keys();
		std::shuffle(result.begin(), result.end(), std::mt19937(777));
		return result;
	}();
	return keys;
}

/// Keys that are not in the maps (exercises the early exit of a failed lookup).
const std::vector<uint32_t> &missing_keys() {
	static const std::vector<uint32_t> keys = [] {
		std::unordered_map<uint32_t, bool> present;
		present.reserve(KEY_COUNT);
		for (uint32_t k : bench_keys()) {
			present.emplace(k, true);
		}
		std::vector<uint32_t> result;
		result.reserve(KEY_COUNT);
		std::mt19937 rng(4242);
		while (result.size() < KEY_COUNT) {
			const uint32_t k = rng();
			if (present.find(k) == present.end()) {
				result.push_back(k);
			}
		}
		return result;
	}();
	return keys;
}

template <typename Map>
void fill(Map &r_map) {
	for (uint32_t k : bench_keys()) {
		r_map.insert(k, k);
	}
}

template <>
void fill(std::unordered_map<uint32_t, uint32_t> &r_map) {
	for (uint32_t k : bench_keys()) {
		r_map.insert_or_assign(k, k);
	}
}

template <typename Map>
void BM_Insert(benchmark::State &state) {
	for (auto _ : state) {
		Map map;
		fill(map);
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

template <typename Map>
uint32_t value_of(const Map &p_map, uint32_t p_key) {
	return *p_map.getptr(p_key);
}

template <>
uint32_t value_of(const std::unordered_map<uint32_t, uint32_t> &p_map, uint32_t p_key) {
	return p_map.find(p_key)->second;
}

template <typename Map>
bool contains(const Map &p_map, uint32_t p_key) {
	return p_map.has(p_key);
}

template <>
bool contains(const std::unordered_map<uint32_t, uint32_t> &p_map, uint32_t p_key) {
	return p_map.find(p_key) != p_map.end();
}

template <typename Map>
void BM_Lookup(benchmark::State &state) {
	Map map;
	fill(map);
	const std::vector<uint32_t> &keys = lookup_keys();
	for (auto _ : state) {
		uint64_t sum = 0;
		for (uint32_t k : keys) {
			sum += value_of(map, k);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

template <typename Map>
void BM_LookupMissing(benchmark::State &state) {
	Map map;
	fill(map);
	const std::vector<uint32_t> &keys = missing_keys();
	for (auto _ : state) {
		uint64_t found = 0;
		for (uint32_t k : keys) {
			found += contains(map, k) ? 1 : 0;
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

// String keys -----------------------------------------------------------------

/// The integer keys as decimal text, built once: "key_<n>".
const std::vector<std::u32string> &text_keys() {
	static const std::vector<std::u32string> keys = [] {
		std::vector<std::u32string> result;
		result.reserve(KEY_COUNT);
		for (uint32_t k : bench_keys()) {
			const std::string digits = "key_" + std::to_string(k);
			result.emplace_back(digits.begin(), digits.end());
		}
		return result;
	}();
	return keys;
}

const std::vector<String> &string_keys() {
	static const std::vector<String> keys = [] {
		std::vector<String> result;
		result.reserve(KEY_COUNT);
		for (const std::u32string &k : text_keys()) {
			result.emplace_back(k.c_str());
		}
		return result;
	}();
	return keys;
}

/// Separate copies of the keys (own buffers) in shuffled order, so lookups compare text.
const std::vector<String> &string_lookup_keys() {
	static const std::vector<String> keys = [] {
		std::vector<String> result;
		result.reserve(KEY_COUNT);
		for (const std::u32string &k : text_keys()) {
			result.emplace_back(k.c_str());
		}
		std::shuffle(result.begin(), result.end(), std::mt19937(777));
		return result;
	}();
	return keys;
}

const std::vector<std::u32string> &u32_lookup_keys() {
	static const std::vector<std::u32string> keys = [] {
		std::vector<std::u32string> result = text_keys();
		std::shuffle(result.begin(), result.end(), std::mt19937(777));
		return result;
	}();
	return keys;
}

void BM_InsertString_HashMap(benchmark::State &state) {
	const std::vector<String> &keys = string_keys();
	for (auto _ : state) {
		HashMap<String, uint32_t> map;
		for (uint32_t i = 0; i < KEY_COUNT; i++) {
			map.insert(keys[i], i);
		}
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

void BM_InsertString_Std(benchmark::State &state) {
	const std::vector<std::u32string> &keys = text_keys();
	for (auto _ : state) {
		std::unordered_map<std::u32string, uint32_t> map;
		for (uint32_t i = 0; i < KEY_COUNT; i++) {
			map.insert_or_assign(keys[i], i);
		}
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

void BM_LookupString_HashMap(benchmark::State &state) {
	HashMap<String, uint32_t> map;
	const std::vector<String> &keys = string_keys();
	for (uint32_t i = 0; i < KEY_COUNT; i++) {
		map.insert(keys[i], i);
	}
	for (auto _ : state) {
		uint64_t sum = 0;
		for (const String &k : string_lookup_keys()) {
			sum += *map.getptr(k);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

void BM_LookupString_Std(benchmark::State &state) {
	std::unordered_map<std::u32string, uint32_t> map;
	const std::vector<std::u32string> &keys = text_keys();
	for (uint32_t i = 0; i < KEY_COUNT; i++) {
		map.insert_or_assign(keys[i], i);
	}
	for (auto _ : state) {
		uint64_t sum = 0;
		for (const std::u32string &k : u32_lookup_keys()) {
			sum += map.find(k)->second;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(KEY_COUNT));
}

using EngineHashMap = HashMap<uint32_t, uint32_t>;
using EngineAHashMap = AHashMap<uint32_t, uint32_t>;
using StdMap = std::unordered_map<uint32_t, uint32_t>;

} // namespace

BENCHMARK_TEMPLATE(BM_Insert, EngineHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Insert, EngineAHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Insert, StdMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Lookup, EngineHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Lookup, EngineAHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Lookup, StdMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LookupMissing, EngineHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LookupMissing, StdMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertString_HashMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertString_Std)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupString_HashMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupString_Std)->Unit(benchmark::kMillisecond);
