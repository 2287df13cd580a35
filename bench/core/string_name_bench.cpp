// Interned names against a plain interner (std::unordered_set of UTF-32
// strings): building a fresh name, re-interning an existing one, and
// comparing and hashing names, which is what names exist for.

#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int BATCH = 1024;

void ensure_name_table() {
	static const bool ready = []() {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		return true;
	}();
	(void)ready;
}

// Name-like texts of 12 to 16 characters.
std::vector<std::string> make_texts(const char *p_prefix, int p_count) {
	std::vector<std::string> texts;
	for (int i = 0; i < p_count; i++) {
		char text[64];
		snprintf(text, sizeof(text), "%s_%d", p_prefix, i);
		texts.emplace_back(text);
	}
	return texts;
}

std::vector<String> to_strings(const std::vector<std::string> &p_texts) {
	std::vector<String> result;
	for (const std::string &text : p_texts) {
		result.emplace_back(text.c_str());
	}
	return result;
}

std::vector<std::u32string> to_u32(const std::vector<std::string> &p_texts) {
	std::vector<std::u32string> result;
	for (const std::string &text : p_texts) {
		result.emplace_back(text.begin(), text.end());
	}
	return result;
}

} // namespace

// Fresh names: a batch of texts not yet in the table is interned, then
// released again (so the next batch is fresh too).

static void BM_StringName_InternFresh(benchmark::State &state) {
	ensure_name_table();
	const std::vector<String> texts = to_strings(make_texts("fresh_node_name", BATCH));
	std::vector<StringName> names(BATCH);
	for (auto _ : state) {
		for (int i = 0; i < BATCH; i++) {
			names[i] = StringName(texts[i]);
		}
		for (StringName &name : names) {
			name.unref();
		}
	}
	state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringName_InternFresh);

static void BM_StringName_Baseline_InternFresh(benchmark::State &state) {
	const std::vector<std::u32string> texts = to_u32(make_texts("fresh_node_name", BATCH));
	std::unordered_set<std::u32string> table;
	std::vector<const std::u32string *> names(BATCH);
	for (auto _ : state) {
		for (int i = 0; i < BATCH; i++) {
			names[i] = &*table.insert(texts[i]).first;
		}
		for (int i = 0; i < BATCH; i++) {
			table.erase(*names[i]);
		}
	}
	state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringName_Baseline_InternFresh);

// Existing names: the text is already in the table; interning finds it and
// takes a reference, which is released at once.

static void BM_StringName_ReinternString(benchmark::State &state) {
	ensure_name_table();
	const std::vector<String> texts = to_strings(make_texts("held_node_name", BATCH));
	std::vector<StringName> held;
	for (const String &text : texts) {
		held.emplace_back(text);
	}
	for (auto _ : state) {
		for (int i = 0; i < BATCH; i++) {
			StringName again(texts[i]);
			benchmark::DoNotOptimize(again);
		}
	}
	state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringName_ReinternString);

static void BM_StringName_ReinternCString(benchmark::State &state) {
	ensure_name_table();
	const std::vector<std::string> texts = make_texts("held_node_name", BATCH);
	std::vector<StringName> held;
	for (const std::string &text : texts) {
		held.emplace_back(text.c_str());
	}
	for (auto _ : state) {
		for (int i = 0; i < BATCH; i++) {
			StringName again(texts[i].c_str());
			benchmark::DoNotOptimize(again);
		}
	}
	state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringName_ReinternCString);

static void BM_StringName_Baseline_Reintern(benchmark::State &state) {
	const std::vector<std::u32string> texts = to_u32(make_texts("held_node_name", BATCH));
	std::unordered_set<std::u32string> table(texts.begin(), texts.end());
	for (auto _ : state) {
		for (int i = 0; i < BATCH; i++) {
			const std::u32string *again = &*table.insert(texts[i]).first;
			benchmark::DoNotOptimize(again);
		}
	}
	state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringName_Baseline_Reintern);

// Copies: taking another reference on an existing name.

static void BM_StringName_Copy(benchmark::State &state) {
	ensure_name_table();
	const StringName name("copied_node_name");
	for (auto _ : state) {
		StringName copy(name);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(BM_StringName_Copy);

// Comparison and hashing: one pointer comparison and one load for names;
// the text types compare and hash their characters.

static void BM_StringName_CompareEqual(benchmark::State &state) {
	ensure_name_table();
	const StringName a("compared_node_name");
	const StringName b(String("compared_node_name"));
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		bool equal = a == b;
		benchmark::DoNotOptimize(equal);
	}
}
BENCHMARK(BM_StringName_CompareEqual);

static void BM_StringName_Baseline_CompareEqualU32(benchmark::State &state) {
	const std::u32string a = U"compared_node_name";
	const std::u32string b = U"compared_node_name";
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		bool equal = a == b;
		benchmark::DoNotOptimize(equal);
	}
}
BENCHMARK(BM_StringName_Baseline_CompareEqualU32);

static void BM_StringName_Baseline_CompareEqualString(benchmark::State &state) {
	const String a("compared_node_name");
	const String b("compared_node_name");
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		bool equal = a == b;
		benchmark::DoNotOptimize(equal);
	}
}
BENCHMARK(BM_StringName_Baseline_CompareEqualString);

static void BM_StringName_Hash(benchmark::State &state) {
	ensure_name_table();
	const StringName a("hashed_node_name");
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		uint32_t h = a.hash();
		benchmark::DoNotOptimize(h);
	}
}
BENCHMARK(BM_StringName_Hash);

static void BM_StringName_Baseline_HashU32(benchmark::State &state) {
	const std::u32string a = U"hashed_node_name";
	const std::hash<std::u32string> hasher;
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		size_t h = hasher(a);
		benchmark::DoNotOptimize(h);
	}
}
BENCHMARK(BM_StringName_Baseline_HashU32);
