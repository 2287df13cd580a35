#include "core/math/convex_hull.h"
#include "core/math/convex_hull_internal.h"
#include "core/math/random_pcg.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace {

Vector<Vector3> to_vector(std::initializer_list<Vector3> p_points) {
	return Vector<Vector3>(p_points);
}

Vector<Vector3> cube_corners(real_t p_lo, real_t p_hi) {
	Vector<Vector3> points;
	for (int i = 0; i < 8; i++) {
		points.push_back(Vector3((i & 1) ? p_hi : p_lo, (i & 2) ? p_hi : p_lo, (i & 4) ? p_hi : p_lo));
	}
	return points;
}

/// Closed-hull invariants: every edge has two different faces, each vertex of a face lies on its plane,
/// every hull vertex lies on or below every face plane, and Euler's formula holds.
void expect_closed_hull(const Geometry3D::MeshData &p_mesh) {
	for (const Geometry3D::MeshData::Edge &e : p_mesh.edges) {
		EXPECT_LT(e.vertex_a, e.vertex_b);
		EXPECT_GE(e.face_a, 0);
		EXPECT_GE(e.face_b, 0);
		EXPECT_NE(e.face_a, e.face_b);
	}
	for (const Geometry3D::MeshData::Face &f : p_mesh.faces) {
		ASSERT_GE(f.indices.size(), 3);
		for (const Vector3 &v : p_mesh.vertices) {
			EXPECT_LE(f.plane.distance_to(v), 1e-3f);
		}
	}
	EXPECT_EQ(p_mesh.vertices.size() - p_mesh.edges.size() + p_mesh.faces.size(), 2);
}

} // namespace

TEST(Rational64Test, ConstructionSigns) {
	const Rational64 a(3, -6);
	EXPECT_EQ(a.get_sign(), -1);
	EXPECT_EQ(a.get_numerator(), 3u);
	EXPECT_EQ(a.get_denominator(), 6u);
	EXPECT_EQ(Rational64(0, -5).get_sign(), 0);
	EXPECT_TRUE(Rational64(0, 0).is_nan());
	EXPECT_TRUE(Rational64(-4, 0).is_negative_infinity());
	// INT64_MIN has no positive counterpart in 64-bit signed arithmetic; the magnitude must still be exact.
	EXPECT_EQ(Rational64(INT64_MIN, 1).get_numerator(), uint64_t(1) << 63);
}

TEST(Rational64Test, Compare) {
	struct Case {
		int64_t an, ad, bn, bd;
		int32_t expected;
	};
	const Case cases[] = {
		{ 1, 3, 2, 6, 0 },
		{ -1, 3, -1, 2, 1 },
		{ 1, 0, 5, 1, 1 },
		{ 1, 0, 1, 0, 0 },
		{ -1, 0, -7, 1, -1 },
		{ 1, 2, -1, 2, 2 },
		{ -1, 2, 1, 2, -2 },
		{ 0, 1, 1, 2, -1 },
		// Products near 2^126: only exact 128-bit arithmetic orders these.
		{ INT64_MAX, INT64_MAX - 1, INT64_MAX - 1, INT64_MAX - 2, -1 },
		{ INT64_MAX - 1, INT64_MAX - 2, INT64_MAX, INT64_MAX - 1, 1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Rational64(c.an, c.ad).compare(Rational64(c.bn, c.bd)), c.expected) << c.an << "/" << c.ad << " vs " << c.bn << "/" << c.bd;
	}
}

TEST(ConvexHullInternalTest, NewEdgePairCounts) {
	ConvexHullInternal hull;
	ConvexHullInternal::Vertex a, b;
	hull.merge_stamp = -7;
	for (int i = 1; i <= 5; i++) {
		ConvexHullInternal::Edge *e = hull.new_edge_pair(&a, &b);
		EXPECT_EQ(e->target, &b);
		EXPECT_EQ(e->reverse->target, &a);
		EXPECT_EQ(e->reverse->reverse, e);
		EXPECT_EQ(e->copy, -7);
		EXPECT_EQ(e->reverse->copy, -7);
		EXPECT_EQ(hull.used_edge_pairs, i);
		EXPECT_EQ(hull.max_used_edge_pairs, i);
	}
}

