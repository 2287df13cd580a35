// Value ordering, inequality, type lookup by name and container conversions.

#include "core/variant/variant.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_tables_environment.h"

#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Array array_of(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &v : p_values) {
		array.push_back(v);
	}
	return array;
}

TEST(VariantOrdering, ArrayOrderTable) {
	ensure_variant_tables();
	struct Row {
		Array a;
		Array b;
		bool less;
	};
	const Row rows[] = {
		{ array_of({ 1, 2 }), array_of({ 1, 3 }), true },
		{ array_of({ 1, 2 }), array_of({ 1, 2, 0 }), true },
		{ array_of({ 1, 2, 0 }), array_of({ 1, 2 }), false },
		{ array_of({ 2 }), array_of({ 1, 5 }), false },
		{ array_of({ 1 }), array_of({ "a" }), true }, // int's type number is lower
		{ array_of({ "a" }), array_of({ 1 }), false },
		{ array_of({ 1 }), array_of({ 1.5 }), true }, // different types: by type number
		{ array_of({ "abc" }), array_of({ "abd" }), true },
		{ array_of({ Vector2(1, 2) }), array_of({ Vector2(1, 3) }), true },
		{ array_of({ Variant(array_of({ 1 })) }), array_of({ Variant(array_of({ 2 })) }), true },
		{ Array(), Array(), false },
		{ Array(), array_of({ Variant() }), true },
		// Types without "<" are never less than each other.
		{ array_of({ Variant(Color(0, 0, 0, 1)) }), array_of({ Variant(Color(1, 1, 1, 1)) }), false },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(array_less(row.a, row.b), row.less) << Variant(row.a).stringify().utf8().get_data() << " < "
																<< Variant(row.b).stringify().utf8().get_data();
	}
}

TEST(VariantOrdering, CyclicArraysCompareInFiniteTime) {
	ensure_variant_tables();
	Array a;
	a.push_back(Variant(a));
	EXPECT_FALSE(array_less(a, a));
	// Two arrays holding each other: one level of recursion per level of
	// nesting, stopped by the depth guard.
	Array b;
	Array c;
	b.push_back(Variant(c));
	c.push_back(Variant(b));
	ReportCapture capture;
	EXPECT_FALSE(array_less(b, c));
	EXPECT_EQ(capture.errors.size(), 1u);
	a[0] = Variant();
	b[0] = Variant();
}

TEST(VariantOrdering, Inequality) {
	ensure_variant_tables();
	EXPECT_TRUE(Variant(1) != Variant(1.0));
	EXPECT_FALSE(Variant(String("a")) != Variant(String("a")));
	EXPECT_TRUE(Variant(String("a")) != Variant(String("b")));
	EXPECT_TRUE(Variant(String("a")) != Variant(StringName("a"))); // different types
	EXPECT_FALSE(Variant() != Variant());
	EXPECT_FALSE(Variant(Vector3(1, 2, 3)) != Variant(Vector3(1, 2, 3)));
	EXPECT_TRUE(Variant(array_of({ 1 })) != Variant(array_of({ 2 })));
}

TEST(VariantOrdering, KeyOrder) {
	ensure_variant_tables();
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(String("a")), Variant(StringName("b"))));
	EXPECT_FALSE(VariantKeyOrder::compare(Variant(StringName("b")), Variant(String("a"))));
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(5), Variant(String("a"))));
	EXPECT_FALSE(VariantKeyOrder::compare(Variant(String("a")), Variant(5)));
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(StringName()), Variant(String("a"))));
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(String("ab")), Variant(String("abc"))));
	// Code points compare unsigned: U+00E9 sorts after "z".
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(String("z")), Variant(String(U"\u00e9"))));
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(1), Variant(2.5)));
	EXPECT_TRUE(VariantKeyOrder::compare(Variant(), Variant(false)));
}

TEST(VariantOrdering, EvaluateComparisons) {
	ensure_variant_tables();
	struct Row {
		Variant::Operator op;
		Variant a;
		Variant b;
		bool valid;
		bool result;
	};
	const Row rows[] = {
		{ Variant::OP_LESS, Variant(1), Variant(2.5), true, true },
		{ Variant::OP_LESS, Variant(false), Variant(true), true, true },
		{ Variant::OP_LESS_EQUAL, Variant(false), Variant(true), false, false },
		{ Variant::OP_GREATER, Variant(Vector3i(1, 2, 4)), Variant(Vector3i(1, 2, 3)), true, true },
		{ Variant::OP_EQUAL, Variant(), Variant(1), true, false },
		{ Variant::OP_EQUAL, Variant(), Variant(static_cast<const Object *>(nullptr)), true, true },
		{ Variant::OP_EQUAL, Variant(String("a")), Variant(StringName("a")), true, true },
		{ Variant::OP_EQUAL, Variant(String("a")), Variant(1), false, false },
		{ Variant::OP_LESS, Variant(Color()), Variant(Color()), false, false },
	};
	for (const Row &row : rows) {
		Variant result;
		bool valid = !row.valid;
		Variant::evaluate(row.op, row.a, row.b, result, valid);
		EXPECT_EQ(valid, row.valid);
		if (row.valid) {
			EXPECT_EQ(result.get_type(), Variant::BOOL);
			EXPECT_EQ(bool(result), row.result);
		} else {
			EXPECT_EQ(result.get_type(), Variant::NIL);
		}
	}
}

