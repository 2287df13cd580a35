// Named members of the built-in value types: the table, the three accessor
// forms, the conversions of the generic setter and the derived members.

#include "core/object/ref_counted.h"
#include "core/report_capture.h"
#include "tests/core/variant/variant_setget_test_helpers.h"

#include <cmath>
#include <string>

namespace {

Basis counting_basis() {
	return Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
}

/// One value of every type that has members, with distinct components.
Variant sample_of(Variant::Type p_type, float p_shift) {
	const float s = p_shift;
	switch (p_type) {
		case Variant::VECTOR2: return Vector2(1.5f + s, -2.25f);
		case Variant::VECTOR2I: return Vector2i(3, -4 - int(s));
		case Variant::VECTOR3: return Vector3(1 + s, 2, 3);
		case Variant::VECTOR3I: return Vector3i(1, 2 + int(s), 3);
		case Variant::VECTOR4: return Vector4(1, 2, 3 + s, 4);
		case Variant::VECTOR4I: return Vector4i(1, 2, 3, 4 + int(s));
		case Variant::RECT2: return Rect2(Vector2(1 + s, 2), Vector2(3, 4));
		case Variant::RECT2I: return Rect2i(1, 2 + int(s), 3, 4);
		case Variant::AABB: return ::AABB(Vector3(1, 2, 3 + s), Vector3(4, 5, 6));
		case Variant::TRANSFORM2D: return Transform2D(Vector2(1, 2), Vector2(3 + s, 4), Vector2(5, 6));
		case Variant::PLANE: return Plane(Vector3(0.f, 1.f, s), 5.f);
		case Variant::QUATERNION: return Quaternion(1, 2, 3 + s, 4);
		case Variant::BASIS: return Basis(Vector3(1 + s, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
		case Variant::TRANSFORM3D: return Transform3D(counting_basis(), Vector3(s, 11, 12));
		case Variant::PROJECTION: return Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11 + s, 12), Vector4(13, 14, 15, 16));
		case Variant::COLOR: return Color(0.25f + s * 0.1f, 0.5f, 0.75f, 0.9f);
		default: return Variant();
	}
}

TEST(VariantNamedMembers, TableCountsNamesAndTypes) {
	ensure_variant_tables();
	struct Row {
		Variant::Type type;
		int count;
	};
	const Row rows[] = {
		{ Variant::VECTOR2, 2 }, { Variant::VECTOR2I, 2 }, { Variant::VECTOR3, 3 }, { Variant::VECTOR3I, 3 },
		{ Variant::VECTOR4, 4 }, { Variant::VECTOR4I, 4 }, { Variant::RECT2, 3 }, { Variant::RECT2I, 3 },
		{ Variant::AABB, 3 }, { Variant::TRANSFORM2D, 3 }, { Variant::PLANE, 5 }, { Variant::QUATERNION, 4 },
		{ Variant::BASIS, 3 }, { Variant::TRANSFORM3D, 2 }, { Variant::PROJECTION, 4 }, { Variant::COLOR, 14 },
	};
	int total = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		int expected = 0;
		for (const Row &row : rows) {
			if (row.type == t) {
				expected = row.count;
			}
		}
		EXPECT_EQ(Variant::get_member_count(Variant::Type(t)), expected) << Variant::get_type_name(Variant::Type(t)).utf8().get_data();
		total += Variant::get_member_count(Variant::Type(t));
	}
	EXPECT_EQ(total, 62);

	const char *plane[] = { "x", "y", "z", "d", "normal" };
	const Vector<StringName> plane_list = Variant::get_member_list(Variant::PLANE);
	ASSERT_EQ(plane_list.size(), 5);
	for (int i = 0; i < 5; i++) {
		EXPECT_TRUE(plane_list[i] == StringName(plane[i]));
	}
	const char *color[] = { "r", "g", "b", "a", "r8", "g8", "b8", "a8", "h", "s", "v", "ok_hsl_h", "ok_hsl_s", "ok_hsl_l" };
	const Vector<StringName> color_list = Variant::get_member_list(Variant::COLOR);
	ASSERT_EQ(color_list.size(), 14);
	for (int i = 0; i < 14; i++) {
		EXPECT_TRUE(color_list[i] == StringName(color[i])) << color[i];
		EXPECT_EQ(Variant::get_member_type(Variant::COLOR, color[i]), (i >= 4 && i < 8) ? Variant::INT : Variant::FLOAT);
	}

