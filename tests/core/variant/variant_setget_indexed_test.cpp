// Indexed access: fixed-size types, strings, arrays, dictionaries and packed
// arrays; the flags of every failure; the pointer forms; reads through a
// `Variant` index.

#include "core/report_capture.h"
#include "core/variant/container_type_validate.h"
#include "tests/core/variant/variant_setget_test_helpers.h"

namespace {

struct SetResult {
	bool valid;
	bool oob;
};

SetResult set_at(Variant &r_base, int64_t p_index, const Variant &p_value) {
	SetResult r{ !false, !false };
	r_base.set_indexed(p_index, p_value, r.valid, r.oob);
	return r;
}

Variant get_at(const Variant &p_base, int64_t p_index, bool &r_oob) {
	bool valid = false;
	return p_base.get_indexed(p_index, valid, r_oob);
}

TEST(VariantIndexed, TableElementTypesUsagesAndSizes) {
	ensure_variant_tables();
	struct Row {
		Variant::Type type;
		Variant::Type element;
	};
	const Row rows[] = {
		{ Variant::STRING, Variant::STRING }, { Variant::VECTOR2, Variant::FLOAT }, { Variant::VECTOR2I, Variant::INT },
		{ Variant::VECTOR3, Variant::FLOAT }, { Variant::VECTOR3I, Variant::INT }, { Variant::TRANSFORM2D, Variant::VECTOR2 },
		{ Variant::VECTOR4, Variant::FLOAT }, { Variant::VECTOR4I, Variant::INT }, { Variant::QUATERNION, Variant::FLOAT },
		{ Variant::BASIS, Variant::VECTOR3 }, { Variant::PROJECTION, Variant::VECTOR4 }, { Variant::COLOR, Variant::FLOAT },
		{ Variant::DICTIONARY, Variant::NIL }, { Variant::ARRAY, Variant::NIL }, { Variant::PACKED_BYTE_ARRAY, Variant::INT },
		{ Variant::PACKED_INT32_ARRAY, Variant::INT }, { Variant::PACKED_INT64_ARRAY, Variant::INT },
		{ Variant::PACKED_FLOAT32_ARRAY, Variant::FLOAT }, { Variant::PACKED_FLOAT64_ARRAY, Variant::FLOAT },
		{ Variant::PACKED_STRING_ARRAY, Variant::STRING }, { Variant::PACKED_VECTOR2_ARRAY, Variant::VECTOR2 },
		{ Variant::PACKED_VECTOR3_ARRAY, Variant::VECTOR3 }, { Variant::PACKED_COLOR_ARRAY, Variant::COLOR },
		{ Variant::PACKED_VECTOR4_ARRAY, Variant::VECTOR4 },
	};
	int indexed = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		indexed += Variant::has_indexing(Variant::Type(t)) ? 1 : 0;
	}
	EXPECT_EQ(indexed, 24);
	for (const Row &row : rows) {
		EXPECT_TRUE(Variant::has_indexing(row.type));
		EXPECT_EQ(Variant::get_indexed_element_type(row.type), row.element);
		EXPECT_EQ(Variant::get_indexed_element_usage(row.type), row.type == Variant::ARRAY ? 131072u : 6u);
		EXPECT_NE(Variant::get_member_ptr_indexed_setter(row.type), nullptr);
		EXPECT_EQ(Variant::get_member_validated_indexed_getter(row.type), Variant::get_member_validated_indexed_getter(row.type));
	}
	EXPECT_FALSE(Variant::has_indexing(Variant::RECT2));
	EXPECT_EQ(Variant::get_member_ptr_indexed_getter(Variant::PLANE), nullptr);