TEST(VariantTypeLookup, EveryNameRoundTrips) {
	ensure_variant_tables();
	const char *names[Variant::VARIANT_MAX] = { "Nil", "bool", "int", "float", "String", "Vector2", "Vector2i", "Rect2",
		"Rect2i", "Vector3", "Vector3i", "Transform2D", "Vector4", "Vector4i", "Plane", "Quaternion", "AABB", "Basis",
		"Transform3D", "Projection", "Color", "StringName", "NodePath", "RID", "Object", "Callable", "Signal",
		"Dictionary", "Array", "PackedByteArray", "PackedInt32Array", "PackedInt64Array", "PackedFloat32Array",
		"PackedFloat64Array", "PackedStringArray", "PackedVector2Array", "PackedVector3Array", "PackedColorArray",
		"PackedVector4Array" };
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		EXPECT_EQ(Variant::find_type_by_name(names[t]), Variant::Type(t)) << names[t];
	}
	EXPECT_EQ(Variant::find_type_by_name("Vector3i"), 10);
	EXPECT_EQ(Variant::find_type_by_name(""), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::find_type_by_name("nil"), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::find_type_by_name("Int"), Variant::VARIANT_MAX);
}

TEST(VariantTypeLookup, FreedFlag) {
	ensure_variant_tables();
	bool freed = true;
	EXPECT_EQ(Variant(1).get_validated_object_with_freed_flag(freed), nullptr);
	EXPECT_FALSE(freed);
	freed = true;
	EXPECT_EQ(Variant(static_cast<const Object *>(nullptr)).get_validated_object_with_freed_flag(freed), nullptr);
	EXPECT_FALSE(freed);
}

TEST(VariantContainerConversions, ArrayAndPacked) {
	ensure_variant_tables();
	PackedInt32Array ints;
	ints.push_back(3);
	ints.push_back(-4);
	const Array from_packed = Variant(ints);
	ASSERT_EQ(from_packed.size(), 2);
	EXPECT_EQ(from_packed[0].get_type(), Variant::INT);
	EXPECT_EQ(int(from_packed[1]), -4);

	const Array mixed = array_of({ 1, 2.9, "7", Vector2(1, 1) });
	const PackedInt64Array as_ints = Variant(mixed);
	ASSERT_EQ(as_ints.size(), 4);
	EXPECT_EQ(as_ints[1], 2);
	EXPECT_EQ(as_ints[2], 7);
	EXPECT_EQ(as_ints[3], 0);
	const PackedByteArray bytes = Variant(array_of({ 256 + 5 }));
	EXPECT_EQ(bytes[0], 5);
	const PackedStringArray texts = Variant(mixed);
	EXPECT_EQ(texts[1], String("2.9"));
	EXPECT_EQ(texts[3], String("(1.0, 1.0)"));
	const PackedStringArray from_floats = Variant(Variant(PackedFloat32Array()).operator PackedFloat32Array());
	EXPECT_EQ(from_floats.size(), 0);
	PackedVector2Array vectors;
	vectors.push_back(Vector2(1, 2));
	EXPECT_EQ(PackedStringArray(Variant(vectors))[0], String("(1.0, 2.0)"));
	// The same packed type shares its buffer.
	const Variant held(ints);
	const PackedInt32Array shared = held;
	EXPECT_EQ(shared.ptr(), ints.ptr());
	// Anything else gives empty containers.
	EXPECT_EQ(Array(Variant(5)).size(), 0);
	EXPECT_EQ(PackedColorArray(Variant(String("x"))).size(), 0);
	// An ARRAY shares its array.
	Array original = array_of({ 1 });
	Array alias = Variant(original);
	alias.push_back(Variant(2));
	EXPECT_EQ(original.size(), 2);
}

TEST(VariantContainerConversions, CallableSignalAndVectorsToArrays) {
	ensure_variant_tables();
	EXPECT_TRUE(Callable(Variant(5)).is_null());
	const Callable callable(ObjectID(uint64_t(9)), StringName("run"));
	EXPECT_EQ(Callable(Variant(callable)), callable);
	EXPECT_TRUE(Signal(Variant("x")).is_null());
	const Signal signal(ObjectID(uint64_t(9)), StringName("hit"));
	EXPECT_EQ(Signal(Variant(signal)), signal);

	Vector<Plane> planes;
	planes.push_back(Plane(Vector3(1, 0, 0), 1));
	planes.push_back(Plane(Vector3(0, 1, 0), 2));
	planes.push_back(Plane(Vector3(0, 0, 1), 3));
	const Variant from_planes(planes);
	ASSERT_EQ(from_planes.get_type(), Variant::ARRAY);
	const Array plane_array = from_planes;
	ASSERT_EQ(plane_array.size(), 3);
	EXPECT_EQ(plane_array[2].get_type(), Variant::PLANE);
	EXPECT_EQ(Plane(plane_array[1]).d, 2);
	EXPECT_EQ(Array(Variant(Vector<Plane>())).size(), 0);

	Vector<Variant> values;
	values.push_back(Variant(String("s")));
	values.push_back(Variant(4));
	const Array value_array = Variant(values);
	ASSERT_EQ(value_array.size(), 2);
	EXPECT_EQ(value_array[0].stringify(), String("s"));
}

} // namespace
