#include "core/math/triangle_mesh.h"
#include "core/math/random_pcg.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

namespace {

/// Two triangles forming the square z = p_z, x and y in [0, 2].
Vector<Vector3> square_at(real_t p_z) {
	return { Vector3(0, 0, p_z), Vector3(2, 0, p_z), Vector3(2, 2, p_z), Vector3(0, 0, p_z), Vector3(2, 2, p_z), Vector3(0, 2, p_z) };
}

} // namespace

TEST(TriangleMeshTest, BuildFailures) {
	TriangleMesh mesh;
	EXPECT_TRUE(mesh.get_faces().is_empty());
	ErrorCapture capture;
	EXPECT_FALSE(mesh.create_from_faces(Vector<Vector3>()));
	EXPECT_FALSE(mesh.create_from_faces({ Vector3(), Vector3(), Vector3(), Vector3() }));
	EXPECT_TRUE(capture.has("Condition \"!fc || ((fc % 3) != 0)\" is true."));
	mesh.create(square_at(0), { 1, 2 });
	EXPECT_FALSE(mesh.is_valid());
	EXPECT_TRUE(capture.has("Condition \"p_surface_indices.size() && p_surface_indices.size() != p_faces.size()\" is true."));
	Vector3 p, n;
	EXPECT_FALSE(mesh.intersect_ray(Vector3(1, 1, 5), Vector3(0, 0, -1), p, n));
}

TEST(TriangleMeshTest, SingleTriangleIsItsOwnRoot) {
	TriangleMesh mesh;
	ASSERT_TRUE(mesh.create_from_faces({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }));
	EXPECT_EQ(mesh.get_bvh().size(), 1);
	EXPECT_EQ(mesh.get_max_depth(), 1);
	EXPECT_EQ(mesh.get_triangles()[0].normal, Vector3(0, 0, -1)); // (A − C) × (A − B).
}

TEST(TriangleMeshTest, WeldingAndSnapping) {
	TriangleMesh mesh;
	Vector<Vector3> faces = square_at(0);
	faces.set(3, Vector3(0.00002f, -0.00001f, 0)); // Within the snap step of (0, 0, 0).
	ASSERT_TRUE(mesh.create_from_faces(faces));
	EXPECT_EQ(mesh.get_vertices().size(), 4);
	const Vector<Vector3> out = mesh.get_faces();
	ASSERT_EQ(out.size(), 6);
	EXPECT_EQ(out[3], Vector3(0, 0, 0)); // Snapped, not the input position.
	EXPECT_EQ(out[0], out[3]);
	// Tree layout: leaves first, root last and covering everything.
	ASSERT_EQ(mesh.get_bvh().size(), 3);
	const TriangleMesh::BVH &root = mesh.get_bvh()[2];
	EXPECT_EQ(root.face_index, -1);
	EXPECT_EQ(root.aabb, AABB(Vector3(0, 0, 0), Vector3(2, 2, 0)));
	EXPECT_EQ(mesh.get_max_depth(), 2);
}

