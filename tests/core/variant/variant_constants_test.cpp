// Named constants and enumerations of the value types.

#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_constants.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class VariantConstantsTest : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

std::vector<String> names_of(const List<StringName> &p_list) {
	std::vector<String> out;
	for (const StringName &n : p_list) {
		out.push_back(String(n));
	}
	return out;
}

Variant constant(Variant::Type p_type, const char *p_name) {
	bool valid = false;
	const Variant v = VariantConstants::get_constant_value(p_type, p_name, &valid);
	EXPECT_TRUE(valid) << p_name;
	return v;
}

TEST_F(VariantConstantsTest, ValuesOfTheVectorTypes) {
	struct Case {
		Variant::Type type;
		const char *name;
		Variant expected;
	};
	const Case cases[] = {
		// 2D y points down; 3D y points up.
		{ Variant::VECTOR2, "UP", Vector2(0, -1) },
		{ Variant::VECTOR2, "DOWN", Vector2(0, 1) },
		{ Variant::VECTOR3, "UP", Vector3(0, 1, 0) },
		{ Variant::VECTOR3, "DOWN", Vector3(0, -1, 0) },
		{ Variant::VECTOR2I, "UP", Vector2i(0, -1) },
		{ Variant::VECTOR3I, "UP", Vector3i(0, 1, 0) },
		{ Variant::VECTOR3, "MODEL_LEFT", Vector3(1, 0, 0) },
		{ Variant::VECTOR3, "MODEL_FRONT", Vector3(0, 0, 1) },
		{ Variant::VECTOR3, "MODEL_REAR", Vector3(0, 0, -1) },
		{ Variant::VECTOR4I, "MIN", Vector4i(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN) },
		{ Variant::VECTOR2I, "MAX", Vector2i(INT32_MAX, INT32_MAX) },
		{ Variant::TRANSFORM2D, "FLIP_Y", Transform2D(1, 0, 0, -1, 0, 0) },
		{ Variant::BASIS, "FLIP_Z", Basis(1, 0, 0, 0, 1, 0, 0, 0, -1) },
		{ Variant::PLANE, "PLANE_XZ", Plane(Vector3(0, 1, 0), 0) },
		{ Variant::QUATERNION, "IDENTITY", Quaternion() },
		{ Variant::COLOR, "TRANSPARENT", Color(1, 1, 1, 0) },
		{ Variant::COLOR, "WEB_GRAY", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f) },
		{ Variant::COLOR, "GREEN", Color(0, 1, 0) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const Variant v = constant(c.type, c.name);
		EXPECT_EQ(v.get_type(), c.type);
		EXPECT_TRUE(v.hash_compare(c.expected)) << v.stringify().utf8().get_data();
	}
	const Vector3 inf = constant(Variant::VECTOR3, "INF");
	EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0 && std::isinf(inf.z));
	EXPECT_TRUE(constant(Variant::COLOR, "AQUA").hash_compare(constant(Variant::COLOR, "CYAN")));
	EXPECT_FALSE(VariantConstants::has_constant(Variant::VECTOR2I, "INF"));
	EXPECT_FALSE(VariantConstants::has_constant(Variant::VECTOR4, "UP"));
}

TEST_F(VariantConstantsTest, ListingsAreInRegistrationOrder) {
	List<StringName> list;
	VariantConstants::get_constants_for_type(Variant::COLOR, &list);
	const std::vector<String> colors = names_of(list);
	ASSERT_EQ(colors.size(), 146u);
	EXPECT_EQ(colors.front(), String("ALICE_BLUE"));
	EXPECT_EQ(colors.back(), String("YELLOW_GREEN"));
	size_t sea_green = 0, seashell = 0;
	for (size_t i = 0; i < colors.size(); i++) {
		sea_green = colors[i] == String("SEA_GREEN") ? i : sea_green;
		seashell = colors[i] == String("SEASHELL") ? i : seashell;
	}
	EXPECT_LT(sea_green, seashell);
	list.clear();
	VariantConstants::get_constants_for_type(Variant::VECTOR3, &list);
	const std::vector<String> v3 = names_of(list);
	ASSERT_EQ(v3.size(), 15u);
	EXPECT_EQ(v3.front(), String("ZERO"));
	EXPECT_EQ(v3.back(), String("MODEL_REAR"));
	// Counts of every type with constants, and none elsewhere.
	int total = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		total += VariantConstants::get_constants_count_for_type(Variant::Type(t));
	}
	EXPECT_EQ(total, 210);
	EXPECT_EQ(VariantConstants::get_constants_count_for_type(Variant::STRING), 0);
	EXPECT_EQ(VariantConstants::get_constants_count_for_type(Variant::AABB), 0);
}