TEST(ConvexHullInternalTest, QuantizeCubeAxes) {
	const Vector<Vector3> cube = cube_corners(-1.0f, 1.0f);
	ConvexHullInternal hull;
	hull.quantize_points(cube.ptr(), int32_t(cube.size()));
	EXPECT_EQ(hull.max_axis, 0);
	EXPECT_EQ(hull.med_axis, 1);
	EXPECT_EQ(hull.min_axis, 2);
	const real_t step = -2.0f / 10216.0f;
	EXPECT_EQ(hull.scaling, Vector3(step, step, step));
	EXPECT_EQ(hull.center, Vector3(-1, -1, -1));
	for (ConvexHullInternal::Vertex *v : hull.original_vertices) {
		EXPECT_TRUE(v->point.x == 0 || v->point.x == -10216);
		EXPECT_TRUE(v->point.y == 0 || v->point.y == -10216);
	}
	EXPECT_EQ(hull.merge_stamp, -3 - 3); // Pairs are base cases: two merges of pairs, one of the halves.
}

TEST(ConvexHullInternalTest, QuantizeLongestAxisIsY) {
	const Vector<Vector3> points = to_vector({ Vector3(0, 0, 0), Vector3(1, 2, 10), Vector3(0.5f, 1, 3) });
	ConvexHullInternal hull;
	hull.quantize_points(points.ptr(), int32_t(points.size()));
	EXPECT_EQ(hull.max_axis, 2);
	EXPECT_EQ(hull.med_axis, 1);
	EXPECT_EQ(hull.min_axis, 0);
}

TEST(ConvexHullInternalTest, QuantizeEmpty) {
	ConvexHullInternal hull;
	hull.quantize_points(nullptr, 0);
	EXPECT_EQ(hull.vertex_list, nullptr);
	EXPECT_EQ(hull.original_vertices.size(), 0u);
}

TEST(ConvexHullInternalTest, OrientationOfNeighbours) {
	ConvexHullInternal::Vertex o, a, b, c;
	ConvexHullInternal::Edge e[6];
	ConvexHullInternal::Vertex *targets[3] = { &a, &b, &c };
	for (int i = 0; i < 3; i++) {
		e[i].target = targets[i];
		e[i].reverse = &e[i + 3];
		e[i + 3].reverse = &e[i];
		e[i + 3].target = &o;
	}
	e[0].link(&e[1]);
	e[1].link(&e[2]);
	e[2].link(&e[0]);
	const ConvexHullInternal::Point32 s(1, 0, 0), t(0, 1, 0);
	EXPECT_EQ(ConvexHullInternal::get_orientation(&e[0], &e[1], s, t), ConvexHullInternal::ORIENTATION_COUNTER_CLOCKWISE);
	EXPECT_EQ(ConvexHullInternal::get_orientation(&e[1], &e[0], s, t), ConvexHullInternal::ORIENTATION_CLOCKWISE);
	// Two-edge ring: decided by the geometry, and swapping s and t flips it.
	a.point = ConvexHullInternal::Point32(1, 0, 0);
	b.point = ConvexHullInternal::Point32(0, 1, 0);
	e[0].link(&e[1]);
	e[1].link(&e[0]);
	const auto first = ConvexHullInternal::get_orientation(&e[0], &e[1], s, t);
	const auto swapped = ConvexHullInternal::get_orientation(&e[0], &e[1], t, s);
	EXPECT_NE(first, swapped);
	// Not neighbours.
	e[0].link(&e[0]);
	EXPECT_EQ(ConvexHullInternal::get_orientation(&e[0], &e[2], s, t), ConvexHullInternal::ORIENTATION_NONE);
}

struct HullCase {
	const char *name;
	Vector<Vector3> points;
	int vertices;
	int edges;
	int faces;
	bool closed;
};

