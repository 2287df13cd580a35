// The display text of values: every type, nested containers, the recursion
// guards and the quoting of text elements.

#include "core/variant/variant.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string text(const Variant &p_value) {
	return p_value.stringify().utf8().get_data();
}

template <class T>
Vector<T> packed(std::initializer_list<T> p_values) {
	Vector<T> v;
	for (const T &e : p_values) {
		v.push_back(e);
	}
	return v;
}

TEST(VariantStringify, EveryTypeGolden) {
	Array array;
	array.push_back(Variant(String("x")));
	array.push_back(Variant(StringName("y")));
	array.push_back(Variant(NodePath("z")));
	Dictionary dictionary;
	dictionary.set(Variant("a"), Variant(1));
	dictionary.set(Variant(2), Variant("b"));
	struct Row {
		Variant value;
		const char *expected;
	};
	const Row rows[] = {
		{ Variant(), "<null>" },
		{ Variant(true), "true" },
		{ Variant(false), "false" },
		{ Variant(int64_t(-42)), "-42" },
		{ Variant(1.0), "1.0" },
		{ Variant(0.1), "0.1" },
		{ Variant(-2.5), "-2.5" },
		{ Variant(std::numeric_limits<double>::quiet_NaN()), "nan" },
		{ Variant(std::numeric_limits<double>::infinity()), "inf" },
		{ Variant(-std::numeric_limits<double>::infinity()), "-inf" },
		{ Variant(1e20), "100000000000000000000.0" },
		{ Variant(String("hi \"there\"")), "hi \"there\"" },
		{ Variant(Vector2(1, 2)), "(1.0, 2.0)" },
		{ Variant(Vector2i(1, 2)), "(1, 2)" },
		{ Variant(Rect2(1, 2, 3, 4)), "[P: (1.0, 2.0), S: (3.0, 4.0)]" },
		{ Variant(Rect2i(1, 2, 3, 4)), "[P: (1, 2), S: (3, 4)]" },
		{ Variant(Vector3(1, 2, 3)), "(1.0, 2.0, 3.0)" },
		{ Variant(Vector3i(1, 2, 3)), "(1, 2, 3)" },
		{ Variant(Transform2D()), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]" },
		{ Variant(Vector4(1, 2, 3, 4)), "(1.0, 2.0, 3.0, 4.0)" },
		{ Variant(Vector4i(1, 2, 3, 4)), "(1, 2, 3, 4)" },
		{ Variant(Plane(Vector3(0, 1, 0), 5)), "[N: (0.0, 1.0, 0.0), D: 5]" },
		{ Variant(Quaternion(0, 0, 0, 1)), "(0, 0, 0, 1)" },
		{ Variant(AABB(Vector3(), Vector3(1, 2, 3))), "[P: (0.0, 0.0, 0.0), S: (1.0, 2.0, 3.0)]" },
		{ Variant(Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9))), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0)]" },
		{ Variant(Transform3D()), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0), O: (0.0, 0.0, 0.0)]" },
		{ Variant(Projection()), "[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]" },
		{ Variant(Color(1, 0.5f, 0, 1)), "(1.0, 0.5, 0.0, 1.0)" },
		{ Variant(Color(0.123456f, 0, 0, 1)), "(0.1235, 0.0, 0.0, 1.0)" },
		{ Variant(StringName("name")), "name" },
		{ Variant(StringName()), "" },
		{ Variant(NodePath("/root/a:b")), "/root/a:b" },
		{ Variant(RID()), "RID(0)" },
		{ Variant(RID::from_uint64(0xFFFFFFFFFFFFFFFFull)), "RID(-1)" },
		{ Variant(static_cast<const Object *>(nullptr)), "<Object#null>" },
		{ Variant(Callable()), "null::null" },
		{ Variant(Callable(ObjectID(uint64_t(0)), StringName("jump"))), "null::jump" },
		{ Variant(Callable(ObjectID(uint64_t(1234)), StringName("jump"))), "null::jump" },
		{ Variant(Signal(ObjectID(uint64_t(77)), StringName("hit"))), "null::[signal]hit" },
		{ Variant(dictionary), "{ \"a\": 1, 2: \"b\" }" },
		{ Variant(Dictionary()), "{  }" },
		{ Variant(array), "[\"x\", &\"y\", ^\"z\"]" },
		{ Variant(Array()), "[]" },
		{ Variant(packed<uint8_t>({ 1, 2 })), "[1, 2]" },
		{ Variant(packed<int32_t>({ -1, 7 })), "[-1, 7]" },
		{ Variant(packed<int64_t>({ int64_t(1) << 40 })), "[1099511627776]" },
		{ Variant(packed<float>({ 1.0f, 0.5f })), "[1.0, 0.5]" },
		{ Variant(PackedFloat64Array()), "[]" },
		{ Variant(packed<String>({ String("a\"b"), String("c\n") })), "[\"a\\\"b\", \"c\\n\"]" },
		{ Variant(packed<Vector2>({ Vector2(1, 2) })), "[(1.0, 2.0)]" },
		{ Variant(packed<Vector3>({ Vector3(1, 2, 3) })), "[(1.0, 2.0, 3.0)]" },
		{ Variant(packed<Color>({ Color(1, 1, 1, 1) })), "[(1.0, 1.0, 1.0, 1.0)]" },
		{ Variant(packed<Vector4>({ Vector4(1, 2, 3, 4) })), "[(1.0, 2.0, 3.0, 4.0)]" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(text(row.value), row.expected) << Variant::get_type_name(row.value.get_type()).utf8().get_data();
	}
	// operator String is stringify at the top level.
	EXPECT_EQ(String(Variant(int64_t(5))), String("5"));
}

