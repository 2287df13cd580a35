#pragma once

// Shortest paths over a graph of numbered points: `AStar3D` (positions in 3D)
// and `AStar2D` (the same graph with z = 0).
//
// The graph owns one record per point; a record holds the point's outgoing
// connections, the points that reach it one way, and the bookkeeping of the
// last search. Searches never reset the records: each search raises a pass
// counter, and a record counts as opened or closed only when its pass number
// equals the current one. So a search touches only the points it reaches.
//
// Cost hooks: `_estimate_cost`, `_compute_cost` and `_filter_neighbor` are
// virtual, and can also be overridden by name from a script or a native
// extension class ("_estimate_cost", "_compute_cost", "_filter_neighbor"):
// the base implementations ask the object's script first, then its extension
// class, and only then apply the defaults (the Euclidean distance and "keep
// every neighbour"). A hook runs inside a search and must not edit the graph
// being searched.
//
// Not synchronised: one object is used by one thread at a time, and a path
// query writes into the graph.

#include "core/math/vector2.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/math/vector3.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

class AStar2D;

/// A graph of points with ids ≥ 0 and 3D positions, answering A* path queries.
class AStar3D : public RefCounted {
	ORMCLASS(AStar3D, RefCounted);
	friend class AStar2D;

public:
	/// One point of the graph, owned by the graph from `add_point` until
	/// `remove_point`, `clear` or the graph's destruction.
	struct Point {
		/// The point's id (≥ 0, unique in the graph).
		int64_t id = 0;
		Vector3 position;
		/// Multiplies the cost of every step that enters this point (≥ 0).
		real_t weight_scale = 0;
		/// A disabled point is never entered by a search.
		bool enabled = false;

		/// Points this point has a connection to (outgoing).
		AHashMap<int64_t, Point *> neighbours = AHashMap<int64_t, Point *>(4u);
		/// Points that connect to this point while it has no connection back.
		AHashMap<int64_t, Point *> incoming_only = AHashMap<int64_t, Point *>(4u);

		// Search bookkeeping, valid only while the pass numbers match the graph's.
		/// Predecessor on the best known path of the last search.
		Point *previous = nullptr;
		/// Cost of the best known path from the start.
		real_t g_score = 0;
		/// `g_score` plus the estimate to the end: the open-list priority.
		real_t f_score = 0;
		uint64_t opened_pass = 0;
		uint64_t closed_pass = 0;
		/// Copy of `g_score`, used to choose the end of a partial path.
		real_t reached_g_score = 0;
		/// `f_score` − `g_score`: the remaining estimate.
		real_t reached_estimate = 0;
	};

	/// Connection flags of a segment, relative to its lower id.
	enum SegmentDirection : uint8_t {
		DIRECTION_NONE = 0,
		DIRECTION_FORWARD = 1, ///< low → high exists.
		DIRECTION_BACKWARD = 2, ///< high → low exists.
		DIRECTION_BOTH = 3,
	};

	/// One unordered pair of connected points. Equality and hashing look at
	/// the two ids only, never at the direction.
	struct Segment {
		int64_t low_id = 0;
		int64_t high_id = 0;
		uint8_t direction = DIRECTION_NONE;

		Segment() = default;
		/// The segment of the ordered pair `p_from` → `p_to`, with that one direction.
		Segment(int64_t p_from, int64_t p_to) {
			if (p_from < p_to) {
				low_id = p_from;
				high_id = p_to;
				direction = DIRECTION_FORWARD;
			} else {
				low_id = p_to;
				high_id = p_from;
				direction = DIRECTION_BACKWARD;
			}
		}

		bool operator==(const Segment &p_other) const { return low_id == p_other.low_id && high_id == p_other.high_id; }

		uint32_t hash() const {
			const uint64_t combined = (uint64_t(hash_one_uint64(uint64_t(low_id))) << 32) | uint64_t(hash_one_uint64(uint64_t(high_id)));
			return hash_one_uint64(combined);
		}
	};

	AStar3D() = default;
	AStar3D(const AStar3D &) = delete;
	AStar3D &operator=(const AStar3D &) = delete;
	~AStar3D() override;

	// Points ----------------------------------------------------------------------