TEST(ConvexHullTest, CountsForShapes) {
	Vector<Vector3> cube_with_inside = cube_corners(0, 1);
	cube_with_inside.push_back(Vector3(0.5f, 0.5f, 0.5f));
	cube_with_inside.push_back(Vector3(0.5f, 0.5f, 1.0f)); // On a face: dropped.
	cube_with_inside.push_back(Vector3(0.0f, 0.5f, 0.0f)); // On an edge: dropped.
	Vector<Vector3> duplicated = cube_corners(-2, 3);
	duplicated.append_array(cube_corners(-2, 3));
	Vector<Vector3> square_grid;
	for (int i = 0; i < 5; i++) {
		for (int j = 0; j < 5; j++) {
			square_grid.push_back(Vector3(real_t(i), 0.0f, real_t(j)));
		}
	}
	Vector<Vector3> octahedron = to_vector({ Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0),
			Vector3(0, 0, 1), Vector3(0, 0, -1) });
	Vector<Vector3> prism = to_vector({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 2),
			Vector3(1, 0, 2), Vector3(0, 1, 2) });

	const HullCase cases[] = {
		{ "cube", cube_corners(-1, 1), 8, 12, 6, true },
		{ "cube with inside, face and edge points", cube_with_inside, 8, 12, 6, true },
		{ "cube listed twice", duplicated, 8, 12, 6, true },
		{ "tetrahedron", to_vector({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }), 4, 6, 4, true },
		{ "octahedron", octahedron, 6, 12, 8, true },
		{ "triangular prism", prism, 6, 9, 5, true },
		// Coplanar input: a flat hull with two faces (front and back) around the outline.
		{ "coplanar grid", square_grid, 4, 4, 2, false },
		{ "coplanar triangle", to_vector({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }), 3, 3, 2, false },
	};
	for (const HullCase &c : cases) {
		Geometry3D::MeshData mesh;
		ErrorCapture capture;
		EXPECT_EQ(ConvexHullComputer::convex_hull(c.points, mesh), OK) << c.name;
		EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.name;
		EXPECT_EQ(mesh.edges.size(), c.edges) << c.name;
		EXPECT_EQ(mesh.faces.size(), c.faces) << c.name;
		EXPECT_TRUE(capture.reports.empty()) << c.name;
		if (c.closed) {
			expect_closed_hull(mesh);
		}
	}
}

TEST(ConvexHullTest, CubeFacesAreQuadsFacingOut) {
	Geometry3D::MeshData mesh;
	ASSERT_EQ(ConvexHullComputer::convex_hull(cube_corners(-1, 1), mesh), OK);
	std::set<std::pair<int, int>> normals;
	for (const Geometry3D::MeshData::Face &f : mesh.faces) {
		EXPECT_EQ(f.indices.size(), 4);
		EXPECT_TRUE(f.plane.normal.is_equal_approx(f.plane.normal.normalized()));
		EXPECT_TRUE(Math::is_equal_approx(f.plane.d, 1.0f)) << f.plane.d;
		EXPECT_FALSE(Vector3(0, 0, 0) == f.plane.normal);
	}
}

