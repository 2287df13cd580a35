#pragma once

// `TriangleMesh`: a triangle soup with welded vertices and a static
// bounding-volume tree over its triangles, built once from a face list and
// then queried for the nearest hit of a segment or a ray.
//
// Queries only read the mesh and keep their stack on the call stack, so any
// number of threads may query one mesh at once; a build must not run
// concurrently with queries.
//
// Meshes and 3D sprites share one through a reference; scripts build and
// query one through four bound methods (triangle_mesh_bind.cpp).

#include "core/math/aabb.h"
#include "core/math/vector3.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

/// Triangle soup with a bounding-volume tree for segment and ray queries.
class TriangleMesh : public RefCounted {
	ORMCLASS(TriangleMesh, RefCounted);

protected:
	static void _bind_methods();

	/// Script form of `intersect_segment`: "position", "normal" and
	/// "face_index" of the nearest hit, or an empty dictionary.
	Dictionary _intersect_segment_bind(const Vector3 &p_begin, const Vector3 &p_end) const;
	/// Script form of `intersect_ray`, the same keys.
	Dictionary _intersect_ray_bind(const Vector3 &p_begin, const Vector3 &p_dir) const;

public:
	/// One face: plane normal (zero when degenerate), corner indices into the vertex list, surface index.
	struct Triangle {
		Vector3 normal;
		int32_t indices[3] = { 0, 0, 0 };
		int32_t surface_index = 0;
	};

	/// A tree node: leaves (face index ≥ 0) first, inner nodes after their children, the root last.
	struct BVH {
		AABB aabb;
		Vector3 center;
		int32_t left = -1;
		int32_t right = -1;
		int32_t face_index = -1;
	};

	/// Builds from 3 × T face positions; `p_surface_indices` is empty or holds one value per position.
	/// On failure the mesh is left invalid.
	void create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices = Vector<int32_t>());
	/// `create` without surface indices; returns whether the mesh is valid.
	bool create_from_faces(const Vector<Vector3> &p_faces);

	/// Nearest hit of the segment `p_begin`–`p_end`; outputs are written only on a hit.
	/// The normal faces back towards `p_begin`.
	bool intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_face_index = nullptr) const;
	/// Nearest hit of the ray from `p_begin` along `p_dir`; outputs are written only on a hit.
	bool intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_face_index = nullptr) const;

	/// The faces as 3 × T positions (welded, snapped); empty while invalid.
	Vector<Vector3> get_faces() const;

	bool is_valid() const { return valid; }
	const Vector<Triangle> &get_triangles() const { return triangles; }
	const Vector<Vector3> &get_vertices() const { return vertices; }
	const Vector<BVH> &get_bvh() const { return bvh; }
	int32_t get_max_depth() const { return max_depth; }

private:
	Vector<Triangle> triangles;
	Vector<Vector3> vertices;
	Vector<BVH> bvh;
	int32_t max_depth = 0;
	bool valid = false;

	template <bool IsRay>
	bool _intersect(const Vector3 &p_begin, const Vector3 &p_end, const Vector3 &p_dir, real_t p_best, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_face_index) const;
};
