// String search and split against std::u32string on the same text.

#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int TEXT_LENGTH = 1 << 20;

/// One mebi-character of comma-separated words; the needle sits only at the end.
std::u32string make_text() {
	std::u32string text;
	text.reserve(TEXT_LENGTH + 16);
	while (int(text.size()) < TEXT_LENGTH) {
		text += U"alpha,beta,gamma,delta,";
	}
	text += U"needle";
	return text;
}

String to_engine(const std::u32string &p_text) {
	return String(reinterpret_cast<const char32_t *>(p_text.data()), int(p_text.size()));
}

void BM_StringFind(benchmark::State &state) {
	const String text = to_engine(make_text());
	const String needle = "needle";
	for (auto _ : state) {
		benchmark::DoNotOptimize(text.find(needle));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TEXT_LENGTH * 4);
}
BENCHMARK(BM_StringFind);

void BM_U32StringFind(benchmark::State &state) {
	const std::u32string text = make_text();
	const std::u32string needle = U"needle";
	for (auto _ : state) {
		benchmark::DoNotOptimize(text.find(needle));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TEXT_LENGTH * 4);
}
BENCHMARK(BM_U32StringFind);

void BM_StringSplit(benchmark::State &state) {
	const String text = to_engine(make_text());
	for (auto _ : state) {
		Vector<String> parts = text.split(",");
		benchmark::DoNotOptimize(parts.ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TEXT_LENGTH * 4);
}
BENCHMARK(BM_StringSplit);

void BM_U32StringSplit(benchmark::State &state) {
	const std::u32string text = make_text();
	for (auto _ : state) {
		std::vector<std::u32string> parts;
		size_t from = 0;
		while (true) {
			const size_t at = text.find(U',', from);
			if (at == std::u32string::npos) {
				parts.emplace_back(text, from);
				break;
			}
			parts.emplace_back(text, from, at - from);
			from = at + 1;
		}
		benchmark::DoNotOptimize(parts.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TEXT_LENGTH * 4);
}
BENCHMARK(BM_U32StringSplit);

} // namespace
