#include "core/math/a_star_grid_2d.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells cells(const Vector<Vector2i> &p_ids) {
	Cells out;
	for (int64_t i = 0; i < p_ids.size(); i++) {
		out.emplace_back(p_ids[i].x, p_ids[i].y);
	}
	return out;
}

/// A built grid of the given size at (0, 0).
void build(AStarGrid2D &r_grid, int p_width, int p_height) {
	r_grid.set_region(Rect2i(0, 0, p_width, p_height));
	r_grid.update();
}

/// Sum of the straight-line lengths between consecutive cells.
double path_length(const Vector<Vector2i> &p_ids) {
	double length = 0;
	for (int64_t i = 1; i < p_ids.size(); i++) {
		const double dx = p_ids[i].x - p_ids[i - 1].x;
		const double dy = p_ids[i].y - p_ids[i - 1].y;
		length += std::sqrt(dx * dx + dy * dy);
	}
	return length;
}

// Grid model ----------------------------------------------------------------------

TEST(AStarGrid2D, NewGridHasNoCells) {
	AStarGrid2D grid;
	EXPECT_FALSE(grid.is_dirty());
	EXPECT_EQ(grid.get_region(), Rect2i());
	EXPECT_EQ(grid.get_cell_size(), Vector2(1, 1));
	ErrorCapture capture;
	EXPECT_FALSE(grid.is_point_solid(Vector2i(0, 0)));
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"!is_in_boundsv(p_id)\" is true. Returning: false");
	EXPECT_EQ(capture.reports[0].message, "Can't get if point is disabled. Point (0, 0) out of bounds [P: (0, 0), S: (0, 0)].");
}

TEST(AStarGrid2D, RegionChangesNeedUpdate) {
	AStarGrid2D grid;
	grid.set_region(Rect2i(0, 0, 4, 3));
	EXPECT_TRUE(grid.is_dirty());
	{
		ErrorCapture capture;
		EXPECT_FALSE(grid.is_point_solid(Vector2i(0, 0)));
		EXPECT_TRUE(grid.get_id_path(Vector2i(0, 0), Vector2i(1, 1)).is_empty());
		EXPECT_TRUE(grid.get_point_data_in_region(Rect2i(0, 0, 2, 2)).is_empty());
		ASSERT_EQ(capture.reports.size(), 3u);
		EXPECT_EQ(capture.reports[0].error, "Condition \"dirty\" is true. Returning: false");
		EXPECT_EQ(capture.reports[1].error, "Condition \"dirty\" is true. Returning: TypedArray<Vector2i>()");
		EXPECT_EQ(capture.reports[2].error, "Condition \"dirty\" is true. Returning: TypedArray<Dictionary>()");
		for (const CapturedReport &report : capture.reports) {
			EXPECT_EQ(report.message, "Grid is not initialized. Call the update method.");
		}
	}
	grid.update();
	EXPECT_FALSE(grid.is_dirty());
	EXPECT_FALSE(grid.is_point_solid(Vector2i(0, 0)));
	EXPECT_EQ(grid.get_solid_mask_size(), 30u);

	grid.set_region(Rect2i(0, 0, 4, 3));
	EXPECT_FALSE(grid.is_dirty());
	ErrorCapture capture;
	grid.set_region(Rect2i(0, 0, -1, 5));
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"p_region.size.x < 0 || p_region.size.y < 0\" is true.");
	EXPECT_EQ(grid.get_region(), Rect2i(0, 0, 4, 3));
	EXPECT_FALSE(grid.is_dirty());
}

TEST(AStarGrid2D, Bounds) {
	AStarGrid2D grid;
	grid.set_region(Rect2i(2, 3, 4, 4));
	const struct {
		int x, y;
		bool inside;
	} cases[] = { { 2, 3, true }, { 5, 6, true }, { 6, 3, false }, { 2, 7, false }, { 1, 3, false }, { 2, 2, false } };
	for (const auto &c : cases) {
		EXPECT_EQ(grid.is_in_bounds(c.x, c.y), c.inside) << c.x << ", " << c.y;
		EXPECT_EQ(grid.is_in_boundsv(Vector2i(c.x, c.y)), c.inside);
	}
}