	/// An id not in use: the remembered hint, or the first free id above it.
	int64_t get_available_point_id() const;
	/// Adds the point, or moves an existing one and changes its weight scale
	/// (keeping its connections and disabled state). Refuses a negative id or weight scale.
	void add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale = 1.0f);
	/// The point's position; (0, 0, 0) with a report for a missing id.
	Vector3 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector3 &p_position);
	/// The point's weight scale; 0 with a report for a missing id.
	real_t get_point_weight_scale(int64_t p_id) const;
	/// Refuses a missing id, then a negative weight scale.
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale);
	/// Removes the point with all its connections; its id becomes the next offered id.
	void remove_point(int64_t p_id);
	/// Whether the id is in use (never reports).
	bool has_point(int64_t p_id) const;
	/// The ids of the point's outgoing connections, in connection order.
	Vector<int64_t> get_point_connections(int64_t p_id);
	/// Every point id, in the table's order.
	Vector<int64_t> get_point_ids();
	void set_point_disabled(int64_t p_id, bool p_disabled = true);
	/// False (with a report) for a missing id.
	bool is_point_disabled(int64_t p_id) const;

	/// When on, searches ask `_filter_neighbor` about every candidate neighbour.
	void set_neighbor_filter_enabled(bool p_enabled);
	bool is_neighbor_filter_enabled() const;

	// Connections -----------------------------------------------------------------

	/// Connects `p_id` → `p_with_id`, and back when `p_bidirectional`.
	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	/// Removes `p_id` → `p_with_id`, and back when `p_bidirectional`.
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	/// With `p_bidirectional`: whether any connection joins the two points;
	/// otherwise whether `p_id` → `p_with_id` exists. Never reports.
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const;

	// Table -----------------------------------------------------------------------

	int64_t get_point_count() const;
	/// Slot count of the point table (a power of two; 16 for a new graph).
	int64_t get_point_capacity() const;
	/// Sizes the point table for `p_num_nodes` slots ahead of many insertions.
	void reserve_space(int64_t p_num_nodes);
	/// Frees every point and connection; capacities, the pass counter and the
	/// neighbour-filter switch stay.
	void clear();

	// Nearest queries --------------------------------------------------------------

	/// The nearest point's id (the smallest id among equally near ones), or −1.
	int64_t get_closest_point(const Vector3 &p_to_position, bool p_include_disabled = false) const;
	/// The nearest position on any segment between two enabled points, or (0, 0, 0).
	Vector3 get_closest_position_in_segment(const Vector3 &p_to_position) const;

	// Paths -------------------------------------------------------------------------

	/// Positions of the cheapest path, start first; empty when there is none.
	/// With `p_allow_partial_path` an unreachable end gives the path to the
	/// reached point with the smallest remaining estimate.
	Vector<Vector3> get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	/// Ids of the cheapest path, start first; empty also when the start is disabled.
	Vector<int64_t> get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);

	// Cost hooks ---------------------------------------------------------------------

	/// Estimated cost from `p_from_id` to the end `p_end_id`. Default: the
	/// Euclidean distance (0 with a report for a missing id).
	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id);
	/// Cost of the step `p_from_id` → `p_to_id` before the entered point's
	/// weight scale applies. Default: the Euclidean distance (0 with a report).
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id);
	/// Asked only while the neighbour filter is on: true drops `p_neighbor_id`
	/// as a successor of `p_from_id`. Default: false.
	virtual bool _filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id);

	/// The point where the last search ended, or null (for a partial path).
	const Point *get_closest_reached_point() const { return closest_reached_point; }
	/// The search counter: raised once by every search.
	uint64_t get_search_pass() const { return search_pass; }

protected:
	static void _bind_methods();
	/// The two-argument path queries of older scripts.
	static void _bind_compatibility_methods();
	Vector<Vector3> _get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id) { return get_point_path(p_from_id, p_to_id, false); }
	Vector<int64_t> _get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id) { return get_id_path(p_from_id, p_to_id, false); }