TEST_F(VariantConstantsTest, EnumerationQueries) {
	List<StringName> list;
	VariantConstants::get_enumerations_for_enum(Variant::VECTOR3, "Axis", &list);
	const std::vector<String> axis = names_of(list);
	ASSERT_EQ(axis.size(), 3u);
	EXPECT_EQ(axis[0], String("AXIS_X"));
	EXPECT_EQ(axis[2], String("AXIS_Z"));
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(VariantConstants::get_enum_value(Variant::VECTOR3, "Axis", StringName(axis[i])), i);
	}
	EXPECT_EQ(VariantConstants::get_enum_value(Variant::PROJECTION, "Planes", "PLANE_BOTTOM"), 5);
	EXPECT_EQ(VariantConstants::get_enum_value(Variant::VECTOR4I, "Axis", "AXIS_W"), 3);
	for (Variant::Type t : { Variant::VECTOR2, Variant::VECTOR2I, Variant::VECTOR3, Variant::VECTOR3I, Variant::VECTOR4, Variant::VECTOR4I }) {
		EXPECT_EQ(VariantConstants::get_enum_for_enumeration(t, "AXIS_X"), StringName("Axis"));
		EXPECT_TRUE(VariantConstants::has_enum(t, "Axis"));
	}
	// Silent misses: another type's enumeration, a name that is no enumeration.
	{
		ErrorCapture capture;
		list.clear();
		VariantConstants::get_enumerations_for_enum(Variant::VECTOR2, "Planes", &list);
		EXPECT_TRUE(list.is_empty());
		bool valid = true;
		EXPECT_EQ(VariantConstants::get_enum_value(Variant::STRING, "Axis", "AXIS_X", &valid), -1);
		EXPECT_FALSE(valid);
		EXPECT_EQ(VariantConstants::get_enum_value(Variant::VECTOR3, "Axis", "AXIS_W"), -1);
		EXPECT_TRUE(capture.reports.empty());
	}
	// An out-of-range type is reported by both queries.
	ErrorCapture capture;
	list.clear();
	VariantConstants::get_enumerations_for_enum(Variant::VARIANT_MAX, "Axis", &list);
	EXPECT_EQ(VariantConstants::get_enum_value(Variant::VARIANT_MAX, "Axis", "AXIS_X"), -1);
	EXPECT_TRUE(list.is_empty());
	EXPECT_EQ(capture.reports.size(), 2u);
	// Only the six vector types and Projection have enumerations.
	int with_enums = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		List<StringName> enums;
		VariantConstants::get_enums_for_type(Variant::Type(t), &enums);
		with_enums += enums.is_empty() ? 0 : 1;
	}
	EXPECT_EQ(with_enums, 7);
}

TEST_F(VariantConstantsTest, LaterAdditionsReplaceEarlierOnes) {
	// RID has no constants of its own; the tables are rebuilt afterwards so
	// that the other tests see the registered set only.
	VariantConstants::add_constant(Variant::RID, "LIMIT", 1);
	VariantConstants::add_constant(Variant::RID, "LIMIT", "second");
	EXPECT_EQ(String(constant(Variant::RID, "LIMIT")), String("second"));
	EXPECT_EQ(VariantConstants::get_constants_count_for_type(Variant::RID), 1);

	VariantConstants::add_enum_value(Variant::RID, "First", "SHARED", 1);
	VariantConstants::add_enum_value(Variant::RID, "Second", "SHARED", 2);
	EXPECT_EQ(VariantConstants::get_enum_for_enumeration(Variant::RID, "SHARED"), StringName("Second"));
	EXPECT_EQ(VariantConstants::get_enum_value(Variant::RID, "First", "SHARED"), 1);
	EXPECT_EQ(VariantConstants::get_enum_value(Variant::RID, "Second", "SHARED"), 2);

	VariantConstants::unregister_builtin_constants();
	VariantConstants::register_builtin_constants();
	EXPECT_FALSE(VariantConstants::has_constant(Variant::RID, "LIMIT"));
}

} // namespace