TEST(TriangleMeshTest, SegmentAndRayGolden) {
	Vector<Vector3> faces = square_at(0);
	faces.append_array(square_at(1));
	TriangleMesh mesh;
	ASSERT_TRUE(mesh.create_from_faces(faces));
	Vector3 p, n;
	int32_t face = -1;

	// From above: the upper square (faces 2 and 3) is nearer; the normal faces back up.
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.5f, 1.5f, 3), Vector3(0.5f, 1.5f, -3), p, n, &face));
	EXPECT_EQ(p, Vector3(0.5f, 1.5f, 1));
	EXPECT_EQ(n, Vector3(0, 0, 1));
	EXPECT_EQ(face, 3);
	// From below: the lower one, normal facing down.
	ASSERT_TRUE(mesh.intersect_ray(Vector3(1.5f, 0.5f, -3), Vector3(0, 0, 1), p, n, &face));
	EXPECT_EQ(p, Vector3(1.5f, 0.5f, 0));
	EXPECT_EQ(n, Vector3(0, 0, -1));
	EXPECT_EQ(face, 0);

	// A segment ending exactly on a triangle hits; one starting on it does not (it goes on to the other square).
	EXPECT_TRUE(mesh.intersect_segment(Vector3(0.5f, 1.5f, 2), Vector3(0.5f, 1.5f, 1), p, n, &face));
	EXPECT_EQ(p.z, 1.0f);
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0.5f, 1.5f, 1), Vector3(0.5f, 1.5f, 0.5f), p, n));
	// In the plane of the triangles: no hit.
	EXPECT_FALSE(mesh.intersect_segment(Vector3(-1, 1, 0), Vector3(3, 1, 0), p, n));
	// A ray with a zero direction component outside that slab misses.
	EXPECT_FALSE(mesh.intersect_ray(Vector3(5, 1, 3), Vector3(0, 0, -1), p, n));
	// Pointing away.
	EXPECT_FALSE(mesh.intersect_ray(Vector3(1, 1, 3), Vector3(0, 0, 1), p, n));
	// Outputs untouched on a miss.
	p = Vector3(9, 9, 9);
	EXPECT_FALSE(mesh.intersect_segment(Vector3(1, 1, 3), Vector3(1, 1, 2), p, n));
	EXPECT_EQ(p, Vector3(9, 9, 9));
}

TEST(TriangleMeshTest, RandomSoupMatchesBruteForce) {
	RandomPCG rng(99);
	Vector<Vector3> faces;
	for (int i = 0; i < 200; i++) {
		const Vector3 c(rng.randf() * 20, rng.randf() * 20, rng.randf() * 20);
		faces.push_back(c);
		faces.push_back(c + Vector3(rng.randf(), rng.randf(), rng.randf()));
		faces.push_back(c + Vector3(rng.randf(), rng.randf(), rng.randf()));
	}
	TriangleMesh mesh;
	ASSERT_TRUE(mesh.create_from_faces(faces));
	// Every single-triangle mesh answers for its own triangle; the full mesh must give the nearest of them.
	for (int q = 0; q < 200; q++) {
		const Vector3 from(rng.randf() * 20, rng.randf() * 20, -5);
		const Vector3 to(rng.randf() * 20, rng.randf() * 20, 25);
		Vector3 p, n;
		int32_t face = -1;
		const bool hit = mesh.intersect_segment(from, to, p, n, &face);
		bool any = false;
		real_t best = 1e20f;
		for (int i = 0; i < 200; i++) {
			TriangleMesh one;
			Vector<Vector3> tri = { faces[i * 3], faces[i * 3 + 1], faces[i * 3 + 2] };
			if (!one.create_from_faces(tri)) {
				continue;
			}
			Vector3 op, on;
			if (one.intersect_segment(from, to, op, on)) {
				any = true;
				best = std::min(best, (to - from).normalized().dot(op));
			}
		}
		ASSERT_EQ(hit, any) << q;
		if (hit) {
			EXPECT_FLOAT_EQ((to - from).normalized().dot(p), best);
		}
	}
}

TEST(TriangleMeshTest, RebuildWithFewerFaces) {
	TriangleMesh mesh;
	Vector<Vector3> faces = square_at(0);
	faces.append_array(square_at(3));
	ASSERT_TRUE(mesh.create_from_faces(faces));
	ASSERT_TRUE(mesh.create_from_faces({ Vector3(5, 5, 5), Vector3(6, 5, 5), Vector3(5, 6, 5) }));
	EXPECT_EQ(mesh.get_bvh().size(), 1);
	EXPECT_EQ(mesh.get_bvh()[0].aabb, AABB(Vector3(5, 5, 5), Vector3(1, 1, 0)));
	EXPECT_EQ(mesh.get_vertices().size(), 3);
}
