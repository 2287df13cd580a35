// Byte-exact encodings of one value of every kind, against the files that
// tests/data/marshalls/make_marshalls_golden.py writes from the format's
// tables; and each file decoded back to the value.

#include "core/io/marshalls_test_helpers.h"

#include "core/object/class_db.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <cmath>
#include <functional>

namespace {

struct GoldenCase {
	const char *name;
	std::function<Variant()> make;
	bool full_objects = false;
};

Array typed_int_array() {
	Array array;
	array.set_typed(Variant::INT, StringName(), Variant());
	array.push_back(1);
	array.push_back(2);
	return array;
}

Array typed_class_array() {
	Array array;
	array.set_typed(Variant::OBJECT, StringName("RefCounted"), Variant());
	return array;
}

Dictionary typed_dictionary() {
	Dictionary dict;
	dict.set_typed(Variant::STRING, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	dict[String("k")] = 2.0;
	return dict;
}

template <class T>
Vector<T> vec(std::initializer_list<T> p_items) {
	Vector<T> out;
	for (const T &item : p_items) {
		out.push_back(item);
	}
	return out;
}

const std::vector<GoldenCase> &golden_cases() {
	static const std::vector<GoldenCase> cases = {
		{ "nil", [] { return Variant(); } },
		{ "bool_true", [] { return Variant(true); } },
		{ "int_minus_one", [] { return Variant(-1); } },
		{ "int_max32", [] { return Variant(int64_t(2147483647)); } },
		{ "int_above32", [] { return Variant(int64_t(2147483648LL)); } },
		{ "int_below32", [] { return Variant(int64_t(-2147483649LL)); } },
		{ "float_half", [] { return Variant(0.5); } },
		{ "float_tenth", [] { return Variant(0.1); } },
		{ "string_empty", [] { return Variant(String()); } },
		{ "string_abc", [] { return Variant(String("abc")); } },
		{ "string_utf8", [] { return Variant(String::utf8("h\xC3\xA9llo \xE4\xB8\x96")); } },
		{ "string_utf8_widths", [] { return Variant(String::utf8("a\xDF\xBF\xF0\x9F\x98\x80\xE0\xA0\x80")); } },
		{ "string_name", [] { return Variant(StringName("node_name")); } },
		{ "vector2", [] { return Variant(Vector2(1.5, -2)); } },
		{ "vector2i", [] { return Variant(Vector2i(3, -4)); } },
		{ "rect2", [] { return Variant(Rect2(1, 2, 3, 4)); } },
		{ "rect2i", [] { return Variant(Rect2i(1, 2, 3, 4)); } },
		{ "vector3", [] { return Variant(Vector3(1, 2, 3)); } },
		{ "vector3i", [] { return Variant(Vector3i(-1, 0, 1)); } },
		{ "transform2d", [] { return Variant(Transform2D(1, 2, 3, 4, 5, 6)); } },
		{ "vector4", [] { return Variant(Vector4(1, 2, 3, 4)); } },
		{ "vector4i", [] { return Variant(Vector4i(5, 6, 7, 8)); } },
		{ "plane", [] { return Variant(Plane(Vector3(0, 1, 0), 2.5)); } },
		{ "quaternion", [] { return Variant(Quaternion(0, 0, 0, 1)); } },
		{ "aabb", [] { return Variant(::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))); } },
		{ "basis", [] { return Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)); } },
		{ "transform3d", [] { return Variant(Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12))); } },
		{ "projection", [] { return Variant(Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16))); } },
		{ "color", [] { return Variant(Color(0.25, 0.5, 0.75, 1)); } },
		{ "node_path", [] { return Variant(NodePath("/a/bc:prop")); } },
		{ "rid", [] { return Variant(::RID::from_uint64(0x123456789AULL)); } },
		{ "callable", [] { return Variant(Callable()); } },
		{ "signal", [] { return Variant(Signal(ObjectID(uint64_t(77)), StringName("changed"))); } },
		{ "array_mixed", [] {
			 Array array;
			 array.push_back(1);
			 array.push_back(String("x"));
			 array.push_back(Variant());
			 return Variant(array);
		 } },
		{ "array_typed_int", [] { return Variant(typed_int_array()); } },
		{ "array_typed_class", [] { return Variant(typed_class_array()); }, true },
		{ "dictionary", [] {
			 Dictionary dict;
			 dict[String("a")] = 1;
			 return Variant(dict);
		 } },
		{ "dictionary_order", [] {
			 // Entries travel in insertion order, whatever their keys.
			 Dictionary dict;
			 dict[String("b")] = 1;
			 dict[2] = String("x");
			 dict[String("a")] = Variant();
			 return Variant(dict);
		 } },
		{ "dictionary_typed", [] { return Variant(typed_dictionary()); } },
		{ "packed_bytes", [] { return Variant(vec<uint8_t>({ 1, 2, 3, 4, 5 })); } },
		{ "packed_int32", [] { return Variant(vec<int32_t>({ 7, -7 })); } },
		{ "packed_int64", [] { return Variant(vec<int64_t>({ -(int64_t(1) << 40) })); } },
		{ "packed_float32", [] { return Variant(vec<float>({ 1, -1 })); } },
		{ "packed_float64", [] { return Variant(vec<double>({ 0.1 })); } },
		{ "packed_strings_abc", [] { return Variant(vec<String>({ String("abc") })); } },
		{ "packed_strings_empty", [] { return Variant(vec<String>({ String() })); } },
		{ "packed_strings_utf8", [] { return Variant(vec<String>({ String::utf8("\xC3\xA9"), String::utf8("\xF0\x9F\x98\x80x") })); } },
		{ "packed_vector2", [] { return Variant(vec<Vector2>({ Vector2(1, 2) })); } },
		{ "packed_vector3", [] { return Variant(vec<Vector3>({ Vector3(1, 2, 3) })); } },
		{ "packed_color", [] { return Variant(vec<Color>({ Color(1, 0, 0, 1) })); } },
		{ "packed_vector4", [] { return Variant(vec<Vector4>({ Vector4(1, 2, 3, 4) })); } },
	};
	return cases;
}