	EXPECT_EQ(Variant::get_member_type(Variant::COLOR, "ok_hsl_l"), Variant::FLOAT);
	EXPECT_EQ(Variant::get_member_type(Variant::TRANSFORM3D, "basis"), Variant::BASIS);
	EXPECT_EQ(Variant::get_member_type(Variant::RECT2I, "end"), Variant::VECTOR2I);
	EXPECT_EQ(Variant::get_member_type(Variant::PROJECTION, "w"), Variant::VECTOR4);
	EXPECT_EQ(Variant::get_member_type(Variant::PLANE, "normal"), Variant::VECTOR3);
	EXPECT_EQ(Variant::get_member_type(Variant::VECTOR2, "z"), Variant::NIL);
	EXPECT_EQ(Variant::get_member_type(Variant::STRING, "x"), Variant::NIL);
	EXPECT_TRUE(Variant::has_member(Variant::VECTOR4I, "w"));
	EXPECT_FALSE(Variant::has_member(Variant::VECTOR3, "w"));
	EXPECT_FALSE(Variant::has_member(Variant::COLOR, "R")); // No case folding.
	EXPECT_EQ(Variant::get_member_validated_getter(Variant::VECTOR2, "z"), nullptr);
}

TEST(VariantNamedMembers, BadTypeNumbersReportAndAnswerNeutral) {
	ensure_variant_tables();
	for (int bad : { -1, 39 }) {
		ReportCapture capture;
		EXPECT_EQ(Variant::get_member_type(Variant::Type(bad), "x"), Variant::VARIANT_MAX);
		EXPECT_EQ(Variant::get_member_validated_setter(Variant::Type(bad), "x"), nullptr);
		EXPECT_EQ(Variant::get_member_validated_getter(Variant::Type(bad), "x"), nullptr);
		EXPECT_FALSE(Variant::has_member(Variant::Type(bad), "x"));
		ASSERT_EQ(capture.errors.size(), 4u);
		EXPECT_EQ(capture.errors[0], "Index p_type = " + std::to_string(bad) + " is out of bounds (Variant::VARIANT_MAX = 39).");
		EXPECT_EQ(capture.functions[0], "get_member_type");
		EXPECT_EQ(capture.functions[1], "get_member_validated_setter");
		EXPECT_EQ(capture.functions[3], "has_member");
	}
}