TEST(AStarGrid2D, CellPositions) {
	const struct {
		AStarGrid2D::CellShape shape;
		Vector2 offset;
		Vector2 cell_size;
		Vector2i cell;
		Vector2 position;
	} cases[] = {
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2(10, 20), Vector2(16, 8), Vector2i(2, 3), Vector2(42, 44) },
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2(), Vector2(16, 16), Vector2i(1, 1), Vector2(16, 16) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2(), Vector2(64, 32), Vector2i(0, 0), Vector2(32, 16) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2(), Vector2(64, 32), Vector2i(1, 0), Vector2(64, 0) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2(), Vector2(64, 32), Vector2i(0, 1), Vector2(64, 32) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2(), Vector2(64, 32), Vector2i(1, 0), Vector2(64, 32) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2(), Vector2(64, 32), Vector2i(0, 1), Vector2(0, 32) },
	};
	for (const auto &c : cases) {
		AStarGrid2D grid;
		grid.set_region(Rect2i(0, 0, 4, 4));
		grid.set_cell_shape(c.shape);
		grid.set_offset(c.offset);
		grid.set_cell_size(c.cell_size);
		grid.update();
		EXPECT_EQ(grid.get_point_position(c.cell), c.position) << int(c.shape) << " " << c.cell.x << ", " << c.cell.y;
	}
	// Square cells: the path positions are the cells' corners.
	AStarGrid2D grid;
	grid.set_region(Rect2i(0, 0, 3, 3));
	grid.set_cell_size(Vector2(16, 16));
	grid.update();
	const Vector<Vector2> path = grid.get_point_path(Vector2i(0, 0), Vector2i(1, 1));
	ASSERT_EQ(path.size(), 2);
	EXPECT_EQ(path[1], Vector2(16, 16));
}

TEST(AStarGrid2D, SettersIgnoreNonChanges) {
	AStarGrid2D grid;
	grid.set_offset(Vector2(0.000001f, 0));
	EXPECT_FALSE(grid.is_dirty());
	EXPECT_EQ(grid.get_offset(), Vector2());
	grid.set_cell_shape(AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_FALSE(grid.is_dirty());
	grid.set_size(Vector2i(0, 0));
	EXPECT_FALSE(grid.is_dirty());

	ErrorCapture capture;
	grid.set_cell_shape(AStarGrid2D::CellShape(5));
	grid.set_cell_shape(AStarGrid2D::CellShape(-1));
	grid.set_diagonal_mode(AStarGrid2D::DiagonalMode(4));
	grid.set_default_compute_heuristic(AStarGrid2D::Heuristic(-1));
	grid.set_default_estimate_heuristic(AStarGrid2D::Heuristic(7));
	ASSERT_EQ(capture.reports.size(), 5u);
	EXPECT_EQ(capture.reports[0].error, "Index p_cell_shape = 5 is out of bounds (CellShape::CELL_SHAPE_MAX = 3).");
	EXPECT_EQ(capture.reports[2].error, "Index (int)p_diagonal_mode = 4 is out of bounds ((int)DIAGONAL_MODE_MAX = 4).");
	EXPECT_EQ(capture.reports[3].error, "Index (int)p_heuristic = -1 is out of bounds ((int)HEURISTIC_MAX = 4).");
	EXPECT_EQ(grid.get_cell_shape(), AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_EQ(grid.get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_ALWAYS);
	EXPECT_EQ(grid.get_default_compute_heuristic(), AStarGrid2D::HEURISTIC_EUCLIDEAN);
	EXPECT_FALSE(grid.is_dirty());
}

TEST(AStarGrid2D, SetSizeWarnsOncePerProcess) {
	AStarGrid2D grid;
	ErrorCapture capture;
	grid.set_size(Vector2i(3, 2));
	grid.set_size(Vector2i(4, 2));
	grid.set_size(Vector2i(-1, 2));
	size_t warnings = 0;
	for (const CapturedReport &report : capture.reports) {
		if (report.type == ERR_HANDLER_WARNING) {
			warnings++;
			EXPECT_EQ(report.error, "This method has been deprecated and will be removed in the future.");
			EXPECT_EQ(report.message, "The \"size\" property is deprecated, use \"region\" instead.");
		}
	}
	// Another test may have made the first call of the process already.
	EXPECT_LE(warnings, 1u);
	ASSERT_FALSE(capture.reports.empty());
	EXPECT_EQ(capture.reports.back().error, "Condition \"p_size.x < 0 || p_size.y < 0\" is true.");
	EXPECT_EQ(grid.get_size(), Vector2i(4, 2));
	EXPECT_TRUE(grid.is_dirty());
}

TEST(AStarGrid2D, UpdateResetsCellData) {
	AStarGrid2D grid;
	build(grid, 4, 4);
	grid.set_point_solid(Vector2i(1, 1));
	grid.set_point_weight_scale(Vector2i(2, 2), 3.0f);
	EXPECT_TRUE(grid.is_point_solid(Vector2i(1, 1)));
	EXPECT_EQ(grid.get_point_weight_scale(Vector2i(2, 2)), 3.0f);
	grid.set_offset(Vector2(1, 1));
	grid.update();
	EXPECT_FALSE(grid.is_point_solid(Vector2i(1, 1)));
	EXPECT_EQ(grid.get_point_weight_scale(Vector2i(2, 2)), 1.0f);
}

TEST(AStarGrid2D, RegionFills) {
	AStarGrid2D grid;
	build(grid, 4, 4);
	ErrorCapture capture;
	grid.fill_solid_region(Rect2i(-5, -5, 7, 7));
	grid.fill_solid_region(Rect2i(10, 10, 2, 2));
	grid.fill_weight_scale_region(Rect2i(3, 0, 5, 2), 4.0f);
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			EXPECT_EQ(grid.is_point_solid(Vector2i(x, y)), x < 2 && y < 2) << x << ", " << y;
			EXPECT_EQ(grid.get_point_weight_scale(Vector2i(x, y)), (x == 3 && y < 2) ? 4.0f : 1.0f);
		}
	}
	EXPECT_TRUE(capture.reports.empty());
	grid.fill_weight_scale_region(Rect2i(0, 0, 4, 4), -1.0f);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].message, "Can't set point's weight scale less than 0.0: -1.000000.");
}