	PackedStringArray empty_strings;
	Array three;
	three.push_back(1);
	three.push_back(2);
	three.push_back(3);
	Dictionary two;
	two.set(1, 2);
	two.set(3, 4);
	const struct {
		Variant value;
		uint64_t size;
	} sizes[] = {
		{ Vector2(), 2 }, { Vector4i(), 4 }, { Projection(), 4 }, { String("abc"), 3 }, { three, 3 }, { two, 2 },
		{ empty_strings, 0 }, { PackedVector3Array({ Vector3(), Vector3() }), 2 }, { Rect2(), 0 },
	};
	for (const auto &s : sizes) {
		EXPECT_EQ(s.value.get_indexed_size(), s.size) << Variant::get_type_name(s.value.get_type()).utf8().get_data();
	}

	ReportCapture capture;
	EXPECT_EQ(Variant::get_member_ptr_indexed_setter(Variant::Type(39)), nullptr);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
}

TEST(VariantIndexed, FixedSizeTypes) {
	ensure_variant_tables();
	Variant v = Vector2(1, 2);
	SetResult r = set_at(v, 1, int64_t(3));
	EXPECT_TRUE(r.valid && !r.oob);
	EXPECT_TRUE(same_value(v, Vector2(1, 3)));
	r = set_at(v, 2, 1.0);
	EXPECT_TRUE(!r.valid && r.oob);
	r = set_at(v, -1, 1.0); // No wrapping for vectors.
	EXPECT_TRUE(!r.valid && r.oob);
	r = set_at(v, 0, String("x"));
	EXPECT_TRUE(!r.valid && !r.oob);
	EXPECT_TRUE(same_value(v, Vector2(1, 3)));

	Variant vi = Vector2i(0, 0);
	set_at(vi, 0, 2.9);
	set_at(vi, 1, -2.9);
	EXPECT_TRUE(same_value(vi, Vector2i(2, -2)));

	bool oob = false;
	Variant t2 = Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6));
	EXPECT_TRUE(same_value(get_at(t2, 2, oob), Vector2(5, 6)));
	Variant basis = Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
	EXPECT_TRUE(same_value(get_at(basis, 0, oob), Vector3(1, 4, 7)));
	r = set_at(basis, 1, Vector3(10, 20, 30));
	EXPECT_TRUE(r.valid);
	EXPECT_TRUE(same_value(basis, Basis(Vector3(1, 10, 3), Vector3(4, 20, 6), Vector3(7, 30, 9))));

	// A column of the wrong type: refused before the index is looked at.
	const Variant columns[] = { basis, t2, Projection() };
	for (const Variant &column_owner : columns) {
		Variant copy = column_owner;
		r = set_at(copy, 9, Vector2i(1, 1));
		EXPECT_TRUE(!r.valid && !r.oob);
		EXPECT_TRUE(same_value(copy, column_owner));
	}

	Variant color = Color(0.1f, 0.2f, 0.3f, 0.4f);
	Variant result = String("kept");
	EXPECT_TRUE(same_value(get_at(color, 3, oob), double(0.4f)));
	EXPECT_FALSE(oob);
	Variant::get_member_validated_indexed_getter(Variant::COLOR)(&color, 4, &result, &oob);
	EXPECT_TRUE(oob);
	EXPECT_TRUE(same_value(result, String("kept"))); // Untouched on failure.
}

TEST(VariantIndexed, Strings) {
	ensure_variant_tables();
	bool oob = false;
	const Variant abc = String("abc");
	EXPECT_TRUE(same_value(get_at(abc, -1, oob), String("c")));
	get_at(abc, 3, oob);
	EXPECT_TRUE(oob);
	get_at(abc, -4, oob);
	EXPECT_TRUE(oob);

	Variant s = abc;
	SetResult r = set_at(s, 1, String("XYZ"));
	EXPECT_TRUE(r.valid && !r.oob);
	EXPECT_TRUE(same_value(s, String("aXc")));
	EXPECT_TRUE(same_value(abc, String("abc"))); // Copy-on-write kept the original.
	s = abc;
	set_at(s, 1, String());
	EXPECT_TRUE(same_value(s, String("ac")));
	r = set_at(s, 0, int64_t(65));
	EXPECT_TRUE(!r.valid && !r.oob);
	Variant empty = String();
	r = set_at(empty, 0, String("a"));
	EXPECT_TRUE(!r.valid && r.oob);

	// Pointer forms wrap a negative index; outside, the string's own index
	// check reports and nothing changes.
	String raw("abc");
	const String z("z");
	Variant::get_member_ptr_indexed_setter(Variant::STRING)(&raw, -1, &z);
	EXPECT_TRUE(raw == String("abz"));
	{
		ReportCapture capture;
		Variant::get_member_ptr_indexed_setter(Variant::STRING)(&raw, 7, &z);
		EXPECT_EQ(capture.errors.size(), 1u);
	}
	EXPECT_TRUE(raw == String("abz"));
}

