// Conversions out of values, the zero test and the convertibility tables.

#include "core/variant/variant.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VariantConversions, IntegerWidths) {
	const Variant big(int64_t(4294967301LL)); // 2^32 + 5
	EXPECT_EQ(int32_t(big), 5);
	EXPECT_EQ(uint32_t(big), 5u);
	EXPECT_EQ(int64_t(Variant(-3.9)), -3);
	EXPECT_EQ(uint64_t(Variant(1e19)), 10000000000000000000ULL);
	EXPECT_EQ(int64_t(Variant("12.7")), 12);
	EXPECT_EQ(double(Variant("12.7")), 12.7);
	EXPECT_EQ(double(Variant(true)), 1.0);
	EXPECT_EQ(int8_t(Variant(int64_t(0x1FF))), -1);
	EXPECT_EQ(uint8_t(Variant(int64_t(0x1FF))), 255);
	EXPECT_EQ(int64_t(Variant(Vector2())), 0);
	EXPECT_EQ(float(Variant(int64_t(16777217))), 16777216.0f);
}

TEST(VariantConversions, NanAndOutOfRangeFloatsAreDefined) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Row {
		double value;
		int64_t as_int64;
		int32_t as_int32;
		uint64_t as_uint64;
		uint32_t as_uint32;
	};
	const Row rows[] = {
		{ nan, 0, 0, 0, 0 },
		{ inf, INT64_MAX, INT32_MAX, UINT64_MAX, 0xFFFFFFFFu },
		{ -inf, INT64_MIN, INT32_MIN, uint64_t(INT64_MIN), 0 },
		{ 1e300, INT64_MAX, INT32_MAX, UINT64_MAX, 0xFFFFFFFFu },
		{ 3e9, 3000000000LL, INT32_MAX, 3000000000ULL, 3000000000u },
		{ -3e9, -3000000000LL, INT32_MIN, uint64_t(-3000000000LL), uint32_t(-3000000000LL) },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.value);
		const Variant v(row.value);
		EXPECT_EQ(int64_t(v), row.as_int64);
		EXPECT_EQ(int32_t(v), row.as_int32);
		EXPECT_EQ(uint64_t(v), row.as_uint64);
		EXPECT_EQ(uint32_t(v), row.as_uint32);
	}
	EXPECT_EQ(Vector2i(Variant(Vector2(nan, 1e20f))), Vector2i(0, INT32_MAX));
}

TEST(VariantConversions, Vectors) {
	EXPECT_EQ(Vector2(Variant(Vector3i(1, 2, 3))), Vector2(1, 2));
	EXPECT_EQ(Vector3i(Variant(Vector4(1.9f, -1.9f, 3, 4))), Vector3i(1, -1, 3));
	EXPECT_EQ(Vector2i(Variant(Vector3i(16777217, 5, 0))), Vector2i(16777217, 5));
	EXPECT_EQ(Vector4(Variant(Vector2i(1, 2))), Vector4(1, 2, 0, 0));
	EXPECT_EQ(Vector3(Variant(7)), Vector3());
	EXPECT_EQ(Rect2(Variant(Vector2(1, 2))), Rect2());
	EXPECT_EQ(Rect2(Variant(Rect2i(1, 2, 3, 4))), Rect2(1, 2, 3, 4));
	EXPECT_EQ(Rect2i(Variant(Rect2(1.5f, -2.5f, 3, 4))), Rect2i(1, -2, 3, 4));
}

TEST(VariantConversions, Matrices) {
	const Transform3D t3(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	const Transform2D t2 = Variant(t3);
	EXPECT_EQ(t2, Transform2D(Vector2(1, 4), Vector2(2, 5), Vector2(10, 11)));
	const Transform3D back = Variant(Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6)));
	EXPECT_EQ(back.origin, Vector3(5, 6, 0));
	EXPECT_EQ(back.basis.rows[0], Vector3(1, 3, 0));
	EXPECT_EQ(back.basis.rows[1], Vector3(2, 4, 0));
	EXPECT_EQ(back.basis.rows[2], Vector3(0, 0, 1));
	const Projection p(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(7, 8, 9, 1));
	EXPECT_EQ(Transform3D(Variant(p)).origin, Vector3(7, 8, 9));
	EXPECT_EQ(Basis(Variant(t3)), t3.basis);
	EXPECT_EQ(Basis(Variant(1)), Basis());
	EXPECT_EQ(Quaternion(Variant("x")), Quaternion());
	EXPECT_EQ(Projection(Variant(1)), Projection());
	EXPECT_EQ(Projection(Variant(t3)), Projection(t3));
}