TEST(AStarGrid2D, CellChecksRunInOrder) {
	AStarGrid2D grid;
	build(grid, 4, 4);
	ErrorCapture capture;
	grid.set_point_weight_scale(Vector2i(9, 0), -1.0f);
	grid.set_point_weight_scale(Vector2i(1, 0), -1.0f);
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].message, "Can't set point's weight scale. Point (9, 0) out of bounds [P: (0, 0), S: (4, 4)].");
	EXPECT_EQ(capture.reports[1].error, "Condition \"p_weight_scale < 0.0\" is true.");
	EXPECT_EQ(grid.get_point_weight_scale(Vector2i(1, 0)), 1.0f);
}

TEST(AStarGrid2D, ClearEmptiesTheRegion) {
	AStarGrid2D grid;
	build(grid, 4, 4);
	grid.clear();
	EXPECT_EQ(grid.get_region(), Rect2i());
	EXPECT_FALSE(grid.is_dirty());
	ErrorCapture capture;
	EXPECT_EQ(grid.get_point_position(Vector2i(0, 0)), Vector2());
	EXPECT_TRUE(grid.get_point_path(Vector2i(0, 0), Vector2i(0, 0)).is_empty());
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"!is_in_boundsv(p_id)\" is true. Returning: Vector2()");
	EXPECT_EQ(capture.reports[1].error, "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: Vector<Vector2>()");
	EXPECT_EQ(capture.reports[1].message, "Can't get id path. Point (0, 0) out of bounds [P: (0, 0), S: (0, 0)].");
}

TEST(AStarGrid2D, PointDataInRegion) {
	AStarGrid2D grid;
	grid.set_region(Rect2i(1, 1, 3, 2));
	grid.update();
	grid.set_point_solid(Vector2i(2, 1));
	grid.set_point_weight_scale(Vector2i(3, 2), 2.5f);
	const Vector<AStarGrid2D::PointData> all = grid.get_point_data_in_region(Rect2i(-10, -10, 100, 100));
	ASSERT_EQ(all.size(), 6);
	const Vector2i order[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } };
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(all[i].id, order[i]);
		EXPECT_EQ(all[i].position, Vector2(order[i]));
		EXPECT_EQ(all[i].solid, i == 1);
		EXPECT_EQ(all[i].weight_scale, i == 5 ? 2.5f : 1.0f);
	}
	EXPECT_EQ(grid.get_point_data_in_region(Rect2i(2, 2, 1, 5)).size(), 1);
	EXPECT_TRUE(grid.get_point_data_in_region(Rect2i(10, 10, 2, 2)).is_empty());
}

// Search ---------------------------------------------------------------------------