TEST(VariantIndexed, ArraysAndDictionaries) {
	ensure_variant_tables();
	Array a;
	a.push_back(1);
	a.push_back(2);
	a.push_back(3);
	Variant av = a;
	bool oob = false;
	EXPECT_TRUE(same_value(get_at(av, -1, oob), int64_t(3)));
	get_at(av, 3, oob);
	EXPECT_TRUE(oob);
	SetResult r = set_at(av, -3, String("first"));
	EXPECT_TRUE(r.valid && !r.oob);
	EXPECT_TRUE(same_value(a[0], String("first"))); // Shared: the handle sees it.

	Array frozen = a.duplicate();
	frozen.make_read_only();
	Variant fv = frozen;
	r = set_at(fv, 0, int64_t(1));
	EXPECT_TRUE(!r.valid && r.oob);

	// A typed array that refuses the value answers failure, not success.
	Array ints(Array(), Variant::INT, StringName(), Variant());
	ints.push_back(1);
	Variant iv = ints;
	{
		ReportCapture capture;
		r = set_at(iv, 0, String("text"));
		EXPECT_GE(capture.errors.size(), 1u);
	}
	EXPECT_TRUE(!r.valid && !r.oob);
	EXPECT_TRUE(same_value(ints[0], int64_t(1)));

	Dictionary d;
	d.set(1, String("a"));
	Variant dv = d;
	EXPECT_TRUE(same_value(get_at(dv, 1, oob), String("a")));
	get_at(dv, 2, oob);
	EXPECT_TRUE(oob);
	r = set_at(dv, 5, String("e"));
	EXPECT_TRUE(r.valid && !r.oob);
	EXPECT_TRUE(d.has(5));
	Dictionary frozen_d;
	frozen_d.make_read_only();
	Variant fdv = frozen_d;
	{
		ReportCapture quiet;
		r = set_at(fdv, 1, int64_t(1));
	}
	EXPECT_TRUE(!r.valid && r.oob);
}

