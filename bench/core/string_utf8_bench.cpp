// UTF-8 decoding and String building against plain baselines.

#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t ONE_MB = 1 << 20;

std::string ascii_text() {
	std::string text;
	text.reserve(ONE_MB);
	while (text.size() < ONE_MB) {
		text += "The quick brown fox jumps over the lazy dog. ";
	}
	text.resize(ONE_MB);
	return text;
}

std::string mixed_text() {
	// Latin, accented, CJK and emoji: 1-, 2-, 3- and 4-byte sequences.
	const std::string piece = "abc \xC3\xA9t\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 ";
	std::string text;
	text.reserve(ONE_MB + piece.size());
	while (text.size() + piece.size() <= ONE_MB) {
		text += piece;
	}
	return text;
}

void BM_Utf8DecodeAscii(benchmark::State &state) {
	const std::string text = ascii_text();
	for (auto _ : state) {
		String s;
		s.parse_utf8(text.data(), int(text.size()));
		benchmark::DoNotOptimize(s.ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8DecodeAscii);

void BM_Utf8DecodeMixed(benchmark::State &state) {
	const std::string text = mixed_text();
	for (auto _ : state) {
		String s;
		s.parse_utf8(text.data(), int(text.size()));
		benchmark::DoNotOptimize(s.ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8DecodeMixed);

// Baseline: widen every byte into a UTF-32 buffer with no decoding at all.
void BM_ByteLoopBaseline(benchmark::State &state) {
	const std::string text = ascii_text();
	std::u32string out;
	for (auto _ : state) {
		out.resize(text.size());
		for (size_t i = 0; i < text.size(); i++) {
			out[i] = uint8_t(text[i]);
		}
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ByteLoopBaseline);

void BM_Utf8EncodeMixed(benchmark::State &state) {
	const std::string text = mixed_text();
	const String s = String::utf8(text.data(), int(text.size()));
	for (auto _ : state) {
		const CharString encoded = s.utf8();
		benchmark::DoNotOptimize(encoded.ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8EncodeMixed);

void BM_StringAppendChars(benchmark::State &state) {
	const int64_t count = state.range(0);
	for (auto _ : state) {
		String s;
		for (int64_t i = 0; i < count; i++) {
			s += char32_t('a' + i % 26);
		}
		benchmark::DoNotOptimize(s.ptr());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_StringAppendChars)->Arg(1 << 10)->Arg(1 << 16);

void BM_U32StringAppendChars(benchmark::State &state) {
	const int64_t count = state.range(0);
	for (auto _ : state) {
		std::u32string s;
		for (int64_t i = 0; i < count; i++) {
			s += char32_t('a' + i % 26);
		}
		benchmark::DoNotOptimize(s.data());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_U32StringAppendChars)->Arg(1 << 10)->Arg(1 << 16);

void BM_StringConcatenateWords(benchmark::State &state) {
	const String word("word ");
	for (auto _ : state) {
		String s;
		for (int i = 0; i < 4096; i++) {
			s += word;
		}
		benchmark::DoNotOptimize(s.ptr());
	}
}
BENCHMARK(BM_StringConcatenateWords);

void BM_U32StringConcatenateWords(benchmark::State &state) {
	const std::u32string word = U"word ";
	for (auto _ : state) {
		std::u32string s;
		for (int i = 0; i < 4096; i++) {
			s += word;
		}
		benchmark::DoNotOptimize(s.data());
	}
}
BENCHMARK(BM_U32StringConcatenateWords);

} // namespace

BENCHMARK_MAIN();