TEST(AStarGrid2D, DistanceTable) {
	const struct {
		AStarGrid2D::Heuristic heuristic;
		float distance;
	} cases[] = {
		{ AStarGrid2D::HEURISTIC_EUCLIDEAN, 5.0f },
		{ AStarGrid2D::HEURISTIC_MANHATTAN, 7.0f },
		{ AStarGrid2D::HEURISTIC_OCTILE, 5.2426405f },
		{ AStarGrid2D::HEURISTIC_CHEBYSHEV, 4.0f },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(AStarGrid2D::heuristic_distance(c.heuristic, Vector2i(0, 0), Vector2i(3, -4)), c.distance);
		EXPECT_EQ(AStarGrid2D::heuristic_distance(c.heuristic, Vector2i(3, -4), Vector2i(0, 0)), c.distance);
	}
	// √2 − 1 rounded from double precision, not computed in single precision.
	EXPECT_EQ(AStarGrid2D::heuristic_distance(AStarGrid2D::HEURISTIC_OCTILE, Vector2i(0, 0), Vector2i(1, 0)), 1.0f);
	EXPECT_EQ(AStarGrid2D::heuristic_distance(AStarGrid2D::HEURISTIC_OCTILE, Vector2i(0, 0), Vector2i(1, 1)), 1.41421357f);
}

struct PathCase {
	const char *name;
	Vector2i size;
	AStarGrid2D::DiagonalMode mode;
	bool jumping;
	std::vector<Vector2i> solids;
	std::vector<std::pair<Vector2i, float>> weights;
	Vector2i to;
	Cells expected;
};

TEST(AStarGrid2D, GoldenIdPaths) {
	using G = AStarGrid2D;
	const PathCase cases[] = {
		{ "3x3 default", { 3, 3 }, G::DIAGONAL_MODE_ALWAYS, false, {}, {}, { 2, 2 }, { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
		{ "3x3 never", { 3, 3 }, G::DIAGONAL_MODE_NEVER, false, {}, {}, { 2, 2 }, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 1 }, { 2, 2 } } },
		{ "no corner cutting", { 3, 3 }, G::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES, false, { { 1, 0 } }, {}, { 1, 1 }, { { 0, 0 }, { 0, 1 }, { 1, 1 } } },
		{ "one walkable", { 3, 3 }, G::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, false, { { 1, 0 } }, {}, { 1, 1 }, { { 0, 0 }, { 1, 1 } } },
		{ "heavy cell", { 3, 2 }, G::DIAGONAL_MODE_ALWAYS, false, {}, { { { 1, 0 }, 10.0f } }, { 2, 0 }, { { 0, 0 }, { 1, 1 }, { 2, 0 } } },
		{ "heavy cell never", { 3, 2 }, G::DIAGONAL_MODE_NEVER, false, {}, { { { 1, 0 }, 10.0f } }, { 2, 0 },
				{ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 2, 0 } } },
		{ "heavy cell jumping", { 3, 2 }, G::DIAGONAL_MODE_ALWAYS, true, {}, { { { 1, 0 }, 10.0f } }, { 2, 0 }, { { 0, 0 }, { 2, 0 } } },
		{ "jump always", { 5, 5 }, G::DIAGONAL_MODE_ALWAYS, true, {}, {}, { 4, 4 }, { { 0, 0 }, { 4, 4 } } },
		{ "jump one walkable", { 5, 5 }, G::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, true, {}, {}, { 4, 4 }, { { 0, 0 }, { 4, 4 } } },
		{ "jump no obstacles", { 5, 5 }, G::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES, true, {}, {}, { 4, 4 }, { { 0, 0 }, { 4, 4 } } },
		{ "jump never", { 5, 5 }, G::DIAGONAL_MODE_NEVER, true, {}, {}, { 4, 4 }, { { 0, 0 }, { 0, 4 }, { 4, 4 } } },
		{ "jump row", { 6, 1 }, G::DIAGONAL_MODE_ALWAYS, true, {}, {}, { 5, 0 }, { { 0, 0 }, { 5, 0 } } },
		{ "jump around wall", { 5, 3 }, G::DIAGONAL_MODE_ALWAYS, true, { { 2, 0 }, { 2, 1 } }, {}, { 4, 0 }, { { 0, 0 }, { 2, 2 }, { 4, 0 } } },
		{ "plain around wall", { 5, 3 }, G::DIAGONAL_MODE_ALWAYS, false, { { 2, 0 }, { 2, 1 } }, {}, { 4, 0 },
				{ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 1 }, { 4, 0 } } },
	};
	for (const PathCase &c : cases) {
		AStarGrid2D grid;
		build(grid, c.size.x, c.size.y);
		grid.set_diagonal_mode(c.mode);
		grid.set_jumping_enabled(c.jumping);
		for (const Vector2i &solid : c.solids) {
			grid.set_point_solid(solid);
		}
		for (const auto &weight : c.weights) {
			grid.set_point_weight_scale(weight.first, weight.second);
		}
		EXPECT_EQ(cells(grid.get_id_path(Vector2i(0, 0), c.to)), c.expected) << c.name;
	}
}

