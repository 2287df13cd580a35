#pragma once

// `AStarGrid2D`: shortest paths between the cells of a rectangular grid.
//
// Every integer cell of `region` is a point, connected to its four or eight
// neighbours (`DiagonalMode`). A cell can be solid (never entered) and carries
// a weight scale that multiplies the cost of entering it. Costs are measured
// between cell ids with one of four distance functions (`Heuristic`), or by an
// override of `_compute_cost` / `_estimate_cost`.
//
// Geometry changes (region, offset, cell size, cell shape) mark the grid dirty
// and take effect only through `update`, which rebuilds all cell data (so solid
// flags and weights set earlier are lost). The solid mask has a one-cell solid
// border around the region: neighbour tests and jump scans read it without any
// bounds test.
//
// With jumping enabled the search is a jump-point search: it puts only jump
// points on the open list, ignores cell weights, and its paths list only the
// jump points.
//
// Cost hooks: `_estimate_cost` and `_compute_cost` are virtual, and a script
// or a native extension class can also override them by name; the base
// implementations ask the script first, then the extension class, and only
// then apply the distance function.
//
// Not synchronised: a search writes into the cell records, so one object serves
// one thread at a time.

#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/object/script_override.h"
#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "core/templates/vector.h"

#include <cstdint>

/// A rectangular grid of cells with A* and jump-point path queries.
class AStarGrid2D : public RefCounted {
	ORMCLASS(AStarGrid2D, RefCounted);

public:
	/// How cell ids map to positions.
	enum CellShape {
		CELL_SHAPE_SQUARE = 0,
		CELL_SHAPE_ISOMETRIC_RIGHT = 1,
		CELL_SHAPE_ISOMETRIC_DOWN = 2,
		CELL_SHAPE_MAX = 3,
	};

	/// When a diagonal move is allowed.
	enum DiagonalMode {
		DIAGONAL_MODE_ALWAYS = 0,
		DIAGONAL_MODE_NEVER = 1,
		/// Allowed when at least one of the two orthogonal cells beside the move is passable.
		DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE = 2,
		/// Allowed when both orthogonal cells beside the move are passable.
		DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES = 3,
		DIAGONAL_MODE_MAX = 4,
	};

	/// The built-in distance functions between two cells.
	enum Heuristic {
		HEURISTIC_EUCLIDEAN = 0,
		HEURISTIC_MANHATTAN = 1,
		HEURISTIC_OCTILE = 2,
		HEURISTIC_CHEBYSHEV = 3,
		HEURISTIC_MAX = 4,
	};

	/// One cell's record (its solid flag lives in the solid mask).
	struct GridPoint {
		/// The cell's coordinates.
		Vector2i id;
		/// Where the cell lies in the plane (its corner for square cells).
		Vector2 position;
		/// Multiplies the cost of every step that enters this cell (plain A* only).
		real_t weight_scale = 1.0f;

		// Search bookkeeping, valid only while the pass numbers match the grid's.
		GridPoint *previous = nullptr;
		real_t g_score = 0;
		real_t f_score = 0;
		uint64_t opened_pass = 0;
		uint64_t closed_pass = 0;
		real_t reached_g_score = 0;
		real_t reached_estimate = 0;
	};

	/// One cell as `get_point_data_in_region` lists it.
	struct PointData {
		Vector2i id;
		Vector2 position;
		bool solid = false;
		real_t weight_scale = 0;
	};

	AStarGrid2D() = default;
	AStarGrid2D(const AStarGrid2D &) = delete;
	AStarGrid2D &operator=(const AStarGrid2D &) = delete;
	~AStarGrid2D() override = default;

	// Geometry (changes mark the grid dirty until `update`) -------------------------

