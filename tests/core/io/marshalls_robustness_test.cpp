// The reader against short, corrupt and hostile input, and the nesting limit
// in both directions.

#include "core/io/marshalls_test_helpers.h"
#include "core/string/vformat.h"

#include "core/report_capture.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

const char *const ALL_GOLDEN[] = { "bool_true", "int_minus_one", "int_above32", "float_half", "float_tenth", "string_empty",
	"string_abc", "string_utf8", "string_name", "vector2", "vector2i", "rect2", "rect2i", "vector3", "vector3i", "transform2d",
	"vector4", "vector4i", "plane", "quaternion", "aabb", "basis", "transform3d", "projection", "color", "node_path", "rid",
	"signal", "array_mixed", "array_typed_int", "array_typed_class", "dictionary", "dictionary_typed", "packed_bytes",
	"packed_int32", "packed_int64", "packed_float32", "packed_float64", "packed_strings_abc", "packed_strings_empty",
	"packed_vector2", "packed_vector3", "packed_color", "packed_vector4" };

class MarshallsRobustness : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		register_marshalls_types();
	}
};

TEST_F(MarshallsRobustness, EveryTruncationFailsAndLeavesTheResultAlone) {
	ReportCapture quiet;
	for (const char *name : ALL_GOLDEN) {
		const std::vector<uint8_t> full = read_golden(name);
		for (size_t cut = 0; cut < full.size(); cut++) {
			SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
			// A copy on the heap of exactly `cut` bytes, so that a read
			// past the end is caught by the address sanitizer too.
			std::vector<uint8_t> part(full.begin(), full.begin() + long(cut));
			Variant result = String("untouched");
			EXPECT_NE(decode_variant(result, part.data(), int(part.size()), nullptr, true), OK);
			EXPECT_EQ(String(result), String("untouched"));
		}
	}
}

struct BadInput {
	const char *what;
	std::vector<uint8_t> bytes;
	Error expected;
};

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

