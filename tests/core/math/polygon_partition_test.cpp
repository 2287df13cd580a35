#include "core/math/geometry_2d.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

namespace {

real_t area_of(const Vector<Vector<Vector2>> &p_pieces) {
	real_t area = 0;
	for (const Vector<Vector2> &piece : p_pieces) {
		const real_t a = Geometry2D::polygon_signed_area(piece);
		EXPECT_GE(a, 0.0f);
		area += a;
		// Convex and counter-clockwise: no right turn anywhere.
		const int64_t n = piece.size();
		for (int64_t i = 0; i < n; i++) {
			const Vector2 &p = piece[(i + n - 1) % n];
			const Vector2 &c = piece[i];
			const Vector2 &q = piece[(i + 1) % n];
			EXPECT_GE((c - p).cross(q - c), -1e-5f);
		}
	}
	return area;
}

} // namespace

TEST(PolygonPartitionTest, ConvexPolygonComesBackWhole) {
	const Vector<Vector2> ccw = { Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) };
	Vector<Vector<Vector2>> result = Geometry2D::decompose_many_polygons_in_convex({ ccw }, {});
	ASSERT_EQ(result.size(), 1);
	EXPECT_EQ(result[0], ccw);
	const Vector<Vector2> cw = { Vector2(0, 2), Vector2(2, 2), Vector2(2, 0), Vector2(0, 0) };
	result = Geometry2D::decompose_many_polygons_in_convex({ cw }, {});
	ASSERT_EQ(result.size(), 1);
	EXPECT_EQ(result[0], ccw);
}

TEST(PolygonPartitionTest, ConcaveAndHoled) {
	const Vector<Vector2> l_shape = { Vector2(0, 0), Vector2(2, 0), Vector2(2, 1), Vector2(1, 1), Vector2(1, 2), Vector2(0, 2) };
	Vector<Vector<Vector2>> result = Geometry2D::decompose_many_polygons_in_convex({ l_shape }, {});
	EXPECT_EQ(result.size(), 2);
	EXPECT_FLOAT_EQ(area_of(result), 3.0f);

	const Vector<Vector2> outer = { Vector2(0, 0), Vector2(4, 0), Vector2(4, 4), Vector2(0, 4) };
	const Vector<Vector2> hole = { Vector2(1, 1), Vector2(3, 1), Vector2(3, 3), Vector2(1, 3) };
	result = Geometry2D::decompose_many_polygons_in_convex({ outer }, { hole });
	EXPECT_GE(result.size(), 4);
	EXPECT_FLOAT_EQ(area_of(result), 12.0f);
}

TEST(PolygonPartitionTest, TooFewPointsFails) {
	ErrorCapture capture;
	const Vector<Vector<Vector2>> result = Geometry2D::decompose_many_polygons_in_convex({ { Vector2(0, 0), Vector2(1, 0) } }, {});
	EXPECT_TRUE(result.is_empty());
	EXPECT_TRUE(capture.has("Convex decomposing failed!"));
}