TEST(VariantConversions, NamesPathsColorsRids) {
	EXPECT_EQ(StringName(Variant("abc")), StringName("abc"));
	EXPECT_EQ(StringName(Variant(1)), StringName());
	EXPECT_EQ(NodePath(Variant("a/b")), NodePath("a/b"));
	EXPECT_EQ(Color(Variant(int64_t(0xFF0000FF))), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant(0)), Color(0, 0, 0, 0));
	EXPECT_EQ(Color(Variant("#ff000080")), Color(1, 0, 0, 128.0f / 255.0f));
	EXPECT_EQ(Color(Variant("0f0")), Color(0, 1, 0, 1));
	EXPECT_EQ(Color(Variant("red")), Color(1, 0, 0, 1)); // named-colour table
	EXPECT_EQ(Color(Variant("dark green")), Color(0, 100.0f / 255.0f, 0, 1));
	EXPECT_EQ(Color(Variant(2.5)), Color());
	EXPECT_EQ(Color(Variant(StringName("red"))), Color());
	{
		ReportCapture capture;
		EXPECT_EQ(Color(Variant("not a colour")), Color());
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Invalid color name: not a colour.");
	}
	EXPECT_EQ(RID(Variant(RID::from_uint64(5))).get_id(), 5u);
	EXPECT_FALSE(RID(Variant(5)).is_valid());
	EXPECT_EQ(Dictionary(Variant(1)).size(), 0);
}

TEST(VariantConversions, ZeroTest) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Row {
		Variant value;
		bool zero;
	};
	const Row rows[] = {
		{ Variant(), true },
		{ Variant(false), true },
		{ Variant(true), false },
		{ Variant(0), true },
		{ Variant(-0.0), true },
		{ Variant(double(nan)), false },
		{ Variant(""), true },
		{ Variant("a"), false },
		{ Variant(Vector2(nan, 0)), false },
		{ Variant(Vector2()), true },
		{ Variant(Quaternion(0, 0, 0, 1)), true },
		{ Variant(Quaternion(0, 0, 0, 0)), false },
		{ Variant(Color(0, 0, 0, 1)), true },
		{ Variant(Transform2D()), true },
		{ Variant(Transform3D(Basis(), Vector3(0, 0, 1))), false },
		{ Variant(Projection()), true },
		{ Variant(AABB()), true },
		{ Variant(StringName()), true },
		{ Variant(NodePath()), true },
		{ Variant(RID()), true },
		{ Variant(static_cast<const Object *>(nullptr)), true },
		{ Variant(Callable()), true },
		{ Variant(Callable(ObjectID(uint64_t(1)), StringName("m"))), false },
		{ Variant(Signal()), true },
		{ Variant(Dictionary()), true },
		{ Variant(Array()), true },
		{ Variant(PackedByteArray()), true },
		{ Variant(PackedByteArray({ 0 })), false },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(Variant::get_type_name(row.value.get_type()).utf8().get_data());
		EXPECT_EQ(row.value.is_zero(), row.zero);
		EXPECT_EQ(row.value.booleanize(), !row.zero);
	}
}

TEST(VariantConversions, ConvertibilityTables) {
	EXPECT_TRUE(Variant::can_convert(Variant::NIL, Variant::OBJECT));
	EXPECT_FALSE(Variant::can_convert(Variant::NIL, Variant::INT));
	EXPECT_FALSE(Variant::can_convert(Variant::OBJECT, Variant::STRING));
	EXPECT_TRUE(Variant::can_convert(Variant::ARRAY, Variant::STRING));
	EXPECT_TRUE(Variant::can_convert(Variant::STRING, Variant::INT));
	EXPECT_FALSE(Variant::can_convert_strict(Variant::STRING, Variant::INT));
	EXPECT_TRUE(Variant::can_convert_strict(Variant::STRING_NAME, Variant::STRING));
	EXPECT_FALSE(Variant::can_convert_strict(Variant::INT, Variant::STRING));
	EXPECT_FALSE(Variant::can_convert(Variant::VECTOR3, Variant::VECTOR2));
	EXPECT_TRUE(Variant::can_convert(Variant::PACKED_VECTOR4_ARRAY, Variant::ARRAY));
	EXPECT_TRUE(Variant::can_convert(Variant::ARRAY, Variant::PACKED_COLOR_ARRAY));
	EXPECT_FALSE(Variant::can_convert(Variant::INT, Variant::PLANE));
	EXPECT_TRUE(Variant::can_convert(Variant::PROJECTION, Variant::TRANSFORM3D));
	// Identity and NIL targets for every type.
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		EXPECT_TRUE(Variant::can_convert(Variant::Type(t), Variant::Type(t)));
		EXPECT_TRUE(Variant::can_convert_strict(Variant::Type(t), Variant::NIL));
		// Strict is never wider than permissive.
		for (int u = 0; u < Variant::VARIANT_MAX; u++) {
			if (Variant::can_convert_strict(Variant::Type(t), Variant::Type(u))) {
				EXPECT_TRUE(Variant::can_convert(Variant::Type(t), Variant::Type(u)));
			}
		}
	}
}

} // namespace