private:
	/// Extension implementations of the three hooks, looked up once each.
	ExtensionOverrideSlot filter_neighbor_override;
	ExtensionOverrideSlot estimate_cost_override;
	ExtensionOverrideSlot compute_cost_override;

	/// The id `get_available_point_id` offers next.
	mutable int64_t free_id_hint = 0;
	uint64_t search_pass = 1;
	AHashMap<int64_t, Point *> points;
	HashSet<Segment> segments;
	Point *closest_reached_point = nullptr;
	bool neighbor_filter_enabled = false;

	/// The A* search from `p_begin` to `p_end`. `p_hooks` supplies the cost and
	/// filter hooks (this graph, or the `AStar2D` that wraps it).
	template <typename THooks>
	bool run_search(THooks &p_hooks, Point *p_begin, Point *p_end, bool p_allow_partial_path);
};

/// The 2D form of `AStar3D`: the same graph with positions (x, y, 0). Its
/// searches consult its own cost hooks, never those of the wrapped graph.
class AStar2D : public RefCounted {
	ORMCLASS(AStar2D, RefCounted);

public:
	AStar2D() = default;
	AStar2D(const AStar2D &) = delete;
	AStar2D &operator=(const AStar2D &) = delete;
	~AStar2D() override = default;

	int64_t get_available_point_id() const { return astar.get_available_point_id(); }
	void add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale = 1.0f);
	Vector2 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector2 &p_position);
	real_t get_point_weight_scale(int64_t p_id) const { return astar.get_point_weight_scale(p_id); }
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale) { astar.set_point_weight_scale(p_id, p_weight_scale); }
	void remove_point(int64_t p_id) { astar.remove_point(p_id); }
	bool has_point(int64_t p_id) const { return astar.has_point(p_id); }
	Vector<int64_t> get_point_connections(int64_t p_id) { return astar.get_point_connections(p_id); }
	Vector<int64_t> get_point_ids() { return astar.get_point_ids(); }
	void set_point_disabled(int64_t p_id, bool p_disabled = true) { astar.set_point_disabled(p_id, p_disabled); }
	bool is_point_disabled(int64_t p_id) const { return astar.is_point_disabled(p_id); }

	void set_neighbor_filter_enabled(bool p_enabled) { astar.set_neighbor_filter_enabled(p_enabled); }
	bool is_neighbor_filter_enabled() const { return astar.is_neighbor_filter_enabled(); }

	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) { astar.connect_points(p_id, p_with_id, p_bidirectional); }
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) { astar.disconnect_points(p_id, p_with_id, p_bidirectional); }
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const {
		return astar.are_points_connected(p_id, p_with_id, p_bidirectional);
	}

	int64_t get_point_count() const { return astar.get_point_count(); }
	int64_t get_point_capacity() const { return astar.get_point_capacity(); }
	void reserve_space(int64_t p_num_nodes) { astar.reserve_space(p_num_nodes); }
	void clear() { astar.clear(); }

	int64_t get_closest_point(const Vector2 &p_to_position, bool p_include_disabled = false) const;
	Vector2 get_closest_position_in_segment(const Vector2 &p_to_position) const;

	/// Positions (x, y) of the cheapest path, start first (see `AStar3D::get_point_path`).
	Vector<Vector2> get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	/// Ids of the cheapest path, start first (see `AStar3D::get_id_path`).
	Vector<int64_t> get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);

	/// Default: the Euclidean distance between the stored (x, y, 0) positions.
	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id);
	/// Default: the Euclidean distance between the stored (x, y, 0) positions.
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id);
	/// Default: false (keep every neighbour).
	virtual bool _filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id);

	/// The wrapped graph (read-only; for inspection of search results).
	const AStar3D &get_graph() const { return astar; }

protected:
	static void _bind_methods();
	/// The two-argument path queries of older scripts.
	static void _bind_compatibility_methods();
	Vector<Vector2> _get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id) { return get_point_path(p_from_id, p_to_id, false); }
	Vector<int64_t> _get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id) { return get_id_path(p_from_id, p_to_id, false); }

private:
	/// Holds every point, segment and search counter of this graph. Its own
	/// hooks are never consulted: searches resolve them on this object.
	AStar3D astar;
	ExtensionOverrideSlot filter_neighbor_override;
	ExtensionOverrideSlot estimate_cost_override;
	ExtensionOverrideSlot compute_cost_override;
};
