#pragma once

// Working object of one exact convex hull computation (see convex_hull.h).
// Exposed in a header of its own so the exact-arithmetic pieces can be tested.

#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

#include <cstdint>

/// Exact rational n / d with 64-bit magnitudes and a separate sign.
/// d = 0 is an infinity of the given sign; sign 0 with d = 0 is "not a number".
class Rational64 {
	uint64_t numerator = 0;
	uint64_t denominator = 0;
	int32_t sign = 0;

public:
	Rational64(int64_t p_numerator, int64_t p_denominator);

	int32_t get_sign() const { return sign; }
	uint64_t get_numerator() const { return numerator; }
	uint64_t get_denominator() const { return denominator; }

	bool is_negative_infinity() const { return sign < 0 && denominator == 0; }
	bool is_nan() const { return sign == 0 && denominator == 0; }

	/// Negative, zero or positive as this value is below, equal to or above `p_other` (exact).
	int32_t compare(const Rational64 &p_other) const;
};

/// The builder behind `ConvexHullComputer`.
class ConvexHullInternal {
public:
	/// Integer grid point; `index` is the input position (-1 when unset).
	struct Point32 {
		int32_t x = 0;
		int32_t y = 0;
		int32_t z = 0;
		int32_t index = -1;

		Point32() = default;
		Point32(int32_t p_x, int32_t p_y, int32_t p_z) :
				x(p_x), y(p_y), z(p_z) {}
		bool operator==(const Point32 &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z; }
		bool operator!=(const Point32 &p_b) const { return !(*this == p_b); }
		Point32 operator-(const Point32 &p_b) const { return Point32(x - p_b.x, y - p_b.y, z - p_b.z); }
	};

	/// 64-bit integer vector (cross products of grid differences).
	struct Point64 {
		int64_t x = 0;
		int64_t y = 0;
		int64_t z = 0;
	};

	class Edge;

	/// Hull vertex.
	class Vertex {
	public:
		Vertex *next = nullptr; ///< Neighbour in the x-y projection chain.
		Vertex *prev = nullptr;
		Edge *edges = nullptr; ///< One outgoing half-edge, or null.
		Point32 point;
		int32_t copy = -1; ///< Output index, -1 while not assigned.
	};

	/// Directed half-edge; always created and removed together with its reverse.
	class Edge {
	public:
		Edge *next = nullptr; ///< Next outgoing half-edge around the source vertex.
		Edge *prev = nullptr;
		Edge *reverse = nullptr;
		Vertex *target = nullptr;
		void *face = nullptr;
		int32_t copy = -1; ///< Merge stamp while building; output index while extracting.

		void link(Edge *p_n) {
			next = p_n;
			p_n->prev = this;
		}
	};

	enum Orientation {
		ORIENTATION_NONE,
		ORIENTATION_CLOCKWISE,
		ORIENTATION_COUNTER_CLOCKWISE,
	};

	/// Extremes of a partial hull's x-y projection; all null for an empty hull.
	struct IntermediateHull {
		Vertex *min_xy = nullptr;
		Vertex *max_xy = nullptr;
		Vertex *min_yx = nullptr;
		Vertex *max_yx = nullptr;
	};

	Vector3 scaling;
	Vector3 center;
	int32_t max_axis = 0;
	int32_t med_axis = 1;
	int32_t min_axis = 2;
	PagedAllocator<Vertex> vertex_pool;
	PagedAllocator<Edge> edge_pool;
	LocalVector<Vertex *> original_vertices;
	int32_t merge_stamp = 0;
	int32_t used_edge_pairs = 0;
	int32_t max_used_edge_pairs = 0;
	Vertex *vertex_list = nullptr;

	ConvexHullInternal() = default;
	ConvexHullInternal(const ConvexHullInternal &) = delete;
	ConvexHullInternal &operator=(const ConvexHullInternal &) = delete;
	/// The pools are emptied wholesale: vertices and edges are never freed one by one at the end.
	~ConvexHullInternal() {
		vertex_pool.reset();
		edge_pool.reset();
	}

	/// Snaps, sorts and builds: afterwards `vertex_list` is the hull's min_xy vertex (or null).
	void quantize_points(const Vector3 *p_coords, int32_t p_count);
	/// A fresh half-edge pair from `p_from` to `p_to`; returns the forward half.
	Edge *new_edge_pair(Vertex *p_from, Vertex *p_to);
	/// Unlinks both halves from their rings and returns them to the pool.
	void remove_edge_pair(Edge *p_edge);
	/// World position of a hull vertex (single precision).
	Vector3 get_coordinates(const Vertex *p_v) const;

	static Orientation get_orientation(const Edge *p_prev, const Edge *p_next, const Point32 &p_s, const Point32 &p_t);
	Edge *find_wrapping_edge(bool p_ccw, const Vertex *p_start, const Point32 &p_s, const Point64 &p_rxs,
			const Point64 &p_sxrxs, Rational64 &r_min_cot);
	void advance_over_coplanar_faces(Vertex *p_c0, Vertex *p_c1, Edge *&r_e0, Edge *&r_e1);

private:
	void compute_internal(int32_t p_start, int32_t p_end, IntermediateHull &r_result);
	bool merge_projection(IntermediateHull &r_h0, IntermediateHull &r_h1, Vertex *&r_c0, Vertex *&r_c1);
	void merge(IntermediateHull &r_h0, IntermediateHull &r_h1);
};
