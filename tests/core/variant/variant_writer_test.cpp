// The text value writer: golden texts per type, number text, recursion
// limits, and writer-to-reader round trips over every type.

#include "core/variant/variant_parser.h"

#include "tests/core/error_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_parser_test_helpers.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace variant_parser_test;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

template <class T>
Vector<T> packed(std::initializer_list<T> p_values) {
	Vector<T> v;
	for (const T &e : p_values) {
		v.push_back(e);
	}
	return v;
}

Array array_of(std::initializer_list<Variant> p_values) {
	Array a;
	for (const Variant &v : p_values) {
		a.push_back(v);
	}
	return a;
}

/// One value of every type, nested containers and edge numbers included.
std::vector<Variant> every_type_values() {
	Transform2D t2;
	t2.columns[2] = Vector2(5, -6.5f);
	Basis basis;
	basis.rows[1] = Vector3(0.1f, 2, 3);
	Transform3D t3;
	t3.basis = basis;
	t3.origin = Vector3(1e-7f, 1e20f, -0.0f);
	Projection projection;
	projection.columns[3] = Vector4(1, 2, 3, 4);
	Dictionary dict;
	dict[Variant("b")] = Variant(2.5);
	dict[Variant(1)] = Variant("a");
	dict[Variant(StringName("n"))] = array_of({ Variant(1), Dictionary() });
	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	typed.push_back(Variant(1));
	typed.push_back(Variant(2));
	Dictionary typed_dict;
	typed_dict.set_typed(Variant::STRING, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	typed_dict[Variant("x")] = Variant(1.5);
	Dictionary value_typed;
	value_typed.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	value_typed[Variant(Vector2(1, 2))] = Variant(3);

	return {
		Variant(),
		Variant(true),
		Variant(false),
		Variant(int64_t(0)),
		Variant(std::numeric_limits<int64_t>::min()),
		Variant(std::numeric_limits<int64_t>::max()),
		Variant(1.0),
		Variant(-0.0),
		Variant(0.1),
		Variant(double(0.1f)),
		Variant(1e16),
		Variant(123456789012345.0),
		Variant(5e-324),
		Variant(1.7976931348623157e308),
		Variant(INF),
		Variant(-INF),
		Variant(NAN_VALUE),
		Variant(String()),
		Variant(String::utf8("line\nbreak \"q\" \\ tab\t \xc3\xa9 \xf0\x9f\x98\x80 \x07\x0b'")),
		Variant(Vector2(1, 0)),
		Variant(Vector2i(-3, 4)),
		Variant(Rect2(0.5f, 1, 2, 3)),
		Variant(Rect2i(1, 2, 3, 4)),
		Variant(Vector3(1, 2, 3)),
		Variant(Vector3i(1, 2, 3)),
		Variant(t2),
		Variant(Vector4(1, 2, 3, 4)),
		Variant(Vector4i(1, 2, 3, 4)),
		Variant(Plane(0, 1, 0, 2)),
		Variant(Quaternion(0, 0, 0, 1)),
		Variant(::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))),
		Variant(basis),
		Variant(t3),
		Variant(projection),
		Variant(Color(1, 0, 0, 1)),
		Variant(StringName(String::utf8("a\nb\"c\x07"))),
		Variant(NodePath("a/b:c")),
		Variant(NodePath("/root/x")),
		Variant(::RID()),
		Variant(::RID::from_uint64(77)),
		Variant(Callable()),
		Variant(Signal()),
		Variant(dict),
		Variant(Dictionary()),
		Variant(array_of({ Variant(1), Variant("a"), array_of({ Variant(2) }) })),
		Variant(Array()),
		Variant(typed),
		Variant(typed_dict),
		Variant(value_typed),
		Variant(packed<uint8_t>({ 1, 2, 3, 255 })),
		Variant(PackedByteArray()),
		Variant(packed<int32_t>({ -1, 2147483647 })),
		Variant(packed<int64_t>({ std::numeric_limits<int64_t>::min(), 5 })),
		Variant(packed<float>({ 0.1f, -INFINITY, 3 })),
		Variant(packed<double>({ 0.1, 1e300, -0.0 })),
		Variant(packed<String>({ String("a\nb"), String("\"") })),
		Variant(packed<Vector2>({ Vector2(1, 2), Vector2(3, 4) })),
		Variant(packed<Vector3>({ Vector3(1, 2, 3) })),
		Variant(packed<Color>({ Color(1, 0.5f, 0, 1) })),
		Variant(packed<Vector4>({ Vector4(1, 2, 3, 4) })),
	};
}