TEST(AStarGrid2D, SameCellAndSolidDestination) {
	AStarGrid2D grid;
	build(grid, 4, 4);
	grid.set_point_solid(Vector2i(1, 1));
	EXPECT_EQ(grid.get_point_path(Vector2i(1, 1), Vector2i(1, 1)).size(), 1);
	EXPECT_EQ(cells(grid.get_id_path(Vector2i(1, 1), Vector2i(1, 1))), Cells({ { 1, 1 } }));

	grid.set_point_solid(Vector2i(3, 3));
	EXPECT_TRUE(grid.get_id_path(Vector2i(0, 0), Vector2i(3, 3)).is_empty());
	EXPECT_EQ(grid.get_closest_reached_point(), nullptr);
	// The partial path ends beside the solid destination, one cell away.
	const Vector<Vector2i> partial = grid.get_id_path(Vector2i(0, 0), Vector2i(3, 3), true);
	ASSERT_FALSE(partial.is_empty());
	EXPECT_EQ(AStarGrid2D::heuristic_distance(AStarGrid2D::HEURISTIC_EUCLIDEAN, partial[partial.size() - 1], Vector2i(3, 3)), 1.0f);
}

TEST(AStarGrid2D, PartialPathToWalledOffDestination) {
	AStarGrid2D grid;
	build(grid, 6, 3);
	grid.fill_solid_region(Rect2i(3, 0, 1, 3));
	EXPECT_TRUE(grid.get_id_path(Vector2i(0, 1), Vector2i(5, 1)).is_empty());
	EXPECT_EQ(cells(grid.get_id_path(Vector2i(0, 1), Vector2i(5, 1), true)).back(), std::make_pair(2, 1));
	// The start itself is nearest: the partial path is the start alone.
	EXPECT_EQ(cells(grid.get_id_path(Vector2i(2, 1), Vector2i(5, 1), true)), Cells({ { 2, 1 } }));
}

/// Every move costs 1, diagonal or straight.
class UnitCostGrid : public AStarGrid2D {
public:
	real_t _compute_cost(const Vector2i &, const Vector2i &) const override { return 1.0f; }
};

TEST(AStarGrid2D, ComputeCostOverride) {
	// With unit costs, an L-shaped route of two straight moves costs as much as
	// one straight and one diagonal; the default Euclidean cost prefers straight.
	UnitCostGrid grid;
	build(grid, 3, 3);
	grid.set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_CHEBYSHEV);
	const Vector<Vector2i> path = grid.get_id_path(Vector2i(0, 0), Vector2i(2, 1));
	EXPECT_EQ(path.size(), 3);
	AStarGrid2D plain;
	build(plain, 3, 3);
	EXPECT_NEAR(path_length(plain.get_id_path(Vector2i(0, 0), Vector2i(2, 1))), 1 + std::sqrt(2.0), 1e-6);
}

TEST(AStarGrid2D, OutOfBoundsQueries) {
	AStarGrid2D grid;
	build(grid, 3, 3);
	ErrorCapture capture;
	EXPECT_TRUE(grid.get_id_path(Vector2i(5, 5), Vector2i(9, 9)).is_empty());
	EXPECT_TRUE(grid.get_point_path(Vector2i(0, 0), Vector2i(-1, 0)).is_empty());
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: TypedArray<Vector2i>()");
	EXPECT_EQ(capture.reports[0].message, "Can't get id path. Point (5, 5) out of bounds [P: (0, 0), S: (3, 3)].");
	EXPECT_EQ(capture.reports[1].error, "Condition \"!is_in_boundsv(p_to_id)\" is true. Returning: Vector<Vector2>()");
	EXPECT_EQ(capture.reports[1].message, "Can't get id path. Point (-1, 0) out of bounds [P: (0, 0), S: (3, 3)].");
}

// Jump-point search -------------------------------------------------------------------