class MarshallsGolden : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_marshalls_types();
	}
};

TEST_F(MarshallsGolden, EncodesEveryCaseByteExact) {
	for (const GoldenCase &c : golden_cases()) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(encode_bytes(c.make(), c.full_objects), read_golden(c.name));
	}
}

TEST_F(MarshallsGolden, OnePassAppendsTheSameBytes) {
	// Three bytes already in the array: padding counts from the value's own
	// start, not from the array's.
	const uint8_t prefix[] = { 0xAA, 0xBB, 0xCC };
	for (const GoldenCase &c : golden_cases()) {
		SCOPED_TRACE(c.name);
		Vector<uint8_t> buffer;
		for (uint8_t b : prefix) {
			buffer.push_back(b);
		}
		ASSERT_EQ(encode_variant_to(c.make(), buffer, c.full_objects), OK);
		const std::vector<uint8_t> got(buffer.ptr(), buffer.ptr() + buffer.size());
		std::vector<uint8_t> expected(std::begin(prefix), std::end(prefix));
		const std::vector<uint8_t> golden = read_golden(c.name);
		expected.insert(expected.end(), golden.begin(), golden.end());
		EXPECT_EQ(got, expected);
	}
}

TEST_F(MarshallsGolden, OnePassMatchesTwoPassOnALargeValue) {
	// Large enough that the array grows many times during the walk.
	Array records;
	for (int i = 0; i < 500; i++) {
		Dictionary d;
		d[String("name")] = String("record_") + String::num_int64(i);
		d[String("id")] = int64_t(i) * 7919;
		d[String("weight")] = i * 0.1;
		d[String("text")] = String(U"\u4E2D\U0001F600") + String::num_int64(i);
		records.push_back(d);
	}
	const Variant value = records;
	Vector<uint8_t> buffer;
	ASSERT_EQ(encode_variant_to(value, buffer), OK);
	EXPECT_EQ(std::vector<uint8_t>(buffer.ptr(), buffer.ptr() + buffer.size()), encode_bytes(value));
}

