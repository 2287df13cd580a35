// The Variant marshalling against msgpack on one large nested value: 2000
// records, each a dictionary of a name, an id, a float, a two-tag array and
// a run of 16 floats. Ours encodes from `Variant`, both in two walks
// (measure, then write into an exact block) and in one walk appending to a
// growing array, and decodes into `Variant`; msgpack packs the same logical structure from
// plain C++ records and unpacks into its object tree.

#include "core/io/marshalls.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_registration.h"
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <string>
#include <vector>

namespace {

constexpr int RECORDS = 2000;

struct Record {
	std::string name;
	int64_t id;
	double weight;
	std::vector<std::string> tags;
	std::vector<float> values;
};

const std::vector<Record> &records() {
	static const std::vector<Record> list = [] {
		std::vector<Record> out;
		for (int i = 0; i < RECORDS; i++) {
			Record r;
			r.name = "record_" + std::to_string(i);
			r.id = int64_t(i) * 7919;
			r.weight = i * 0.25;
			r.tags = { "alpha", "tag" + std::to_string(i % 13) };
			for (int k = 0; k < 16; k++) {
				r.values.push_back(float(i + k) * 0.5f);
			}
			out.push_back(std::move(r));
		}
		return out;
	}();
	return list;
}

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

Variant nested_value() {
	ensure_tables();
	Array array;
	for (const Record &r : records()) {
		Dictionary d;
		d[String("name")] = String(r.name.c_str());
		d[String("id")] = r.id;
		d[String("weight")] = r.weight;
		Array tags;
		for (const std::string &t : r.tags) {
			tags.push_back(String(t.c_str()));
		}
		d[String("tags")] = tags;
		Vector<float> values;
		for (float v : r.values) {
			values.push_back(v);
		}
		d[String("values")] = values;
		array.push_back(d);
	}
	return array;
}

void pack_records(msgpack::sbuffer &p_buffer) {
	msgpack::packer<msgpack::sbuffer> pk(&p_buffer);
	pk.pack_array(uint32_t(records().size()));
	for (const Record &r : records()) {
		pk.pack_map(5);
		pk.pack(std::string("name"));
		pk.pack(r.name);
		pk.pack(std::string("id"));
		pk.pack(r.id);
		pk.pack(std::string("weight"));
		pk.pack(r.weight);
		pk.pack(std::string("tags"));
		pk.pack(r.tags);
		pk.pack(std::string("values"));
		pk.pack(r.values);
	}
}

void BM_MarshallsEncode(benchmark::State &state) {
	const Variant value = nested_value();
	std::vector<uint8_t> buffer;
	for (auto _ : state) {
		int len = 0;
		encode_variant(value, nullptr, len);
		buffer.resize(size_t(len));
		encode_variant(value, buffer.data(), len);
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_MarshallsEncode);

/// One walk into a fresh array each time, as msgpack fills a fresh buffer.
void BM_MarshallsEncodeOnePass(benchmark::State &state) {
	const Variant value = nested_value();
	int64_t size = 0;
	for (auto _ : state) {
		Vector<uint8_t> buffer;
		encode_variant_to(value, buffer);
		size = buffer.size();
		benchmark::DoNotOptimize(buffer.ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_MarshallsEncodeOnePass);

void BM_MsgpackEncode(benchmark::State &state) {
	size_t size = 0;
	for (auto _ : state) {
		msgpack::sbuffer buffer;
		pack_records(buffer);
		size = buffer.size();
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MsgpackEncode);

void BM_MarshallsDecode(benchmark::State &state) {
	const Variant value = nested_value();
	int len = 0;
	encode_variant(value, nullptr, len);
	std::vector<uint8_t> buffer(static_cast<size_t>(len));
	encode_variant(value, buffer.data(), len);
	for (auto _ : state) {
		Variant decoded;
		decode_variant(decoded, buffer.data(), len);
		benchmark::DoNotOptimize(decoded);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(len));
}
BENCHMARK(BM_MarshallsDecode);

void BM_MsgpackDecode(benchmark::State &state) {
	msgpack::sbuffer buffer;
	pack_records(buffer);
	for (auto _ : state) {
		msgpack::object_handle handle = msgpack::unpack(buffer.data(), buffer.size());
		benchmark::DoNotOptimize(handle.get());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_MsgpackDecode);

} // namespace
