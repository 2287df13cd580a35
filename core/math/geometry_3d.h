#pragma once

// `Geometry3D`: static 3D geometry helpers of the core (convex volumes from
// planes, hull mesh records). All arithmetic is single precision.

#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/templates/vector.h"

/// Static 3D geometry helpers; no state.
class Geometry3D {
public:
	/// A convex polyhedron: vertices, its edges with the faces beside them, and its faces.
	struct MeshData {
		/// One polygon of the hull.
		struct Face {
			/// The face's plane, normal pointing out of the hull (zero for a degenerate face).
			Plane plane;
			/// Vertex indices around the face.
			Vector<int32_t> indices;
		};
		/// One hull edge; `vertex_a` < `vertex_b`; -1 marks a missing face.
		struct Edge {
			int32_t vertex_a = -1;
			int32_t vertex_b = -1;
			int32_t face_a = -1;
			int32_t face_b = -1;
		};

		Vector<Vector3> vertices;
		Vector<Edge> edges;
		Vector<Face> faces;
	};

	/// Every corner of the convex volume bounded by `p_planes` (normals pointing out):
	/// each triple of planes meeting in one point that lies on or below every other
	/// plane (tolerance 1e-5). A corner where more than three planes meet is listed
	/// once per triple producing it.
	static Vector<Vector3> compute_convex_mesh_points(const Plane *p_planes, int p_plane_count);

	/// Closest points between segments p0–p1 and q0–q1.
	static void get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
			const Vector3 &p_q1, Vector3 &r_ps, Vector3 &r_qt);
};