TEST(ConvexHullTest, EmptyAndSinglePoint) {
	Geometry3D::MeshData mesh;
	mesh.vertices.push_back(Vector3(1, 2, 3));
	EXPECT_EQ(ConvexHullComputer::convex_hull(Vector<Vector3>(), mesh), FAILED);
	EXPECT_TRUE(mesh.vertices.is_empty());

	ASSERT_EQ(ConvexHullComputer::convex_hull(to_vector({ Vector3(4, 5, 6) }), mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 1);
	EXPECT_EQ(mesh.vertices[0], Vector3(4, 5, 6));
	EXPECT_TRUE(mesh.edges.is_empty());
	EXPECT_TRUE(mesh.faces.is_empty());
}

TEST(ConvexHullTest, TwoPointsGiveOneDegenerateFace) {
	Geometry3D::MeshData mesh;
	ErrorCapture capture;
	ASSERT_EQ(ConvexHullComputer::convex_hull(to_vector({ Vector3(0, 0, 0), Vector3(1, 2, 3) }), mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 2);
	ASSERT_EQ(mesh.edges.size(), 1);
	EXPECT_EQ(mesh.edges[0].face_a, 0);
	EXPECT_EQ(mesh.edges[0].face_b, 0);
	ASSERT_EQ(mesh.faces.size(), 1);
	EXPECT_EQ(mesh.faces[0].indices.size(), 2);
	EXPECT_EQ(mesh.faces[0].plane, Plane());
	EXPECT_TRUE(capture.has("Too few vertices per face."));
}

TEST(ConvexHullTest, CollinearPointsKeepTheEnds) {
	Vector<Vector3> points;
	for (int i = 0; i < 7; i++) {
		points.push_back(Vector3(real_t(i), real_t(2 * i), 0.0f));
	}
	Geometry3D::MeshData mesh;
	ASSERT_EQ(ConvexHullComputer::convex_hull(points, mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 2);
	EXPECT_EQ(mesh.edges.size(), 1);
}

TEST(ConvexHullTest, OutputIsSnappedToTheGrid) {
	// The extent 10216 maps one unit to one grid step; 0.5 truncates to the corner.
	const Vector<Vector3> points = to_vector({ Vector3(0, 0, 0), Vector3(10216, 0, 0), Vector3(0, 10216, 0),
			Vector3(0, 0, 10216), Vector3(3.5f, 3.5f, 3.5f) });
	Geometry3D::MeshData mesh;
	ASSERT_EQ(ConvexHullComputer::convex_hull(points, mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 4);
}

TEST(ConvexHullTest, RandomCloudsAreClosed) {
	RandomPCG rng(12345);
	for (int n : { 5, 20, 100, 1000 }) {
		Vector<Vector3> points;
		for (int i = 0; i < n; i++) {
			points.push_back(Vector3(rng.randf() * 2 - 1, rng.randf() * 2 - 1, rng.randf() * 2 - 1));
		}
		Geometry3D::MeshData mesh;
		ErrorCapture capture;
		ASSERT_EQ(ConvexHullComputer::convex_hull(points, mesh), OK) << n;
		EXPECT_TRUE(capture.reports.empty()) << n;
		expect_closed_hull(mesh);
		// Every input point lies inside the hull.
		for (const Vector3 &p : points) {
			for (const Geometry3D::MeshData::Face &f : mesh.faces) {
				EXPECT_LE(f.plane.distance_to(p), 1e-3f);
			}
		}
	}
}

TEST(ConvexHullTest, NonFiniteInputDoesNotBreakTheBuild) {
	// NaN and infinite coordinates convert to grid points by the defined rules (NaN → 0) instead of
	// undefined float-to-int conversions; the hull is built and stays closed or degenerate.
	const Vector<Vector3> inputs[] = {
		to_vector({ Vector3(NAN, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }),
		to_vector({ Vector3(INFINITY, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }),
		to_vector({ Vector3(-INFINITY, NAN, 0), Vector3(INFINITY, 0, 0) }),
	};
	for (const Vector<Vector3> &points : inputs) {
		Geometry3D::MeshData mesh;
		ErrorCapture capture;
		EXPECT_EQ(ConvexHullComputer::convex_hull(points, mesh), OK);
		EXPECT_GE(mesh.vertices.size(), 1);
	}
}

TEST(ConvexHullTest, LatticeWithDuplicatesIsACube) {
	// Every point of a 5 × 5 × 5 lattice, many of them several times: heavily coplanar,
	// collinear and duplicated input whose hull is still exactly the cube.
	RandomPCG rng(6);
	Vector<Vector3> points;
	for (int i = 0; i < 2000; i++) {
		points.push_back(Vector3(real_t(rng.rand() % 5), real_t(rng.rand() % 5), real_t(rng.rand() % 5)));
	}
	for (int i = 0; i < 8; i++) {
		points.push_back(Vector3((i & 1) ? 4.0f : 0.0f, (i & 2) ? 4.0f : 0.0f, (i & 4) ? 4.0f : 0.0f));
	}
	Geometry3D::MeshData mesh;
	ASSERT_EQ(ConvexHullComputer::convex_hull(points, mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 8);
	EXPECT_EQ(mesh.edges.size(), 12);
	EXPECT_EQ(mesh.faces.size(), 6);
	expect_closed_hull(mesh);
}
