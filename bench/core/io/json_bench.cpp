// JSON: parsing and writing a document of about 10 MB, against nlohmann-json
// (the same text into its DOM, and its dump) and RapidJSON (its in-memory
// DOM parse and writer). The engine reads UTF-32 Strings, so its figures
// include building every string and container as Variants.

#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>

namespace {

/// A mixed document of records (strings, ints, floats, bools, nested lists),
/// about 10 MB of compact UTF-8 text. Deterministic.
const std::string &document() {
	static const std::string text = [] {
		std::string out = "[";
		uint32_t seed = 12345;
		auto next = [&seed]() {
			seed = seed * 1664525u + 1013904223u;
			return seed;
		};
		char buffer[512];
		for (int i = 0; out.size() < 10u * 1024u * 1024u; i++) {
			if (i > 0) {
				out += ",";
			}
			std::snprintf(buffer, sizeof(buffer),
					"{\"id\":%d,\"name\":\"item %u \\\"quoted\\\" caf\xC3\xA9\",\"price\":%.6f,\"ratio\":%.17g,"
					"\"active\":%s,\"tags\":[\"a%u\",\"b%u\",\"c\"],\"pos\":[%d,%d,%d],\"meta\":{\"x\":null,\"depth\":{\"z\":%u}}}",
					i, next() % 100000, double(next() % 1000000) / 100.0, double(next()) / 4294967296.0,
					(next() & 1) ? "true" : "false", next() % 1000, next() % 1000, int(next() % 2000) - 1000,
					int(next() % 2000) - 1000, int(next() % 2000) - 1000, next() % 10);
			out += buffer;
		}
		out += "]";
		return out;
	}();
	return text;
}

void setup_engine() {
	static const bool ready = [] {
		StringName::setup();
		register_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_json_types();
		return true;
	}();
	(void)ready;
}

const String &document_string() {
	static const String text = String::utf8(document().data(), int(document().size()));
	return text;
}

void BM_JSON_Parse_Ormel(benchmark::State &state) {
	setup_engine();
	const String &text = document_string();
	for (auto _ : state) {
		Ref<JSON> json;
		json.instantiate();
		benchmark::DoNotOptimize(json->parse(text));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_JSON_Parse_Ormel)->Unit(benchmark::kMillisecond);

void BM_JSON_Parse_Nlohmann(benchmark::State &state) {
	const std::string &text = document();
	for (auto _ : state) {
		nlohmann::json value = nlohmann::json::parse(text);
		benchmark::DoNotOptimize(value);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JSON_Parse_Nlohmann)->Unit(benchmark::kMillisecond);

void BM_JSON_Parse_RapidJSON(benchmark::State &state) {
	const std::string &text = document();
	for (auto _ : state) {
		rapidjson::Document value;
		value.Parse(text.c_str(), text.size());
		benchmark::DoNotOptimize(value.HasParseError());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JSON_Parse_RapidJSON)->Unit(benchmark::kMillisecond);

void BM_JSON_Stringify_Ormel(benchmark::State &state) {
	setup_engine();
	Ref<JSON> json;
	json.instantiate();
	json->parse(document_string());
	const Variant value = json->get_data();
	for (auto _ : state) {
		benchmark::DoNotOptimize(JSON::stringify(value, "", false));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_JSON_Stringify_Ormel)->Unit(benchmark::kMillisecond);

void BM_JSON_Stringify_Nlohmann(benchmark::State &state) {
	const nlohmann::json value = nlohmann::json::parse(document());
	for (auto _ : state) {
		benchmark::DoNotOptimize(value.dump());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_JSON_Stringify_Nlohmann)->Unit(benchmark::kMillisecond);

void BM_JSON_Stringify_RapidJSON(benchmark::State &state) {
	rapidjson::Document value;
	value.Parse(document().c_str(), document().size());
	for (auto _ : state) {
		rapidjson::StringBuffer buffer;
		rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
		value.Accept(writer);
		benchmark::DoNotOptimize(buffer.GetString());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_JSON_Stringify_RapidJSON)->Unit(benchmark::kMillisecond);

} // namespace