TEST(VariantIndexed, PackedArrays) {
	ensure_variant_tables();
	Variant bytes = PackedByteArray({ 0, 0 });
	SetResult r = set_at(bytes, 0, int64_t(300));
	EXPECT_TRUE(r.valid);
	set_at(bytes, -1, 255.9);
	const PackedByteArray got = VariantTraits<PackedByteArray>::get(bytes);
	EXPECT_EQ(got[0], 44);
	EXPECT_EQ(got[1], 255);

	Variant vectors = PackedVector2Array({ Vector2(1, 1) });
	r = set_at(vectors, 7, Vector3(1, 2, 3)); // Type before index.
	EXPECT_TRUE(!r.valid && !r.oob);
	Variant empty_vectors = PackedVector2Array();
	r = set_at(empty_vectors, 0, Vector2());
	EXPECT_TRUE(!r.valid && r.oob);
	Variant empty_floats = PackedFloat32Array();
	r = set_at(empty_floats, 0, String("no")); // Numbers: index before type.
	EXPECT_TRUE(!r.valid && r.oob);

	bool oob = false;
	Variant three = PackedVector3Array({ Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0) });
	Variant result = int64_t(7);
	EXPECT_TRUE(same_value(get_at(three, -1, oob), Vector3(3, 0, 0)));
	Variant::get_member_validated_indexed_getter(Variant::PACKED_VECTOR3_ARRAY)(&three, -4, &result, &oob);
	EXPECT_TRUE(oob);
	EXPECT_TRUE(same_value(result, int64_t(7)));

	// Writes separate the shared buffer first.
	PackedColorArray shared({ Color(0, 0, 0), Color(1, 1, 1) });
	Variant colors = shared;
	r = set_at(colors, 0, Vector4(1, 1, 1, 1));
	EXPECT_TRUE(!r.valid && !r.oob);
	r = set_at(colors, 0, Color(1, 0, 0));
	EXPECT_TRUE(r.valid);
	EXPECT_TRUE(shared[0] == Color(0, 0, 0));
	EXPECT_TRUE(VariantTraits<PackedColorArray>::get(colors)[0] == Color(1, 0, 0));

	Variant floats = PackedFloat32Array({ 0.0f, 0.0f });
	set_at(floats, 1, 0.1);
	set_at(floats, 0, int64_t(16777217));
	EXPECT_EQ(VariantTraits<PackedFloat32Array>::get(floats)[1], 0.1f);
	EXPECT_EQ(VariantTraits<PackedFloat32Array>::get(floats)[0], 16777216.0f);

	// Validated and pointer forms on a packed float array.
	Variant f64 = PackedFloat64Array({ 1.0, 2.0 });
	const Variant half = 0.5;
	Variant::get_member_validated_indexed_setter(Variant::PACKED_FLOAT64_ARRAY)(&f64, -2, &half, &oob);
	EXPECT_FALSE(oob);
	PackedInt64Array raw({ 1, 2, 3 });
	const int64_t nine = 9;
	int64_t out = 0;
	Variant::get_member_ptr_indexed_setter(Variant::PACKED_INT64_ARRAY)(&raw, -1, &nine);
	Variant::get_member_ptr_indexed_getter(Variant::PACKED_INT64_ARRAY)(&raw, 2, &out);
	EXPECT_EQ(out, 9);
	EXPECT_EQ(VariantTraits<PackedFloat64Array>::get(f64)[0], 0.5);
}

// Reading and writing through a `Variant` index.
TEST(VariantIndexed, AccessThroughVariantIndex) {
	ensure_variant_tables();
	Dictionary d;
	d.set(0, String("zero"));
	bool valid = false;
	EXPECT_TRUE(same_value(Variant(d).get(Variant(int64_t(0)), &valid), String("zero")));
	EXPECT_TRUE(valid);

	const Variant vec = Vector3(1, 2, 3);
	EXPECT_TRUE(same_value(vec.get(Variant(2.9), &valid), 3.0));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same_value(vec.get(Variant(-0.5), &valid), 1.0));
	EXPECT_TRUE(same_value(vec.get(Variant(String("y")), &valid), 2.0));
	EXPECT_TRUE(same_value(vec.get(Variant(StringName("y")), &valid), 2.0));
	EXPECT_TRUE(valid);
	EXPECT_EQ(vec.get(Variant(Vector2()), &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_EQ(vec.get(Variant(int64_t(3)), &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_EQ(Variant(Rect2()).get(Variant(int64_t(0)), &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_EQ(vec.get(Variant(NAN), &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);

	Variant target = Vector3(1, 2, 3);
	target.set(Variant(int64_t(0)), int64_t(7), &valid);
	EXPECT_TRUE(valid);
	target.set(Variant(String("z")), 9.0, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same_value(target, Vector3(7, 2, 9)));
	target.set(Variant(int64_t(5)), 1.0, &valid);
	EXPECT_FALSE(valid);
	Variant dict_target = d;
	dict_target.set(Variant(int64_t(1)), String("one"), &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(d.has(1));
}

} // namespace