TEST(AStarGrid2D, RowScanMatchesTheGeneralWalk) {
	std::mt19937 rng(77);
	for (int round = 0; round < 20; round++) {
		AStarGrid2D grid;
		grid.set_region(Rect2i(-3, 2, 12, 9));
		grid.update();
		std::bernoulli_distribution solid(0.3);
		for (int y = 2; y < 11; y++) {
			for (int x = -3; x < 9; x++) {
				if (solid(rng)) {
					grid.set_point_solid(Vector2i(x, y));
				}
			}
		}
		grid.set_search_end_for_scans(Vector2i(round % 12 - 3, 2 + round % 9));
		for (int y = 2; y < 11; y++) {
			for (int x = -3; x < 9; x++) {
				for (int dx : { -1, 1 }) {
					for (bool ahead : { false, true }) {
						EXPECT_EQ(grid.scan_row_successor(x, y, dx, ahead), grid.scan_for_forced_neighbour(x, y, dx, 0, ahead));
					}
				}
			}
		}
	}
}

TEST(AStarGrid2D, RowScanStopsWhereTheSideOpens) {
	// A wall above row 1 from x = 0 to 3; the cell above x = 4 is open.
	AStarGrid2D grid;
	build(grid, 8, 3);
	grid.fill_solid_region(Rect2i(0, 0, 4, 1));
	grid.set_search_end_for_scans(Vector2i(7, 2));
	const AStarGrid2D::GridPoint *stop = grid.scan_row_successor(0, 1, 1, false);
	ASSERT_NE(stop, nullptr);
	EXPECT_EQ(stop->id, Vector2i(3, 1));
	stop = grid.scan_row_successor(0, 1, 1, true);
	ASSERT_NE(stop, nullptr);
	EXPECT_EQ(stop->id, Vector2i(4, 1));
	// Starting on a solid cell, or in an open corridor up to the edge: nothing.
	EXPECT_EQ(grid.scan_row_successor(0, 0, 1, false), nullptr);
	EXPECT_EQ(grid.scan_row_successor(4, 1, 1, false), nullptr);
	// The end cell is returned before the sides are looked at.
	grid.set_search_end_for_scans(Vector2i(0, 1));
	const AStarGrid2D::GridPoint *end = grid.scan_row_successor(0, 1, 1, false);
	ASSERT_NE(end, nullptr);
	EXPECT_EQ(end->id, Vector2i(0, 1));
}

TEST(AStarGrid2D, JumpingFindsPathsOfTheSameLength) {
	std::mt19937 rng(4242);
	const AStarGrid2D::DiagonalMode modes[] = { AStarGrid2D::DIAGONAL_MODE_ALWAYS, AStarGrid2D::DIAGONAL_MODE_NEVER,
		AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES };
	int found = 0;
	for (int round = 0; round < 24; round++) {
		const int width = 8 + round % 13;
		const int height = 6 + round % 9;
		AStarGrid2D grid;
		grid.set_region(Rect2i(round % 3 - 1, round % 4 - 2, width, height));
		grid.update();
		const Rect2i region = grid.get_region();
		std::bernoulli_distribution solid(0.15 + 0.02 * (round % 8));
		for (int y = region.position.y; y < region.position.y + height; y++) {
			for (int x = region.position.x; x < region.position.x + width; x++) {
				if (solid(rng)) {
					grid.set_point_solid(Vector2i(x, y));
				}
			}
		}
		std::uniform_int_distribution<int> px(region.position.x, region.position.x + width - 1);
		std::uniform_int_distribution<int> py(region.position.y, region.position.y + height - 1);
		for (int query = 0; query < 12; query++) {
			const Vector2i from(px(rng), py(rng));
			const Vector2i to(px(rng), py(rng));
			for (AStarGrid2D::DiagonalMode mode : modes) {
				grid.set_diagonal_mode(mode);
				grid.set_jumping_enabled(false);
				const Vector<Vector2i> plain = grid.get_id_path(from, to);
				grid.set_jumping_enabled(true);
				const Vector<Vector2i> jumped = grid.get_id_path(from, to);
				ASSERT_EQ(plain.is_empty(), jumped.is_empty()) << "mode " << int(mode) << " round " << round << " from " << from.x << "," << from.y
																<< " to " << to.x << "," << to.y;
				if (!plain.is_empty()) {
					found++;
					EXPECT_NEAR(path_length(plain), path_length(jumped), 1e-3)
							<< "mode " << int(mode) << " round " << round << " from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
				}
			}
		}
	}
	EXPECT_GT(found, 300);
}

} // namespace
