#pragma once

// Exact 3D convex hull.
//
// The points are snapped to an integer grid of at most 10216 steps per axis;
// every decision afterwards (orientation, coplanarity, angle order) is made in
// exact 32/64/128-bit integer arithmetic, so the topology is always
// consistent and degenerate input (coplanar, collinear, duplicate points)
// needs no tolerance. Construction is divide and conquer over the sorted
// points (merging neighbouring hulls by wrapping a band of faces around
// them): O(n log n) expected.

#include "core/error/error_list.h"
#include "core/math/geometry_3d.h"
#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

/// Computes convex hulls; one object may compute several hulls one after the other.
class ConvexHullComputer {
public:
	/// One half-edge of the computed hull. Offsets are relative to this edge's
	/// position in `edges`, so the records can be copied as a block.
	class Edge {
		friend class ConvexHullComputer;
		int32_t next = 0; ///< Offset to the next half-edge around the same source vertex.
		int32_t reverse = 0; ///< Offset to the opposite half-edge (+1 or -1).
		int32_t target_vertex = 0; ///< Index of the vertex this half-edge points to.

	public:
		int32_t get_source_vertex() const { return (this + reverse)->target_vertex; }
		int32_t get_target_vertex() const { return target_vertex; }
		/// The next half-edge leaving the same vertex.
		const Edge *get_next_edge_of_vertex() const { return this + next; }
		/// The next half-edge around the same face.
		const Edge *get_next_edge_of_face() const { return (this + reverse)->get_next_edge_of_vertex(); }
		const Edge *get_reverse_edge() const { return this + reverse; }
	};

	/// Hull vertex positions: the input points snapped to the grid and mapped back.
	LocalVector<Vector3> vertices;
	/// Half-edges, in reverse pairs.
	LocalVector<Edge> edges;
	/// One starting half-edge per face.
	LocalVector<int32_t> faces;

	/// Computes the hull of `p_count` points into `vertices`, `edges` and `faces`.
	void compute(const Vector3 *p_coords, int32_t p_count);

	/// Hull of `p_points` as mesh data (vertices, edges with their two faces, faces with planes).
	/// `FAILED` for an empty point list or a hull whose half-edge structure turned out inconsistent.
	static Error convex_hull(const Vector<Vector3> &p_points, Geometry3D::MeshData &r_mesh);
};
