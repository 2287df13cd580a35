#include "core/math/geometry_3d.h"
#include "core/math/random_pcg.h"
#include "core/math/triangle_face.h"

#include <gtest/gtest.h>

TEST(Geometry3DTest, ConvexMeshPointsOfACube) {
	const Plane planes[6] = { Plane(Vector3(1, 0, 0), 1), Plane(Vector3(-1, 0, 0), 1), Plane(Vector3(0, 1, 0), 1),
		Plane(Vector3(0, -1, 0), 1), Plane(Vector3(0, 0, 1), 1), Plane(Vector3(0, 0, -1), 1) };
	const Vector<Vector3> points = Geometry3D::compute_convex_mesh_points(planes, 6);
	ASSERT_EQ(points.size(), 8);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Math::abs(points[i].x), 1.0f);
		EXPECT_EQ(Math::abs(points[i].y), 1.0f);
		EXPECT_EQ(Math::abs(points[i].z), 1.0f);
		for (int j = 0; j < i; j++) {
			EXPECT_NE(points[i], points[j]);
		}
	}
	EXPECT_TRUE(Geometry3D::compute_convex_mesh_points(planes, 2).is_empty());
}

TEST(Geometry3DTest, ClosestPointsBetweenSegments) {
	Vector3 ps, qt;
	// Crossing in their interiors.
	Geometry3D::get_closest_points_between_segments(Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 1), Vector3(0, 1, 1), ps, qt);
	EXPECT_EQ(ps, Vector3(0, 0, 0));
	EXPECT_EQ(qt, Vector3(0, 0, 1));
	// Parallel and overlapping: p0 and its projection on q.
	Geometry3D::get_closest_points_between_segments(Vector3(1, 0, 0), Vector3(3, 0, 0), Vector3(0, 1, 0), Vector3(4, 1, 0), ps, qt);
	EXPECT_EQ(ps, Vector3(1, 0, 0));
	EXPECT_EQ(qt, Vector3(1, 1, 0));
}

TEST(TriangleFaceTest, ClosestPointRegions) {
	const TriangleFace face(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0));
	struct Case {
		Vector3 point;
		Vector3 expected;
	};
	const Case cases[] = {
		{ Vector3(0.5f, 0.5f, 3), Vector3(0.5f, 0.5f, 0) }, // Above the interior: the projection.
		{ Vector3(-1, -1, 1), Vector3(0, 0, 0) }, // Beyond corner A.
		{ Vector3(3, -1, 0), Vector3(2, 0, 0) }, // Beyond corner B.
		{ Vector3(-1, 3, 0), Vector3(0, 2, 0) }, // Beyond corner C.
		{ Vector3(1, -1, 0), Vector3(1, 0, 0) }, // Below edge AB.
		{ Vector3(2, 2, 0), Vector3(1, 1, 0) }, // Beyond edge BC.
		{ Vector3(-1, 1, 0), Vector3(0, 1, 0) }, // Left of edge AC.
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(face.get_closest_point_to(c.point).is_equal_approx(c.expected)) << c.point.x << "," << c.point.y << "," << c.point.z;
	}
}

TEST(TriangleFaceTest, RandomPointsStayInsideAndDegenerateFaceGivesItsCorner) {
	const TriangleFace face(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
	RandomPCG rng(3);
	for (int i = 0; i < 100; i++) {
		const Vector3 p = face.pick_random_point(rng);
		EXPECT_GE(p.x, 0.0f);
		EXPECT_GE(p.y, 0.0f);
		EXPECT_LE(p.x + p.y, 1.0f + 1e-6f);
		EXPECT_EQ(p.z, 0.0f);
	}
	// A degenerate face returns its corner and still draws exactly two numbers.
	const TriangleFace point(Vector3(3, 4, 5), Vector3(3, 4, 5), Vector3(3, 4, 5));
	RandomPCG a(11), b(11);
	EXPECT_TRUE(point.pick_random_point(a).is_equal_approx(Vector3(3, 4, 5)));
	b.randd();
	b.randd();
	EXPECT_EQ(a.randd(), b.randd());
}
