#include "core/math/geometry_2d.h"
#include "core/math/triangulate.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

namespace {

struct TriangulateCase {
	const char *name;
	Vector<Vector2> contour;
	bool ok;
	Vector<int32_t> indices;
};

} // namespace

TEST(TriangulateTest, GoldenCases) {
	const TriangulateCase cases[] = {
		{ "ccw triangle", { Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }, true, { 2, 0, 1 } },
		{ "cw triangle", { Vector2(0, 0), Vector2(0, 1), Vector2(1, 0) }, true, { 0, 2, 1 } },
		{ "ccw square", { Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) }, true, { 3, 0, 1, 1, 2, 3 } },
		{ "two points", { Vector2(0, 0), Vector2(1, 0) }, false, {} },
		{ "collinear", { Vector2(0, 0), Vector2(1, 0), Vector2(2, 0) }, true, { 0, 2, 1 } },
		{ "self-crossing", { Vector2(0, 0), Vector2(1, 1), Vector2(1, 0), Vector2(0, 1) }, false, { 3, 2, 1 } },
	};
	for (const TriangulateCase &c : cases) {
		Vector<int32_t> result;
		EXPECT_EQ(Triangulate::triangulate(c.contour, result), c.ok) << c.name;
		EXPECT_EQ(result, c.indices) << c.name;
	}
}

TEST(TriangulateTest, ConcavePolygonCoversItsArea) {
	// An L shape and a comb with reflex corners: n - 2 triangles whose areas add up to the polygon's.
	const Vector<Vector2> shapes[] = {
		{ Vector2(0, 0), Vector2(2, 0), Vector2(2, 1), Vector2(1, 1), Vector2(1, 2), Vector2(0, 2) },
		{ Vector2(0, 0), Vector2(5, 0), Vector2(5, 3), Vector2(4, 3), Vector2(4, 1), Vector2(3, 1), Vector2(3, 3),
				Vector2(2, 3), Vector2(2, 1), Vector2(1, 1), Vector2(1, 3), Vector2(0, 3) },
	};
	for (const Vector<Vector2> &shape : shapes) {
		Vector<int32_t> result;
		ASSERT_TRUE(Triangulate::triangulate(shape, result));
		ASSERT_EQ(result.size(), (shape.size() - 2) * 3);
		real_t area = 0;
		for (int64_t i = 0; i < result.size(); i += 3) {
			const Vector<Vector2> tri = { shape[result[i]], shape[result[i + 1]], shape[result[i + 2]] };
			const real_t a = Triangulate::get_area(tri);
			EXPECT_GT(a, 0.0f); // Counter-clockwise.
			area += a;
		}
		EXPECT_FLOAT_EQ(area, Triangulate::get_area(shape));
	}
}

TEST(Geometry2DTest, SignedArea) {
	const Vector<Vector2> square = { Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) };
	EXPECT_EQ(Geometry2D::polygon_signed_area(square), 1.0f);
	const Vector<Vector2> reversed = { Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0) };
	EXPECT_EQ(Geometry2D::polygon_signed_area(reversed), -1.0f);
	EXPECT_EQ(Geometry2D::polygon_signed_area(Vector<Vector2>()), 0.0f);
}

TEST(Geometry2DTest, SegmentIntersectsSegment) {
	Vector2 p;
	EXPECT_TRUE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0), &p));
	EXPECT_EQ(p, Vector2(1, 1));
	// Touching at an end of segment a.
	EXPECT_TRUE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(1, 0), Vector2(1, -1), Vector2(1, 1), &p));
	EXPECT_EQ(p, Vector2(1, 0));
	// Zero-length a, collinear b, parallel b, and apart.
	EXPECT_FALSE(Geometry2D::segment_intersects_segment(Vector2(1, 1), Vector2(1, 1), Vector2(0, 0), Vector2(2, 2)));
	EXPECT_FALSE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(2, 0), Vector2(1, 0), Vector2(3, 0)));
	EXPECT_FALSE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(2, 0), Vector2(0, 1), Vector2(2, 1)));
	EXPECT_FALSE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(1, 0), Vector2(2, -1), Vector2(2, 1)));
}

TEST(Geometry2DTest, ConvexHullMonotoneChain) {
	const Vector<Vector2> points = { Vector2(1, 1), Vector2(0, 0), Vector2(2, 0), Vector2(1, 0), Vector2(2, 2), Vector2(0, 2),
		Vector2(0, 0) };
	const Vector<Vector2> expected = { Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2), Vector2(0, 0) };
	EXPECT_EQ(Geometry2D::convex_hull(points), expected);
	EXPECT_TRUE(Geometry2D::convex_hull(Vector<Vector2>()).is_empty());
	EXPECT_EQ(Geometry2D::convex_hull({ Vector2(3, 4) }), Vector<Vector2>({ Vector2(3, 4) }));
}

TEST(Geometry2DTest, PointInPolygon) {
	const Vector<Vector2> square = { Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) };
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(1, 1), square));
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(3, 1), square));
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(2, 1), square)); // On the outline.
}

TEST(Geometry2DTest, DelaunayGolden) {
	struct Case {
		const char *name;
		Vector<Vector2> points;
		Vector<int32_t> expected;
	};
	const Case cases[] = {
		{ "two points", { Vector2(0, 0), Vector2(1, 0) }, {} },
		{ "collinear", { Vector2(0, 0), Vector2(1, 0), Vector2(2, 0) }, {} },
		{ "triangle", { Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }, { 0, 1, 2 } },
		{ "square", { Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) }, { 0, 1, 2, 0, 2, 3 } },
		{ "square with centre", { Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1), Vector2(0, 0) },
				{ 2, 3, 4, 0, 3, 4, 0, 1, 4, 1, 2, 4 } },
		{ "repeated point", { Vector2(0, 0), Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }, { 0, 2, 3 } },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Geometry2D::delaunay_triangulate(c.points), c.expected) << c.name;
	}
}