TEST(VariantNamedMembers, ReadsGolden) {
	ensure_variant_tables();
	struct Case {
		Variant base;
		const char *member;
		Variant expected;
	};
	const Case cases[] = {
		{ Vector2(1.5f, -2.25f), "y", -2.25 },
		{ Vector2i(3, -4), "y", int64_t(-4) },
		{ Vector4i(1, 2, 3, 4), "w", int64_t(4) },
		{ Quaternion(1, 2, 3, 4), "z", 3.0 },
		{ Rect2(Vector2(1, 2), Vector2(3, 4)), "end", Vector2(4, 6) },
		{ Rect2i(2147483647, 0, 1, 0), "end", Vector2i(INT32_MIN, 0) },
		{ ::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), "end", Vector3(5, 7, 9) },
		{ Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6)), "origin", Vector2(5, 6) },
		{ Plane(Vector3(0, 1, 0), 5), "y", 1.0 },
		{ Plane(Vector3(0, 1, 0), 5), "d", 5.0 },
		{ Plane(Vector3(0, 1, 0), 5), "normal", Vector3(0, 1, 0) },
		{ counting_basis(), "x", Vector3(1, 4, 7) },
		{ counting_basis(), "z", Vector3(3, 6, 9) },
		{ Transform3D(counting_basis(), Vector3(10, 11, 12)), "basis", counting_basis() },
		{ Transform3D(counting_basis(), Vector3(10, 11, 12)), "origin", Vector3(10, 11, 12) },
		{ Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)), "z", Vector4(9, 10, 11, 12) },
		{ Color(0.5f, -0.1f, 2.0f, 1.0f), "r8", int64_t(128) }, // 127.5 rounds up.
		{ Color(0.5f, -0.1f, 2.0f, 1.0f), "g8", int64_t(0) },
		{ Color(0.5f, -0.1f, 2.0f, 1.0f), "b8", int64_t(255) },
		{ Color(0.5f, -0.1f, 2.0f, 1.0f), "a", 1.0 },
		{ Color(1, 0, 1), "h", double(-1.0f / 6.0f + 1.0f) },
		{ Color(0, 1, 0), "h", double(2.0f / 6.0f) },
		{ Color(0.4f, 0.4f, 0.4f), "h", 0.0 },
		{ Color(0.5f, 0.25f, 0.0f), "s", 1.0 },
		{ Color(0.5f, 0.25f, 0.0f), "v", 0.5 },
	};
	for (const Case &c : cases) {
		bool valid = false;
		const Variant read = c.base.get_named(c.member, valid);
		EXPECT_TRUE(valid) << c.member;
		EXPECT_TRUE(same_value(read, c.expected)) << Variant::get_type_name(c.base.get_type()).utf8().get_data() << "." << c.member;
	}
	bool valid = true;
	EXPECT_NEAR(double(Variant(Color(1, 1, 1)).get_named("ok_hsl_l", valid)), 1.0, 1e-5);
	EXPECT_NEAR(double(Variant(Color(0, 0, 0)).get_named("ok_hsl_l", valid)), 0.0, 1e-6);
}

TEST(VariantNamedMembers, WritesGoldenAndConversions) {
	ensure_variant_tables();
	struct Case {
		Variant base;
		const char *member;
		Variant value;
		bool valid;
		Variant after;
	};
	const Basis b = counting_basis();
	const Case cases[] = {
		{ Vector2(1, 2), "x", int64_t(3), true, Vector2(3, 2) },
		{ Vector2(1, 2), "x", true, false, Vector2(1, 2) },
		{ Vector2(1, 2), "x", Vector2(9, 9), false, Vector2(1, 2) },
		{ Vector2(1, 2), "y", 0.1, true, Vector2(1, 0.1f) },
		{ Vector2(1, 2), "x", int64_t(16777217), true, Vector2(16777216.0f, 2) }, // Straight to the nearest float.
		{ Vector2i(1, 2), "x", -2.7, true, Vector2i(-2, 2) },
		{ Vector2i(1, 2), "x", 3e10, true, Vector2i(INT32_MIN, 2) },
		{ Vector2i(1, 2), "x", NAN, true, Vector2i(INT32_MIN, 2) },
		{ Vector2i(1, 2), "y", int64_t(4294967301), true, Vector2i(1, 5) },
		{ Vector2i(1, 2), "y", String("3"), false, Vector2i(1, 2) },
		{ Rect2(Vector2(1, 2), Vector2(1, 1)), "end", Vector2(5, 5), true, Rect2(Vector2(1, 2), Vector2(4, 3)) },
		{ Rect2(Vector2(1, 2), Vector2(1, 1)), "position", Vector2(0, 0), true, Rect2(Vector2(0, 0), Vector2(1, 1)) },
		{ Rect2(Vector2(1, 2), Vector2(1, 1)), "position", Vector2i(0, 0), false, Rect2(Vector2(1, 2), Vector2(1, 1)) },
		{ Rect2i(INT32_MIN, 0, 0, 0), "end", Vector2i(INT32_MAX, 0), true, Rect2i(INT32_MIN, 0, -1, 0) },
		{ ::AABB(Vector3(1, 1, 1), Vector3(1, 1, 1)), "size", Vector3(2, 3, 4), true, ::AABB(Vector3(1, 1, 1), Vector3(2, 3, 4)) },
		{ b, "x", Vector3(0, 0, 0), true, Basis(Vector3(0, 2, 3), Vector3(0, 5, 6), Vector3(0, 8, 9)) },
		{ Transform3D(b, Vector3()), "basis", Transform3D(), false, Transform3D(b, Vector3()) },
		{ Transform3D(b, Vector3()), "origin", Vector3(1, 2, 3), true, Transform3D(b, Vector3(1, 2, 3)) },
		{ Plane(Vector3(0, 1, 0), 5), "d", int64_t(7), true, Plane(Vector3(0, 1, 0), 7) },
		{ Plane(Vector3(0, 1, 0), 5), "normal", Vector3(1, 0, 0), true, Plane(Vector3(1, 0, 0), 5) },
		{ Color(0, 0, 0, 1), "r8", int64_t(300), true, Color(1, 0, 0, 1) },
		{ Color(0.5f, 0, 0, 1), "r8", int64_t(-5), true, Color(0, 0, 0, 1) },
		{ Color(0, 0, 0, 1), "g8", 127.9, true, Color(0, 127.0f / 255.0f, 0, 1) },
		{ Color(0, 0, 0, 1), "a8", int64_t(4294967296 + 51), true, Color(0, 0, 0, 51.0f / 255.0f) },
		{ Color(0.5f, 0.5f, 0.5f, 1), "h", 0.4, true, Color(0.5f, 0.5f, 0.5f, 1) },
		{ Color(0.5f, 0.5f, 0.5f, 1), "s", 1.0, true, Color(0.5f, 0, 0, 1) },
		{ Color(0, 0, 0, 0.5f), "v", 0.3, true, Color(0.3f, 0.3f, 0.3f, 0.5f) },
		{ Color(1, 0, 0, 1), "r", 2.5, true, Color(2.5f, 0, 0, 1) }, // No clamping.
	};
	for (const Case &c : cases) {
		Variant base = c.base;
		bool valid = !c.valid;
		base.set_named(c.member, c.value, valid);
		EXPECT_EQ(valid, c.valid) << c.member;
		EXPECT_TRUE(same_value(base, c.after)) << Variant::get_type_name(c.base.get_type()).utf8().get_data() << "." << c.member;
	}
}

