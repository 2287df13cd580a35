// Reader throughput of the text value notation on a generated 10 MB text of
// mixed values (numbers, strings, vectors, colours, nested containers,
// packed arrays), read from a UTF-8 byte buffer as files are; the rate is
// reported as bytes per second (MB/s).

#include "core/string/string_name.h"
#include "core/variant/variant_parser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// About `p_bytes` of text: one array of many small records.
std::string generate_value_text(size_t p_bytes) {
	std::string text = "[\n";
	for (int i = 0; text.size() < p_bytes; i++) {
		text += "{\n\"id\": " + std::to_string(i) + ",\n";
		text += "\"name\": \"node_" + std::to_string(i) + " \\\"quoted\\\" \\u00e9\",\n";
		text += "&\"tag\": &\"group\",\n";
		text += "\"position\": Vector3(" + std::to_string(i * 0.25) + ", -1.5e-3, 42),\n";
		text += "\"colour\": Color(1, 0.5, 0.25, 1),\n";
		text += "\"transform\": Transform2D(1, 0, 0, 1, 10.5, -3),\n";
		text += "\"flags\": [true, false, null, inf, 3.14159],\n";
		text += "\"points\": PackedVector2Array(1, 2, 3, 4, 5.5, 6.5),\n";
		text += "\"path\": NodePath(\"root/child:prop\")\n},\n";
	}
	text += "]\n";
	return text;
}

void BM_VariantParserRead10MB(benchmark::State &p_state) {
	if (!StringName::is_configured()) {
		StringName::setup();
	}
	const std::string text = generate_value_text(10 * 1024 * 1024);
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(text.size()));
	memcpy(bytes.ptrw(), text.data(), text.size());
	for (auto _ : p_state) {
		VariantParser::StreamBuffer stream(bytes);
		VariantParser::Token token;
		String message;
		int line = 1;
		Variant value;
		VariantParser::read_token(&stream, token, line, message);
		const Error err = VariantParser::read_value(token, value, &stream, line, message);
		if (err != OK) {
			p_state.SkipWithError("parse failed");
			break;
		}
		benchmark::DoNotOptimize(value);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_VariantParserRead10MB)->Unit(benchmark::kMillisecond);

} // namespace