TEST(VariantStringify, QuotedElementsEscapeControlCharacters) {
	Array array;
	array.push_back(Variant(String("tab\there\\ 'q'")));
	array.push_back(Variant(StringName("a\"b")));
	EXPECT_EQ(text(Variant(array)), "[\"tab\\there\\\\ \\'q\\'\", &\"a\\\"b\"]");
	// A top-level string is not quoted.
	EXPECT_EQ(text(Variant(String("a\"b"))), "a\"b");
}

TEST(VariantStringify, NestedContainers) {
	Array inner;
	inner.push_back(Variant(1));
	Dictionary dictionary;
	dictionary.set(Variant(StringName("k")), Variant(inner));
	Array outer;
	outer.push_back(Variant(dictionary));
	outer.push_back(Variant(packed<String>({ String("s") })));
	EXPECT_EQ(text(Variant(outer)), "[{ &\"k\": [1] }, [\"s\"]]");
}

TEST(VariantStringify, SelfContainingArrayStopsAtTheGuard) {
	Array array;
	array.push_back(Variant(1));
	array.push_back(Variant(array));
	ReportCapture capture;
	const std::string result = text(Variant(array));
	std::string expected;
	for (int i = 0; i < 101; i++) {
		expected += "[1, ";
	}
	expected += "[...]";
	for (int i = 0; i < 101; i++) {
		expected += "]";
	}
	EXPECT_EQ(result, expected);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Maximum array recursion reached!");
	EXPECT_EQ(capture.functions[0], "stringify");
	array[1] = Variant(); // Break the cycle so the data is freed.
}

TEST(VariantStringify, SelfContainingDictionaryStopsAtTheGuard) {
	Dictionary dictionary;
	dictionary.set(Variant("self"), Variant(dictionary));
	ReportCapture capture;
	const std::string result = text(Variant(dictionary));
	std::string expected;
	for (int i = 0; i < 101; i++) {
		expected += "{ \"self\": ";
	}
	expected += "{ ... }";
	for (int i = 0; i < 101; i++) {
		expected += " }";
	}
	EXPECT_EQ(result, expected);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Maximum dictionary recursion reached!");
	dictionary.set(Variant("self"), Variant());
}

TEST(VariantStringify, DeepButFiniteNestingHasNoReport) {
	Variant value = Variant(Array());
	for (int i = 0; i < 100; i++) {
		Array wrapper;
		wrapper.push_back(value);
		value = Variant(wrapper);
	}
	ReportCapture capture;
	const std::string result = text(value);
	EXPECT_EQ(result, std::string(101, '[') + std::string(101, ']'));
	EXPECT_EQ(capture.count(), 0u);
}

} // namespace
