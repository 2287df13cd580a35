// Display texts of the math value types.

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string text(const String &p_text) {
	return p_text.utf8().get_data();
}

TEST(MathText, Goldens) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Row {
		String actual;
		const char *expected;
	};
	const Row rows[] = {
		{ Vector2(1, 2.5), "(1.0, 2.5)" },
		{ Vector2(nan, -inf), "(nan, -inf)" },
		{ Vector2(0.1f, 123.456f), "(0.1, 123.456)" },
		{ Vector2i(-3, 4), "(-3, 4)" },
		{ Vector3(0, 0, 0), "(0.0, 0.0, 0.0)" },
		{ Vector3i(1, -2, 3), "(1, -2, 3)" },
		{ Vector4(1, -2, 0.5f, 4), "(1.0, -2.0, 0.5, 4.0)" },
		{ Vector4i(1, 2, 3, -4), "(1, 2, 3, -4)" },
		{ Rect2(1, 2, 3, 4), "[P: (1.0, 2.0), S: (3.0, 4.0)]" },
		{ Rect2i(1, 2, 3, 4), "[P: (1, 2), S: (3, 4)]" },
		{ Transform2D(), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]" },
		{ Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0)]" },
		{ Transform3D(Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)), Vector3(10, 11, 12)),
				"[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0), O: (10.0, 11.0, 12.0)]" },
		{ Quaternion(0, 0, 0, 1), "(0, 0, 0, 1)" },
		{ Quaternion(0.5f, 0, 0, 1), "(0.5, 0, 0, 1)" },
		{ AABB(Vector3(0, 0, 0), Vector3(1, 2, 3)), "[P: (0.0, 0.0, 0.0), S: (1.0, 2.0, 3.0)]" },
		{ Plane(Vector3(0, 1, 0), 5), "[N: (0.0, 1.0, 0.0), D: 5]" },
		{ Plane(Vector3(1, 0, 0), -0.25f), "[N: (1.0, 0.0, 0.0), D: -0.25]" },
		{ Projection(), "[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]" },
		{ Color(1, 0.5f, 0, 1), "(1.0, 0.5, 0.0, 1.0)" },
		{ Color(0.123456f, 0.2f, 0.99999f, 0.25f), "(0.1235, 0.2, 1.0, 0.25)" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(text(row.actual), row.expected);
	}
}

} // namespace