TEST_F(MarshallsGolden, DecodesEveryCaseBack) {
	for (const GoldenCase &c : golden_cases()) {
		SCOPED_TRACE(c.name);
		Variant decoded;
		ASSERT_EQ(decode_bytes(read_golden(c.name), decoded, c.full_objects), OK);
		const Variant expected = c.make();
		EXPECT_EQ(decoded.get_type(), expected.get_type());
		EXPECT_TRUE(decoded.hash_compare(expected)) << decoded.stringify().utf8().get_data();
	}
}

TEST_F(MarshallsGolden, TypedContainersKeepTheirTypes) {
	Variant decoded;
	ASSERT_EQ(decode_bytes(read_golden("array_typed_int"), decoded), OK);
	EXPECT_EQ(Array(decoded).get_typed_builtin(), uint32_t(Variant::INT));

	ASSERT_EQ(decode_bytes(read_golden("dictionary_typed"), decoded), OK);
	const Dictionary dict = decoded;
	EXPECT_EQ(dict.get_typed_key_builtin(), uint32_t(Variant::STRING));
	EXPECT_EQ(dict.get_typed_value_builtin(), uint32_t(Variant::FLOAT));

	// A class-typed array read without objects names the stand-in class.
	ASSERT_EQ(decode_bytes(read_golden("array_typed_class"), decoded, false), OK);
	EXPECT_EQ(Array(decoded).get_typed_class_name(), StringName("EncodedObjectAsID"));
	ASSERT_EQ(decode_bytes(read_golden("array_typed_class"), decoded, true), OK);
	EXPECT_EQ(Array(decoded).get_typed_class_name(), StringName("RefCounted"));
	// And written without full objects it is named by the stand-in class too.
	const std::vector<uint8_t> bytes = encode_bytes(typed_class_array(), false);
	Variant again;
	ASSERT_EQ(decode_bytes(bytes, again, true), OK);
	EXPECT_EQ(Array(again).get_typed_class_name(), StringName("EncodedObjectAsID"));
}

TEST_F(MarshallsGolden, UnencodableCodePointsTravelAsReplacementCharacters) {
	// A lone surrogate and a value past U+10FFFF have no UTF-8 form: each is
	// written as U+FFFD, in plain strings and in string arrays.
	String text = String("a");
	text += char32_t(0xD800);
	text += char32_t(0x110000);
	const std::vector<uint8_t> replaced = { 'a', 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD };
	struct Case {
		Variant value;
		std::vector<uint8_t> expected;
	};
	std::vector<uint8_t> plain = words({ uint32_t(Variant::STRING), 7 });
	plain.insert(plain.end(), replaced.begin(), replaced.end());
	plain.push_back(0);
	std::vector<uint8_t> in_array = words({ uint32_t(Variant::PACKED_STRING_ARRAY), 1, 8 });
	in_array.insert(in_array.end(), replaced.begin(), replaced.end());
	in_array.push_back(0);
	const Case cases[] = {
		{ Variant(text), plain },
		{ Variant(vec<String>({ text })), in_array },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(encode_bytes(c.value), c.expected);
	}
}

TEST_F(MarshallsGolden, NonAsciiAndZeroBytesTakeTheDecoder) {
	// "h\0i": the decoder stops at the zero byte, as String does for UTF-8.
	Variant decoded;
	ASSERT_EQ(decode_bytes(words({ uint32_t(Variant::STRING), 3, 0x00690068 }), decoded), OK);
	EXPECT_EQ(String(decoded), "h");
	// A malformed sequence is refused.
	EXPECT_EQ(decode_bytes(words({ uint32_t(Variant::STRING), 1, 0x000000FF }), decoded), ERR_INVALID_DATA);
}

TEST_F(MarshallsGolden, NanFloatIsWide) {
	const std::vector<uint8_t> bytes = encode_bytes(Variant(std::nan("")));
	ASSERT_EQ(bytes.size(), 12u);
	EXPECT_EQ(decode_uint32(bytes.data()), 0x00010003u);
	Variant decoded;
	ASSERT_EQ(decode_bytes(bytes, decoded), OK);
	EXPECT_TRUE(std::isnan(double(decoded)));
}

} // namespace