TEST_F(MarshallsRobustness, HostileCountsAndLengthsAreRefused) {
	const BadInput cases[] = {
		{ "type 39", words({ 39 }), ERR_INVALID_DATA },
		{ "array count beyond the data", words({ 28, 0x7FFFFFFF, 0 }), ERR_INVALID_DATA },
		{ "dictionary count beyond the data", words({ 27, 1000, 0, 0 }), ERR_INVALID_DATA },
		{ "string array count beyond the data", words({ 34, 0x10000000, 4 }), ERR_INVALID_DATA },
		{ "node path names beyond the data", words({ 22, 0x80000000 | 0x7FFFFFFF, 0x7FFFFFFF, 3 }), ERR_INVALID_DATA },
		{ "node path without its marker bit", words({ 22, 1, 0, 0, 1, 'a' }), ERR_INVALID_DATA },
		{ "int32 array count beyond the data", words({ 30, 3, 1, 2 }), ERR_INVALID_DATA },
		{ "int32 array count negative", words({ 30, 0x80000000 }), ERR_INVALID_DATA },
		{ "int64 array overflowing size", words({ 31, 0x20000000, 0, 0 }), ERR_INVALID_DATA },
		{ "vector3 array wide beyond the data", words({ 36 | (1 << 16), 1, 0, 0, 0, 0 }), ERR_INVALID_DATA },
		{ "byte array count beyond the data", words({ 29, 9, 0, 0 }), ERR_INVALID_DATA },
		{ "byte array without its padding", concat(words({ 29, 5, 0x04030201 }), { 5 }), ERR_INVALID_DATA },
		{ "string length negative", words({ 4, 0xFFFFFFFF }), ERR_FILE_EOF },
		{ "string length huge", words({ 4, 0x7FFFFFFF, 0 }), ERR_FILE_EOF },
		{ "string without its padding", concat(words({ 4, 3 }), { 'a', 'b', 'c' }), ERR_FILE_EOF },
		{ "string of invalid UTF-8", words({ 4, 2, 0x0000FFFE }), ERR_INVALID_DATA },
		{ "element type 39", words({ 28 | (1 << 16), 39, 0 }), ERR_INVALID_DATA },
		{ "element type -1", words({ 28 | (1 << 16), 0xFFFFFFFF, 0 }), ERR_INVALID_DATA },
		{ "wide vector2 short", words({ 5 | (1 << 16), 0, 0, 0 }), ERR_INVALID_DATA },
		{ "full object without permission", concat(words({ 24 }), words({ 4, 'R' | ('e' << 8) | ('f' << 16) | ('C' << 24), 0 })), ERR_UNAUTHORIZED },
		{ "nested failure inside an array", words({ 28, 1, 4, 0xFFFFFFFF }), ERR_FILE_EOF },
	};
	ReportCapture quiet;
	for (const BadInput &c : cases) {
		SCOPED_TRACE(c.what);
		Variant result;
		EXPECT_EQ(decode_variant(result, c.bytes.data(), int(c.bytes.size())), c.expected);
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
}

TEST_F(MarshallsRobustness, TypedDictionaryValuesObeyTheValueRule) {
	// {int: String} holding 1: "a" and 2: 7. The stray int is refused with a
	// report instead of sitting in the typed dictionary under the wrong type.
	const std::vector<uint8_t> strings = words({ 27 | (1 << 16) | (1 << 18), 2, 4, 2, 2, 1, 4, 1, 'a', 2, 2, 2, 7 });
	// {int: float} holding 1: 3 (an int): converted to the float 3.0.
	const std::vector<uint8_t> floats = words({ 27 | (1 << 16) | (1 << 18), 2, 3, 1, 2, 1, 2, 3 });
	Variant v;
	{
		ReportCapture capture;
		ASSERT_EQ(decode_bytes(strings, v), OK);
		EXPECT_FALSE(capture.errors.empty());
	}
	const Dictionary typed_strings = v;
	ASSERT_EQ(typed_strings.size(), 1);
	EXPECT_EQ(String(typed_strings[Variant(1)]), String("a"));
	EXPECT_EQ(typed_strings.get_typed_value_builtin(), uint32_t(Variant::STRING));

	ASSERT_EQ(decode_bytes(floats, v), OK);
	const Dictionary typed_floats = v;
	ASSERT_EQ(typed_floats.size(), 1);
	EXPECT_EQ(typed_floats[Variant(1)].get_type(), Variant::FLOAT);
	EXPECT_EQ(double(typed_floats[Variant(1)]), 3.0);
}

TEST_F(MarshallsRobustness, ManyRepeatedShortTextsKeepTheirOwnValues) {
	// More distinct short keys than a decode keeps shared, each value one of
	// a few repeated texts, plus a long text: all must come back as written.
	Dictionary dict;
	for (int i = 0; i < 300; i++) {
		dict[vformat("k%d", i)] = vformat("v%d", i % 7);
	}
	dict[String("long")] = String("x").repeat(100);
	Variant decoded;
	ASSERT_EQ(decode_bytes(encode_bytes(dict), decoded), OK);
	const Dictionary back = decoded;
	ASSERT_EQ(back.size(), 301);
	for (int i = 0; i < 300; i++) {
		EXPECT_EQ(String(back[vformat("k%d", i)]), vformat("v%d", i % 7)) << i;
	}
	EXPECT_EQ(String(back["long"]), String("x").repeat(100));
}

TEST_F(MarshallsRobustness, TextsDifferingInOneByteStayApart) {
	// Every short length, each text after one that differs from it in a
	// single byte at each position: a shared text must never stand in for
	// a near miss.
	Array texts;
	for (int length = 1; length <= 40; length++) {
		const String base = String("a").repeat(length);
		for (int at = 0; at < length; at++) {
			String near = base;
			near.ptrw()[at] = 'b';
			texts.push_back(base);
			texts.push_back(near);
		}
	}
	Variant decoded;
	ASSERT_EQ(decode_bytes(encode_bytes(texts), decoded), OK);
	const Array back = decoded;
	ASSERT_EQ(back.size(), texts.size());
	for (int64_t i = 0; i < texts.size(); i++) {
		EXPECT_EQ(String(back[i]), String(texts[i])) << i;
	}
}

TEST_F(MarshallsRobustness, LenientFormsTheReaderAccepts) {
	Variant v;
	// Flag bits that do not apply to a type are ignored.
	ASSERT_EQ(decode_bytes(words({ 2 | 0xFF00 | 0xFFF00000, 7 }), v), OK);
	EXPECT_EQ(int64_t(v), 7);
	ASSERT_EQ(decode_bytes(concat(words({ 4 | (1 << 16), 1 }), { 'z', 0, 0, 0 }), v), OK);
	EXPECT_EQ(String(v), String("z"));
	// Counts with bit 31 set read without it.
	ASSERT_EQ(decode_bytes(words({ 28, 0x80000001, 2, 5 }), v), OK);
	EXPECT_EQ(Array(v).size(), 1);
	// A negative string-array count is an empty array.
	ASSERT_EQ(decode_bytes(words({ 34, 0xFFFFFFFF }), v), OK);
	EXPECT_EQ(PackedStringArray(v).size(), 0);
	// Flags bit 1 of a NodePath: one more sub-name than counted.
	ASSERT_EQ(decode_bytes(concat(words({ 22, 0x80000001, 0, 2, 1 }), concat({ 'a', 0, 0, 0 }, concat(words({ 1 }), { 'b', 0, 0, 0 }))), v), OK);
	EXPECT_EQ(NodePath(v).get_subname_count(), 1);
	EXPECT_EQ(String(NodePath(v).get_subname(0)), String("b"));
	// A zero byte inside a string block ends the text.
	ASSERT_EQ(decode_bytes(concat(words({ 4, 4 }), { 'a', 0, 'b', 'c' }), v), OK);
	EXPECT_EQ(String(v), String("a"));
	// Wide math components are rounded to float32.
	std::vector<uint8_t> wide = words({ 5 | (1 << 16) });
	wide.resize(4 + 16);
	encode_double(0.1, wide.data() + 4);
	encode_double(-2.0, wide.data() + 12);
	ASSERT_EQ(decode_bytes(wide, v), OK);
	EXPECT_EQ(Vector2(v), Vector2(float(0.1), -2));
}

Variant nested_arrays(int p_levels) {
	Variant value = 1;
	for (int i = 0; i < p_levels; i++) {
		Array outer;
		outer.push_back(value);
		value = outer;
	}
	return value;
}

TEST_F(MarshallsRobustness, NestingIsLimitedTo1024Levels) {
	int len = 0;
	EXPECT_EQ(encode_variant(nested_arrays(MARSHALLS_MAX_DEPTH), nullptr, len), OK);
	{
		ReportCapture quiet;
		EXPECT_EQ(encode_variant(nested_arrays(MARSHALLS_MAX_DEPTH + 1), nullptr, len), ERR_OUT_OF_MEMORY);
	}

	// The same on the reading side, from hand-made bytes.
	auto nested_bytes = [](int p_levels) {
		std::vector<uint32_t> w;
		for (int i = 0; i < p_levels; i++) {
			w.push_back(28);
			w.push_back(1);
		}
		w.push_back(2);
		w.push_back(1);
		std::vector<uint8_t> out;
		for (uint32_t x : w) {
			for (int i = 0; i < 4; i++) {
				out.push_back(uint8_t(x >> (8 * i)));
			}
		}
		return out;
	};
	Variant v;
	EXPECT_EQ(decode_bytes(nested_bytes(MARSHALLS_MAX_DEPTH), v), OK);
	ReportCapture quiet;
	EXPECT_EQ(decode_bytes(nested_bytes(MARSHALLS_MAX_DEPTH + 1), v), ERR_OUT_OF_MEMORY);
}

TEST_F(MarshallsRobustness, SelfContainingArrayStopsAtTheLimit) {
	Array self;
	self.push_back(self);
	ReportCapture quiet;
	int len = 0;
	EXPECT_EQ(encode_variant(self, nullptr, len), ERR_OUT_OF_MEMORY);
	self.clear(); // Break the cycle.
}

TEST_F(MarshallsRobustness, OnePassFailureLeavesTheArrayAsItWasAndReportsOnce) {
	Array self;
	self.push_back(self);
	const Variant cases[] = { nested_arrays(MARSHALLS_MAX_DEPTH + 1), self };
	for (const Variant &value : cases) {
		for (int prefix = 0; prefix < 2; prefix++) {
			Vector<uint8_t> buffer;
			if (prefix) {
				buffer.push_back(7);
			}
			// The reports are those of one measuring walk: the failure is
			// not reported a second time by a writing walk.
			std::vector<std::string> measured;
			{
				ReportCapture capture;
				int len = 0;
				EXPECT_EQ(encode_variant(value, nullptr, len), ERR_OUT_OF_MEMORY);
				measured = capture.errors;
			}
			ReportCapture capture;
			EXPECT_EQ(encode_variant_to(value, buffer), ERR_OUT_OF_MEMORY);
			EXPECT_EQ(buffer.size(), prefix);
			if (prefix) {
				EXPECT_EQ(buffer[0], 7);
			}
			ASSERT_FALSE(capture.errors.empty());
			EXPECT_EQ(capture.errors.front(), "Potential infinite recursion detected. Bailing.");
			EXPECT_EQ(capture.errors, measured);
		}
	}
	self.clear(); // Break the cycle.
}

TEST_F(MarshallsRobustness, ByteHelpersAreLittleEndianAtAnyAddress) {
	uint8_t buf[11] = {};
	EXPECT_EQ(encode_uint16(0x0102, buf + 1), 2u);
	EXPECT_EQ(buf[1], 0x02);
	EXPECT_EQ(encode_uint32(0x01020304, buf + 1), 4u);
	EXPECT_EQ(buf[1], 0x04);
	EXPECT_EQ(buf[4], 0x01);
	EXPECT_EQ(encode_uint64(0x0102030405060708ULL, buf + 3), 8u);
	EXPECT_EQ(buf[3], 0x08);
	EXPECT_EQ(decode_uint64(buf + 3), 0x0102030405060708ULL);
	encode_float(1.0f, buf + 1);
	EXPECT_EQ(decode_uint32(buf + 1), 0x3F800000u);
	encode_double(1.0, buf + 1);
	EXPECT_EQ(decode_uint64(buf + 1), 0x3FF0000000000000ULL);
	EXPECT_EQ(encode_cstring("abc", nullptr), 3);
	EXPECT_EQ(encode_cstring("abc", buf), 3);
	EXPECT_EQ(buf[3], 0);
}

} // namespace
