// Dictionary insertion and lookup of 10^6 int and String keys against
// std::unordered_map with the same keys; Array sort of 10^6 Variant ints
// against std::sort of the same ints.

#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int64_t COUNT = 1000000;

const std::vector<int64_t> &int_keys() {
	static const std::vector<int64_t> keys = [] {
		std::vector<int64_t> out(COUNT);
		std::mt19937_64 rng(99);
		for (int64_t i = 0; i < COUNT; i++) {
			out[i] = int64_t(rng() >> 1); // Distinct with overwhelming likelihood; duplicates only overwrite.
		}
		return out;
	}();
	return keys;
}

const std::vector<std::u32string> &text_keys() {
	static const std::vector<std::u32string> keys = [] {
		std::vector<std::u32string> out;
		out.reserve(COUNT);
		for (int64_t i = 0; i < COUNT; i++) {
			const std::string s = "key_" + std::to_string(int_keys()[i] % 100000000);
			out.emplace_back(s.begin(), s.end());
		}
		return out;
	}();
	return keys;
}

const std::vector<Variant> &variant_int_keys() {
	static const std::vector<Variant> keys = [] {
		std::vector<Variant> out;
		out.reserve(COUNT);
		for (int64_t k : int_keys()) {
			out.emplace_back(k);
		}
		return out;
	}();
	return keys;
}

const std::vector<Variant> &variant_text_keys() {
	static const std::vector<Variant> keys = [] {
		std::vector<Variant> out;
		out.reserve(COUNT);
		for (const std::u32string &k : text_keys()) {
			out.emplace_back(String(k.c_str()));
		}
		return out;
	}();
	return keys;
}

void BM_DictionaryInsertInt(benchmark::State &state) {
	const std::vector<Variant> &keys = variant_int_keys();
	const Variant value(1);
	for (auto _ : state) {
		Dictionary d;
		for (const Variant &k : keys) {
			d[k] = value;
		}
		benchmark::DoNotOptimize(d.size());
	}
}
BENCHMARK(BM_DictionaryInsertInt)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMapInsertInt(benchmark::State &state) {
	const std::vector<int64_t> &keys = int_keys();
	for (auto _ : state) {
		std::unordered_map<int64_t, int64_t> m;
		for (int64_t k : keys) {
			m[k] = 1;
		}
		benchmark::DoNotOptimize(m.size());
	}
}
BENCHMARK(BM_StdUnorderedMapInsertInt)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookupInt(benchmark::State &state) {
	const std::vector<Variant> &keys = variant_int_keys();
	Dictionary d;
	for (const Variant &k : keys) {
		d[k] = Variant(1);
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (const Variant &k : keys) {
			found += d.getptr(k) != nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_DictionaryLookupInt)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMapLookupInt(benchmark::State &state) {
	const std::vector<int64_t> &keys = int_keys();
	std::unordered_map<int64_t, int64_t> m;
	for (int64_t k : keys) {
		m[k] = 1;
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (int64_t k : keys) {
			found += m.find(k) != m.end();
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_StdUnorderedMapLookupInt)->Unit(benchmark::kMillisecond);

void BM_DictionaryInsertString(benchmark::State &state) {
	const std::vector<Variant> &keys = variant_text_keys();
	const Variant value(1);
	for (auto _ : state) {
		Dictionary d;
		for (const Variant &k : keys) {
			d[k] = value;
		}
		benchmark::DoNotOptimize(d.size());
	}
}
BENCHMARK(BM_DictionaryInsertString)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMapInsertString(benchmark::State &state) {
	const std::vector<std::u32string> &keys = text_keys();
	for (auto _ : state) {
		std::unordered_map<std::u32string, int64_t> m;
		for (const std::u32string &k : keys) {
			m[k] = 1;
		}
		benchmark::DoNotOptimize(m.size());
	}
}
BENCHMARK(BM_StdUnorderedMapInsertString)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookupString(benchmark::State &state) {
	const std::vector<Variant> &keys = variant_text_keys();
	Dictionary d;
	for (const Variant &k : keys) {
		d[k] = Variant(1);
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (const Variant &k : keys) {
			found += d.getptr(k) != nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_DictionaryLookupString)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMapLookupString(benchmark::State &state) {
	const std::vector<std::u32string> &keys = text_keys();
	std::unordered_map<std::u32string, int64_t> m;
	for (const std::u32string &k : keys) {
		m[k] = 1;
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (const std::u32string &k : keys) {
			found += m.find(k) != m.end();
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_StdUnorderedMapLookupString)->Unit(benchmark::kMillisecond);

void BM_ArraySortInts(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		Array a;
		a.resize(COUNT);
		for (int64_t i = 0; i < COUNT; i++) {
			a[i] = Variant(int_keys()[i]);
		}
		state.ResumeTiming();
		a.sort();
		benchmark::DoNotOptimize(a.size());
	}
}
BENCHMARK(BM_ArraySortInts)->Unit(benchmark::kMillisecond);

void BM_StdSortInts(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<int64_t> v = int_keys();
		state.ResumeTiming();
		std::sort(v.begin(), v.end());
		benchmark::DoNotOptimize(v.data());
	}
}
BENCHMARK(BM_StdSortInts)->Unit(benchmark::kMillisecond);

} // namespace