TEST(VariantNamedMembers, HueWritesWrapLikeColor) {
	ensure_variant_tables();
	// Color's own routine wraps the hue into [0, 1), so -0.3 names the same
	// colour as 0.7 (about (0.2, 0, 1)).
	for (double hue : { -0.3, 0.7 }) {
		Variant red = Color(1, 0, 0, 1);
		bool valid = false;
		red.set_named("h", hue, valid);
		ASSERT_TRUE(valid);
		const Color c = red;
		EXPECT_NEAR(c.r, 0.2f, 1e-5f);
		EXPECT_NEAR(c.g, 0.0f, 1e-6f);
		EXPECT_NEAR(c.b, 1.0f, 1e-6f);
	}
}

TEST(VariantNamedMembers, OkhslLightnessEndsAndAlphaClamp) {
	ensure_variant_tables();
	struct Case {
		double lightness;
		float alpha;
		Color expected;
	};
	const Case cases[] = { { 1.0, 2.0f, Color(1, 1, 1, 1) }, { 0.0, -1.0f, Color(0, 0, 0, 0) } };
	for (const Case &c : cases) {
		Variant v = Color(0.2f, 0.7f, 0.1f, c.alpha);
		bool valid = false;
		v.set_named("ok_hsl_l", c.lightness, valid);
		ASSERT_TRUE(valid);
		const Color got = v;
		for (int i = 0; i < 4; i++) {
			EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << i;
		}
	}
	Variant v = Color(0.2f, 0.7f, 0.1f, 3.0f);
	bool valid = false;
	v.set_named("ok_hsl_s", 0.5, valid);
	EXPECT_EQ(Color(v).a, 1.0f);
}