TEST(VariantWriter, GoldenTexts) {
	Dictionary dict;
	dict[Variant("b")] = Variant(2.5);
	dict[Variant(1)] = Variant("a");
	Dictionary key_order;
	key_order[Variant("b")] = Variant(1);
	key_order[Variant(StringName("a"))] = Variant(2);
	key_order[Variant(1)] = Variant(3);
	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	typed.push_back(Variant(1));
	typed.push_back(Variant(2));
	Array empty_typed;
	empty_typed.set_typed(Variant::INT, StringName(), Variant());
	Dictionary typed_dict;
	typed_dict.set_typed(Variant::STRING, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	Dictionary value_typed;
	value_typed.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	Transform2D t2;
	t2.columns[2] = Vector2(5, 6);

	struct Row {
		Variant value;
		bool compat;
		const char *expected;
	};
	const Row rows[] = {
		{ Variant(), true, "null" },
		{ Variant(true), true, "true" },
		{ Variant(int64_t(-42)), true, "-42" },
		{ Variant(1.0), true, "1.0" },
		{ Variant(0.0), true, "0.0" },
		{ Variant(-0.0), true, "0.0" },
		{ Variant(2.5), true, "2.5" },
		{ Variant(1e16), true, "1e+16" },
		{ Variant(1e-5), true, "1e-05" },
		{ Variant(0.0005), true, "0.0005" },
		{ Variant(123456789012345.0), true, "123456789012345.0" },
		{ Variant(1234567890123456.0), true, "1.234567890123456e+15" },
		{ Variant(100.0), true, "100.0" },
		{ Variant(0.1), true, "0.1" },
		{ Variant(double(0.1f)), true, "0.1" },
		{ Variant(INF), true, "inf" },
		{ Variant(-INF), true, "inf_neg" },
		{ Variant(-INF), false, "-inf" },
		{ Variant(NAN_VALUE), true, "nan" },
		{ Variant(String()), true, "\"\"" },
		{ Variant(String("a\nb")), true, "\"a\nb\"" },
		{ Variant(String("q\"b\\")), true, "\"q\\\"b\\\\\"" },
		{ Variant(StringName("a\nb")), true, "&\"a\\nb\"" },
		{ Variant(NodePath("a/b:c")), true, "NodePath(\"a/b:c\")" },
		{ Variant(Vector2(1, 0)), true, "Vector2(1, 0)" },
		{ Variant(Vector2(-0.0f, 0.5f)), true, "Vector2(0, 0.5)" },
		{ Variant(Vector2i(-3, 4)), true, "Vector2i(-3, 4)" },
		{ Variant(Rect2(1, 2, 3, 4)), true, "Rect2(1, 2, 3, 4)" },
		{ Variant(Rect2i(1, 2, 3, 4)), true, "Rect2i(1, 2, 3, 4)" },
		{ Variant(Vector3(1, 2, 3)), true, "Vector3(1, 2, 3)" },
		{ Variant(Vector3i(1, 2, 3)), true, "Vector3i(1, 2, 3)" },
		{ Variant(t2), true, "Transform2D(1, 0, 0, 1, 5, 6)" },
		{ Variant(Vector4(1, 2, 3, 4)), true, "Vector4(1, 2, 3, 4)" },
		{ Variant(Vector4i(1, 2, 3, 4)), true, "Vector4i(1, 2, 3, 4)" },
		{ Variant(Plane(0, 1, 0, 2)), true, "Plane(0, 1, 0, 2)" },
		{ Variant(Quaternion()), true, "Quaternion(0, 0, 0, 1)" },
		{ Variant(::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))), true, "AABB(1, 2, 3, 4, 5, 6)" },
		{ Variant(Basis()), true, "Basis(1, 0, 0, 0, 1, 0, 0, 0, 1)" },
		{ Variant(Transform3D()), true, "Transform3D(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)" },
		{ Variant(Projection()), true, "Projection(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)" },
		{ Variant(Color(1, 0, 0, 1)), true, "Color(1, 0, 0, 1)" },
		{ Variant(Color(0.1f, 1e-7f, 1e20f, 1)), true, "Color(0.1, 1e-07, 1e+20, 1)" },
		{ Variant(::RID()), true, "RID()" },
		{ Variant(::RID::from_uint64(5)), true, "RID(5)" },
		{ Variant(Callable()), true, "Callable()" },
		{ Variant(Signal()), true, "Signal()" },
		{ Variant(Array()), true, "[]" },
		{ Variant(array_of({ Variant(1), Variant("a"), array_of({ Variant(2) }) })), true, "[1, \"a\", [2]]" },
		{ Variant(typed), true, "Array[int]([1, 2])" },
		{ Variant(empty_typed), true, "Array[int]([])" },
		{ Variant(Dictionary()), true, "{}" },
		{ Variant(dict), true, "{\n1: \"a\",\n\"b\": 2.5\n}" },
		{ Variant(key_order), true, "{\n1: 3,\n&\"a\": 2,\n\"b\": 1\n}" },
		{ Variant(typed_dict), true, "Dictionary[String, float]({})" },
		{ Variant(value_typed), true, "Dictionary[Variant, int]({})" },
		{ Variant(PackedByteArray()), true, "PackedByteArray()" },
		{ Variant(PackedByteArray()), false, "PackedByteArray()" },
		{ Variant(packed<uint8_t>({ 1, 2, 3 })), true, "PackedByteArray(1, 2, 3)" },
		{ Variant(packed<uint8_t>({ 1, 2, 3 })), false, "PackedByteArray(\"AQID\")" },
		{ Variant(packed<uint8_t>({ 1 })), false, "PackedByteArray(\"AQ==\")" },
		{ Variant(PackedInt32Array()), true, "PackedInt32Array()" },
		{ Variant(packed<int32_t>({ -1, 2 })), true, "PackedInt32Array(-1, 2)" },
		{ Variant(packed<int64_t>({ -1, 2 })), true, "PackedInt64Array(-1, 2)" },
		{ Variant(packed<float>({ 0.1f, 2 })), true, "PackedFloat32Array(0.1, 2)" },
		{ Variant(packed<double>({ 0.1, 2, -INFINITY })), true, "PackedFloat64Array(0.1, 2, inf_neg)" },
		{ Variant(packed<String>({ String("a\nb"), String("c") })), true, "PackedStringArray(\"a\\nb\", \"c\")" },
		{ Variant(packed<Vector2>({ Vector2(1, 2), Vector2(3, 4) })), true, "PackedVector2Array(1, 2, 3, 4)" },
		{ Variant(packed<Vector3>({ Vector3(1, 2, 3) })), true, "PackedVector3Array(1, 2, 3)" },
		{ Variant(packed<Color>({ Color(1, 0, 0, 1) })), true, "PackedColorArray(1, 0, 0, 1)" },
		{ Variant(packed<Vector4>({ Vector4(1, 2, 3, 4) })), true, "PackedVector4Array(1, 2, 3, 4)" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.expected);
		EXPECT_EQ(write(row.value, row.compat), row.expected);
	}
}