	/// Refuses a negative size component.
	void set_region(const Rect2i &p_region);
	Rect2i get_region() const { return region; }
	/// Deprecated: replaces the region's size (warns once per process).
	void set_size(const Vector2i &p_size);
	Vector2i get_size() const { return region.size; }
	/// Ignores a change within the approximate-equality tolerance.
	void set_offset(const Vector2 &p_offset);
	Vector2 get_offset() const { return offset; }
	/// Ignores a change within the approximate-equality tolerance.
	void set_cell_size(const Vector2 &p_cell_size);
	Vector2 get_cell_size() const { return cell_size; }
	void set_cell_shape(CellShape p_cell_shape);
	CellShape get_cell_shape() const { return cell_shape; }

	bool is_in_bounds(int32_t p_x, int32_t p_y) const;
	bool is_in_boundsv(const Vector2i &p_id) const { return is_in_bounds(p_id.x, p_id.y); }
	bool is_dirty() const { return dirty; }
	/// Rebuilds the cell data when dirty: every cell passable, every weight 1.
	void update();

	// Search settings (take effect on the next search) -------------------------------

	void set_jumping_enabled(bool p_enabled) { jumping_enabled = p_enabled; }
	bool is_jumping_enabled() const { return jumping_enabled; }
	void set_diagonal_mode(DiagonalMode p_diagonal_mode);
	DiagonalMode get_diagonal_mode() const { return diagonal_mode; }
	void set_default_compute_heuristic(Heuristic p_heuristic);
	Heuristic get_default_compute_heuristic() const { return default_compute_heuristic; }
	void set_default_estimate_heuristic(Heuristic p_heuristic);
	Heuristic get_default_estimate_heuristic() const { return default_estimate_heuristic; }

	// Cell data (refused while dirty or out of bounds) ---------------------------------

	void set_point_solid(const Vector2i &p_id, bool p_solid = true);
	bool is_point_solid(const Vector2i &p_id) const;
	void set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale);
	real_t get_point_weight_scale(const Vector2i &p_id) const;
	Vector2 get_point_position(const Vector2i &p_id) const;
	/// Writes the solid flag of every cell of `p_region` ∩ `region`.
	void fill_solid_region(const Rect2i &p_region, bool p_solid = true);
	/// Writes the weight scale of every cell of `p_region` ∩ `region`.
	void fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale);
	/// The cells of `p_region` ∩ `region`, row by row.
	Vector<PointData> get_point_data_in_region(const Rect2i &p_region) const;
	/// Frees the cell data and empties `region` (dirty and the mask stay).
	void clear();

	// Paths ---------------------------------------------------------------------------

	/// Positions of the cheapest path's cells (jump points only when jumping),
	/// start first; with `p_allow_partial_path` an unreachable end gives the
	/// path to the reached cell with the smallest remaining estimate.
	Vector<Vector2> get_point_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path = false);
	/// Ids of the same cells as `get_point_path`.
	Vector<Vector2i> get_id_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path = false);

	// Cost hooks ----------------------------------------------------------------------

	/// Estimated cost from a cell to the end cell. Default: the distance
	/// function at `default_estimate_heuristic`.
	virtual real_t _estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id) const;
	/// Cost of a move between two cells before weights. Default: the distance
	/// function at `default_compute_heuristic`.
	virtual real_t _compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id) const;

	/// The built-in distance function `p_heuristic` between two cells.
	static real_t heuristic_distance(Heuristic p_heuristic, const Vector2i &p_a, const Vector2i &p_b);

	/// The cell where the last search ended, or null.
	const GridPoint *get_closest_reached_point() const { return closest_reached_point; }
	/// Solid-mask flag count (the region plus its one-cell border).
	uint32_t get_solid_mask_size() const { return solid_mask.size(); }

	/// The straight walk of the jump-point search from (`p_x`, `p_y`) along
	/// (`p_dx`, `p_dy`): the end cell, the cell where a side opens up, or null.
	/// Needs a built grid and a search's end cell; exposed for tests.
	GridPoint *scan_for_forced_neighbour(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy, bool p_inclusive);
	/// The same walk along a row (`p_dy` = 0), specialised.
	GridPoint *scan_row_successor(int32_t p_x, int32_t p_y, int32_t p_dx, bool p_start_ahead);
	/// Sets the end cell the walks compare with (tests drive the walks directly).
	void set_search_end_for_scans(const Vector2i &p_end) { end_point = point_at(p_end.x, p_end.y); }