// Every member, every form: the validated and pointer forms read and write
// exactly what the generic ones do.
TEST(VariantNamedMembers, AllFormsAgreeForEveryMember) {
	ensure_variant_tables();
	int checked = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		const Variant::Type type = Variant::Type(t);
		for (const StringName &name : Variant::get_member_list(type)) {
			const std::string label = std::string(Variant::get_type_name(type).utf8().get_data()) + "." + String(name).utf8().get_data();
			Variant base = sample_of(type, 0.0f);
			const Variant::Type member_type = Variant::get_member_type(type, name);

			bool valid = false;
			const Variant generic = base.get_named(name, valid);
			ASSERT_TRUE(valid) << label;
			ASSERT_EQ(generic.get_type(), member_type) << label;

			Variant validated = value_of_type(member_type);
			Variant::get_member_validated_getter(type, name)(&base, &validated);
			EXPECT_TRUE(same_value(validated, generic)) << label;

			Variant pointer = value_of_type(member_type);
			Variant::get_member_ptr_getter(type, name)(raw_of(base), raw_of(pointer));
			EXPECT_TRUE(same_value(pointer, generic)) << label;

			// Write the member as read from a different value of the type.
			Variant other = sample_of(type, 1.0f);
			Variant value = other.get_named(name, valid);
			Variant by_generic = base, by_validated = base, by_pointer = base;
			by_generic.set_named(name, value, valid);
			EXPECT_TRUE(valid) << label;
			Variant::get_member_validated_setter(type, name)(&by_validated, &value);
			Variant::get_member_ptr_setter(type, name)(raw_of(by_pointer), raw_of(value));
			EXPECT_TRUE(same_value(by_validated, by_generic)) << label;
			EXPECT_TRUE(same_value(by_pointer, by_generic)) << label;
			checked++;
		}
	}
	EXPECT_EQ(checked, 62);
}

TEST(VariantNamedMembers, GetterMayWriteIntoItsOwnBase) {
	ensure_variant_tables();
	Variant v = Transform3D(counting_basis(), Vector3(1, 2, 3));
	bool valid = false;
	v = v.get_named("basis", valid);
	ASSERT_TRUE(valid);
	EXPECT_TRUE(same_value(v, Variant(counting_basis())));
	// Generic getters turn a result of another type into the member type.
	Variant result = String("old");
	Variant base = Vector3(1, 2, 3);
	result = base.get_named("y", valid);
	EXPECT_TRUE(same_value(result, Variant(2.0)));
}

TEST(VariantNamedMembers, SetNamedOnOtherTypes) {
	ensure_variant_tables();
	bool valid = true;
	Variant i = int64_t(4);
	i.set_named("x", int64_t(1), valid);
	EXPECT_FALSE(valid);

	Variant v2 = Vector2(1, 2);
	valid = true;
	v2.set_named("w", 1.0, valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(same_value(v2, Vector2(1, 2)));

	Dictionary d;
	Variant dv = d;
	valid = false;
	dv.set_named("speed", int64_t(9), valid);
	EXPECT_TRUE(valid);
	const Variant *stored = d.getptr(Variant(StringName("speed")));
	ASSERT_NE(stored, nullptr);
	EXPECT_EQ(int64_t(*stored), 9);
	EXPECT_EQ(d.get_key_at_index(0).get_type(), Variant::STRING_NAME);

	Dictionary frozen;
	frozen.make_read_only();
	Variant fv = frozen;
	valid = true;
	{
		ReportCapture quiet;
		fv.set_named("speed", int64_t(1), valid);
	}
	EXPECT_FALSE(valid);
}

TEST(VariantNamedMembers, GetNamedOnDictionariesAndOtherTypes) {
	ensure_variant_tables();
	Dictionary d;
	d.set(Variant(StringName("size")), int64_t(3));
	bool valid = false;
	EXPECT_EQ(int64_t(Variant(d).get_named("size", valid)), 3);
	EXPECT_TRUE(valid);
	// A method name of Dictionary with no such key: nil, not a callable.
	const Variant missing = Variant(d).get_named("keys", valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(missing.get_type(), Variant::NIL);

	valid = true;
	EXPECT_EQ(Variant().get_named("x", valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	valid = true;
	{
		ReportCapture capture;
		EXPECT_EQ(Variant(int64_t(5)).get_named("nothing", valid).get_type(), Variant::NIL);
		EXPECT_EQ(capture.count(), 0u);
	}
	EXPECT_FALSE(valid);
}

} // namespace
