#include "core/math/geometry_2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Vector<Vector2> square(real_t p_x, real_t p_y, real_t p_size) {
	return { Vector2(p_x, p_y), Vector2(p_x + p_size, p_y), Vector2(p_x + p_size, p_y + p_size), Vector2(p_x, p_y + p_size) };
}

real_t total_area(const Vector<Vector<Vector2>> &p_paths) {
	real_t area = 0;
	for (const Vector<Vector2> &path : p_paths) {
		area += Geometry2D::polygon_signed_area(path);
	}
	return area;
}

} // namespace

TEST(PolygonClippingTest, BooleansOnSquares) {
	const Vector<Vector2> a = square(0, 0, 2);
	const Vector<Vector2> b = square(1, 1, 2);
	struct Case {
		Geometry2D::PolyBooleanOperation op;
		int paths;
		real_t area;
	};
	const Case cases[] = {
		{ Geometry2D::OPERATION_UNION, 1, 7 },
		{ Geometry2D::OPERATION_DIFFERENCE, 1, 3 },
		{ Geometry2D::OPERATION_INTERSECTION, 1, 1 },
		{ Geometry2D::OPERATION_XOR, 2, 6 },
		{ Geometry2D::PolyBooleanOperation(42), 1, 7 }, // Unknown: union.
	};
	for (const Case &c : cases) {
		const Vector<Vector<Vector2>> result = Geometry2D::polygon_boolean_operation(c.op, a, b, false);
		EXPECT_EQ(result.size(), c.paths) << int(c.op);
		EXPECT_FLOAT_EQ(Math::abs(total_area(result)), c.area) << int(c.op);
	}
	// Disjoint squares stay two paths.
	EXPECT_EQ(Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_UNION, a, square(5, 5, 1), false).size(), 2);
	const Vector<Vector<Vector2>> inter = Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_INTERSECTION, a, b, false);
	ASSERT_EQ(inter.size(), 1);
	EXPECT_EQ(inter[0].size(), 4);
}

TEST(PolygonClippingTest, CollinearVerticesAreDropped) {
	const Vector<Vector2> a = { Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) };
	const Vector<Vector<Vector2>> result = Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_UNION, a, square(5, 5, 1), false);
	ASSERT_EQ(result.size(), 2);
	for (const Vector<Vector2> &path : result) {
		EXPECT_EQ(path.size(), 4);
	}
}

TEST(PolygonClippingTest, OpenPolylineClipping) {
	const Vector<Vector2> line = { Vector2(-1, 1), Vector2(3, 1) };
	const Vector<Vector<Vector2>> outside = Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_DIFFERENCE, line, square(0, 0, 2), true);
	ASSERT_EQ(outside.size(), 2);
	for (const Vector<Vector2> &piece : outside) {
		EXPECT_EQ(piece.size(), 2);
		EXPECT_FLOAT_EQ(piece[0].distance_to(piece[1]), 1.0f);
	}
	const Vector<Vector<Vector2>> inside = Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_INTERSECTION, line, square(0, 0, 2), true);
	ASSERT_EQ(inside.size(), 1);
	EXPECT_FLOAT_EQ(inside[0][0].distance_to(inside[0][1]), 2.0f);
}

TEST(PolygonClippingTest, ResultsAreOnTheBinaryGrid) {
	const Vector<Vector2> a = square(0.1f, 0.3f, 1.7f);
	const Vector<Vector<Vector2>> result = Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_INTERSECTION, a, square(0.77f, 0.2f, 3), false);
	ASSERT_EQ(result.size(), 1);
	for (const Vector2 &p : result[0]) {
		for (real_t v : { p.x, p.y }) {
			const double scaled = double(v) * 131072.0;
			EXPECT_NEAR(scaled, std::round(scaled), 1e-3 * std::fabs(scaled) + 1e-9);
		}
	}
}

TEST(PolygonClippingTest, OffsetSquare) {
	const Vector<Vector2> a = square(0, 0, 2);
	const Vector<Vector<Vector2>> grown = Geometry2D::offset_polygon_path(a, Geometry2D::JOIN_MITER, Geometry2D::END_POLYGON, 1);
	ASSERT_EQ(grown.size(), 1);
	EXPECT_FLOAT_EQ(Math::abs(total_area(grown)), 16.0f);
	const Vector<Vector<Vector2>> shrunk = Geometry2D::offset_polygon_path(a, Geometry2D::JOIN_SQUARE, Geometry2D::END_POLYGON, -0.5f);
	ASSERT_EQ(shrunk.size(), 1);
	EXPECT_FLOAT_EQ(Math::abs(total_area(shrunk)), 1.0f);
	const Vector<Vector<Vector2>> vanished = Geometry2D::offset_polygon_path(a, Geometry2D::JOIN_SQUARE, Geometry2D::END_POLYGON, -2);
	EXPECT_TRUE(vanished.is_empty());
	// An open polyline with butt ends becomes a 4 × 2 rectangle.
	const Vector<Vector<Vector2>> band = Geometry2D::offset_polygon_path({ Vector2(0, 0), Vector2(4, 0) }, Geometry2D::JOIN_SQUARE,
			Geometry2D::END_BUTT, 1);
	ASSERT_EQ(band.size(), 1);
	EXPECT_FLOAT_EQ(Math::abs(total_area(band)), 8.0f);
	// Non-finite input gives nothing rather than undefined conversions.
	EXPECT_TRUE(Geometry2D::polygon_boolean_operation(Geometry2D::OPERATION_UNION, { Vector2(NAN, 0), Vector2(1, 0), Vector2(0, 1) }, a, false).is_empty());
}