protected:
	static void _bind_methods();
	/// The two-argument path queries of older scripts.
	static void _bind_compatibility_methods();
	/// `get_point_data_in_region` as scripts see it: one dictionary per cell
	/// with the keys "id", "position", "solid" and "weight_scale".
	TypedArray<Dictionary> _get_point_data_in_region_bind(const Rect2i &p_region) const;
	/// `get_id_path` as scripts see it: an array typed to `Vector2i`.
	TypedArray<Vector2i> _get_id_path_bind(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path);
	TypedArray<Vector2i> _get_id_path_bind_compat(const Vector2i &p_from_id, const Vector2i &p_to_id) { return _get_id_path_bind(p_from_id, p_to_id, false); }
	Vector<Vector2> _get_point_path_bind_compat(const Vector2i &p_from_id, const Vector2i &p_to_id) { return get_point_path(p_from_id, p_to_id, false); }

private:
	/// Extension implementations of the two cost hooks, looked up once each.
	mutable ExtensionOverrideSlot estimate_cost_override;
	mutable ExtensionOverrideSlot compute_cost_override;

	Rect2i region;
	Vector2 offset;
	Vector2 cell_size = Vector2(1, 1);
	bool dirty = false;
	CellShape cell_shape = CELL_SHAPE_SQUARE;
	bool jumping_enabled = false;
	DiagonalMode diagonal_mode = DIAGONAL_MODE_ALWAYS;
	Heuristic default_compute_heuristic = HEURISTIC_EUCLIDEAN;
	Heuristic default_estimate_heuristic = HEURISTIC_EUCLIDEAN;

	/// Solid flags of the region and its solid border, row by row.
	LocalVector<bool> solid_mask;
	/// One row of records per y of the region, each in order of x.
	LocalVector<LocalVector<GridPoint>> point_rows;
	/// The destination of the search in progress.
	GridPoint *end_point = nullptr;
	GridPoint *closest_reached_point = nullptr;
	uint64_t search_pass = 1;

	_FORCE_INLINE_ uint32_t mask_index(int32_t p_x, int32_t p_y) const {
		return uint32_t(p_y - region.position.y + 1) * uint32_t(region.size.x + 2) + uint32_t(p_x - region.position.x + 1);
	}
	_FORCE_INLINE_ bool is_passable_cell(int32_t p_x, int32_t p_y) const { return !solid_mask.ptr()[mask_index(p_x, p_y)]; }
	_FORCE_INLINE_ GridPoint *point_at(int32_t p_x, int32_t p_y) {
		return &point_rows.ptr()[p_y - region.position.y].ptr()[p_x - region.position.x];
	}
	_FORCE_INLINE_ bool is_end_cell(int32_t p_x, int32_t p_y) const { return end_point->id.x == p_x && end_point->id.y == p_y; }

	Vector2 cell_position(int32_t p_x, int32_t p_y) const;
	void collect_neighbours(const GridPoint *p_point, LocalVector<GridPoint *> &r_neighbours);
	GridPoint *find_jump_point(const GridPoint *p_from, const GridPoint *p_to);
	template <bool HORIZONTAL>
	GridPoint *scan_straight(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy, bool p_inclusive);
	bool run_search(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);
	/// The record a finished search's path ends at, or null for no path.
	GridPoint *path_end(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);
};

VARIANT_ENUM_CAST(AStarGrid2D::CellShape);
VARIANT_ENUM_CAST(AStarGrid2D::DiagonalMode);
VARIANT_ENUM_CAST(AStarGrid2D::Heuristic);