TEST(VariantWriter, NumberText) {
	EXPECT_EQ(utf8(VariantWriter::float_text(true, -0.0f)), "0");
	EXPECT_EQ(utf8(VariantWriter::float_text(true, 0.5f)), "0.5");
	EXPECT_EQ(utf8(VariantWriter::float_text(true, 0.1f)), "0.1");
	EXPECT_EQ(utf8(VariantWriter::float_text(true, -INFINITY)), "inf_neg");
	EXPECT_EQ(utf8(VariantWriter::float_text(false, -INFINITY)), "-inf");
	EXPECT_EQ(utf8(VariantWriter::float_text(false, NAN)), "nan");
	EXPECT_EQ(utf8(VariantWriter::double_text(false, 16777216.0)), "16777216");
	EXPECT_EQ(utf8(VariantWriter::double_text(false, 1.5e-7)), "1.5e-07");
	EXPECT_EQ(utf8(VariantWriter::resource_reference_text("res://a \"b\".tres")), "Resource(\"res://a \\\"b\\\".tres\")");
}

TEST(VariantWriter, RecursionLimit) {
	Array outer;
	Array current = outer;
	for (int i = 0; i < 110; i++) {
		Array inner;
		current.push_back(inner);
		current = inner;
	}
	ErrorCapture capture;
	const std::string text = write(outer);
	int max_reports = 0;
	for (const CapturedReport &r : capture.reports) {
		max_reports += r.function == "write" && (r.error == "Max recursion reached" || r.message == "Max recursion reached");
	}
	EXPECT_EQ(max_reports, 1);
	// 101 levels in full, the 102nd as "[]".
	EXPECT_EQ(text, std::string(102, '[') + std::string(102, ']'));
	EXPECT_EQ(parse(String(text.c_str())).error, OK);
}

TEST(VariantWriter, RoundTripEveryType) {
	ensure_variant_tables();
	for (const bool compat : { true, false }) {
		for (const Variant &value : every_type_values()) {
			const String text = VariantWriter::write_to_string(value, nullptr, nullptr, compat);
			SCOPED_TRACE(utf8(text));
			const ParseResult r = parse(text);
			ASSERT_EQ(r.error, OK) << r.message;
			EXPECT_TRUE(same_value(r.value, value)) << utf8(r.value.stringify());
			// Writing what was read gives a value equal again.
			EXPECT_TRUE(same_value(parse(VariantWriter::write_to_string(r.value, nullptr, nullptr, compat)).value, value));
		}
	}
}

TEST(VariantWriter, RoundTripNestedContainers) {
	ensure_variant_tables();
	const std::vector<Variant> values = every_type_values();
	Array all;
	Dictionary by_index;
	for (size_t i = 0; i < values.size(); i++) {
		all.push_back(values[i]);
		by_index[Variant(int64_t(i))] = values[i];
		// Float keys written with single-precision digits read back as a
		// nearby double, a different key; other values serve as keys.
		if (values[i].get_type() != Variant::FLOAT) {
			by_index[values[i]] = Variant(int64_t(i));
		}
	}
	Array nested;
	nested.push_back(all);
	nested.push_back(by_index);
	Dictionary wrapper;
	wrapper[Variant("nested")] = nested;
	wrapper[Variant(array_of({ Variant(1), Variant("a"), Variant(Vector2(1, 2)) }))] = by_index; // Containers as keys.
	const String text = VariantWriter::write_to_string(wrapper);
	const ParseResult r = parse(text);
	ASSERT_EQ(r.error, OK) << r.message;
	EXPECT_TRUE(same_value(Dictionary(r.value)[Variant("nested")], nested));
	EXPECT_TRUE(same_value(r.value, wrapper));
}

} // namespace
