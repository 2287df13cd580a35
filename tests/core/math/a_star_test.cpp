#include "core/math/a_star.h"

#include "core/os/process_diagnostics.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<boost/graph/astar_search.hpp>)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#define ORMEL_HAVE_BOOST_GRAPH 1
#endif

namespace {

std::vector<int64_t> ids(const Vector<int64_t> &p_ids) {
	return std::vector<int64_t>(p_ids.ptr(), p_ids.ptr() + p_ids.size());
}

/// Counts and records the hook calls of a search; costs stay the defaults.
class RecordingAStar : public AStar3D {
public:
	std::vector<std::pair<int64_t, int64_t>> estimates;
	std::vector<std::pair<int64_t, int64_t>> filters;
	int64_t filtered_out = -1;

	real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id) override {
		estimates.emplace_back(p_from_id, p_end_id);
		return AStar3D::_estimate_cost(p_from_id, p_end_id);
	}
	bool _filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id) override {
		filters.emplace_back(p_from_id, p_neighbor_id);
		return p_neighbor_id == filtered_out;
	}
};

/// Points 1..n on the x axis at x = id, connected in a chain both ways.
void build_line(AStar3D &r_graph, int p_count) {
	for (int i = 1; i <= p_count; i++) {
		r_graph.add_point(i, Vector3(float(i), 0, 0));
	}
	for (int i = 1; i < p_count; i++) {
		r_graph.connect_points(i, i + 1);
	}
}

// Graph ---------------------------------------------------------------------------

TEST(AStar3D, NewGraph) {
	AStar3D graph;
	EXPECT_EQ(graph.get_point_capacity(), 16);
	EXPECT_EQ(graph.get_point_count(), 0);
	EXPECT_EQ(graph.get_available_point_id(), 0);
	EXPECT_EQ(graph.get_closest_point(Vector3(1, 2, 3)), -1);
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(1, 2, 3)), Vector3());
}

TEST(AStar3D, AddPointUpdatesExistingPointKeepingConnectionsAndState) {
	AStar3D graph;
	build_line(graph, 2);
	graph.set_point_disabled(1);
	graph.add_point(1, Vector3(5, 5, 5), 3.0f);
	EXPECT_EQ(graph.get_point_position(1), Vector3(5, 5, 5));
	EXPECT_EQ(graph.get_point_weight_scale(1), 3.0f);
	EXPECT_TRUE(graph.is_point_disabled(1));
	EXPECT_EQ(ids(graph.get_point_connections(1)), std::vector<int64_t>({ 2 }));
	EXPECT_EQ(graph.get_point_count(), 2);
}

TEST(AStar3D, RefusalsReportConditionAndMessage) {
	struct Case {
		void (*call)(AStar3D &);
		const char *function;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ [](AStar3D &g) { g.add_point(-1, Vector3()); }, "add_point", "Condition \"p_id < 0\" is true.", "Can't add a point with negative id: -1." },
		{ [](AStar3D &g) { g.add_point(4, Vector3(), -0.5f); }, "add_point", "Condition \"p_weight_scale < 0.0\" is true.",
				"Can't add a point with weight scale less than 0.0: -0.500000." },
		{ [](AStar3D &g) { (void)g.get_point_position(9); }, "get_point_position", "Condition \"!point_entry\" is true. Returning: Vector3()",
				"Can't get point's position. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.set_point_position(9, Vector3()); }, "set_point_position", "Condition \"!point_entry\" is true.",
				"Can't set point's position. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g.get_point_weight_scale(9); }, "get_point_weight_scale", "Condition \"!point_entry\" is true. Returning: 0",
				"Can't get point's weight scale. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.set_point_weight_scale(9, -1); }, "set_point_weight_scale", "Condition \"!point_entry\" is true.",
				"Can't set point's weight scale. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.set_point_weight_scale(1, -2); }, "set_point_weight_scale", "Condition \"p_weight_scale < 0.0\" is true.",
				"Can't set point's weight scale less than 0.0: -2.000000." },
		{ [](AStar3D &g) { g.remove_point(9); }, "remove_point", "Condition \"!point_entry\" is true.", "Can't remove point. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g.get_point_connections(9); }, "get_point_connections", "Condition \"!p_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get point's connections. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.set_point_disabled(9); }, "set_point_disabled", "Condition \"!p_entry\" is true.",
				"Can't set if point is disabled. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g.is_point_disabled(9); }, "is_point_disabled", "Condition \"!p_entry\" is true. Returning: false",
				"Can't get if point is disabled. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.connect_points(7, 7); }, "connect_points", "Condition \"p_id == p_with_id\" is true.", "Can't connect point with id: 7 to itself." },
		{ [](AStar3D &g) { g.connect_points(9, 1); }, "connect_points", "Condition \"!a_entry\" is true.", "Can't connect points. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.connect_points(1, 9); }, "connect_points", "Condition \"!b_entry\" is true.", "Can't connect points. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.disconnect_points(1, 9); }, "disconnect_points", "Condition \"!b_entry\" is true.",
				"Can't disconnect points. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { g.reserve_space(0); }, "reserve_space", "Condition \"p_num_nodes <= 0\" is true.", "New capacity must be greater than 0, new was: 0." },
		{ [](AStar3D &g) { (void)g.get_point_path(9, 1); }, "get_point_path", "Condition \"!a_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g.get_point_path(1, 9); }, "get_point_path", "Condition \"!b_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g.get_id_path(1, 9); }, "get_id_path", "Condition \"!b_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g._estimate_cost(1, 9); }, "_estimate_cost", "Condition \"!end_entry\" is true. Returning: 0",
				"Can't estimate cost. Point with id: 9 doesn't exist." },
		{ [](AStar3D &g) { (void)g._compute_cost(9, 1); }, "_compute_cost", "Condition \"!from_entry\" is true. Returning: 0",
				"Can't compute cost. Point with id: 9 doesn't exist." },
	};
	for (const Case &c : cases) {
		AStar3D graph;
		build_line(graph, 2);
		ErrorCapture capture;
		c.call(graph);
		ASSERT_EQ(capture.reports.size(), 1u) << c.message;
		EXPECT_EQ(capture.reports[0].function, c.function);
		EXPECT_EQ(capture.reports[0].error, c.error);
		EXPECT_EQ(capture.reports[0].message, c.message);
		EXPECT_EQ(capture.reports[0].type, ERR_HANDLER_ERROR);
		EXPECT_EQ(graph.get_point_count(), 2);
		EXPECT_TRUE(graph.are_points_connected(1, 2));
	}
}

TEST(AStar3D, AStar2DReportsKeepTheirOwnConditionTexts) {
	AStar2D graph;
	graph.add_point(1, Vector2(0, 0));
	ErrorCapture capture;
	EXPECT_TRUE(graph.get_point_path(1, 9).is_empty());
	EXPECT_TRUE(graph.get_id_path(1, 9).is_empty());
	EXPECT_EQ(graph.get_point_position(9), Vector2());
	ASSERT_EQ(capture.reports.size(), 3u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"!b_entry\" is true. Returning: Vector<Vector2>()");
	EXPECT_EQ(capture.reports[1].error, "Condition \"!to_entry\" is true. Returning: Vector<int64_t>()");
	EXPECT_EQ(capture.reports[1].message, "Can't get id path. Point with id: 9 doesn't exist.");
	EXPECT_EQ(capture.reports[2].error, "Condition \"!point_entry\" is true. Returning: Vector3()");
}

TEST(AStar3D, AvailableIdFollowsTheHint) {
	AStar3D graph;
	graph.add_point(0, Vector3());
	EXPECT_EQ(graph.get_available_point_id(), 1);
	EXPECT_EQ(graph.get_available_point_id(), 1);
	graph.add_point(1, Vector3());
	graph.add_point(2, Vector3());
	EXPECT_EQ(graph.get_available_point_id(), 3);
	graph.remove_point(0);
	EXPECT_EQ(graph.get_available_point_id(), 0);
	graph.clear();
	EXPECT_EQ(graph.get_available_point_id(), 0);
	EXPECT_EQ(graph.get_point_capacity(), 16);
	EXPECT_EQ(graph.get_point_count(), 0);
}

TEST(AStar3D, OneWayConnections) {
	AStar3D graph;
	graph.add_point(1, Vector3());
	graph.add_point(2, Vector3(1, 0, 0));
	graph.connect_points(1, 2, false);
	EXPECT_TRUE(graph.are_points_connected(1, 2, false));
	EXPECT_FALSE(graph.are_points_connected(2, 1, false));
	EXPECT_TRUE(graph.are_points_connected(2, 1, true));
	EXPECT_EQ(ids(graph.get_point_connections(1)), std::vector<int64_t>({ 2 }));
	EXPECT_TRUE(graph.get_point_connections(2).is_empty());
	EXPECT_EQ(ids(graph.get_id_path(1, 2)), std::vector<int64_t>({ 1, 2 }));
	EXPECT_TRUE(graph.get_id_path(2, 1).is_empty());

	// The reverse one-way connection completes the pair.
	graph.connect_points(2, 1, false);
	EXPECT_TRUE(graph.are_points_connected(2, 1, false));
	EXPECT_EQ(ids(graph.get_id_path(2, 1)), std::vector<int64_t>({ 2, 1 }));
	// Removing one direction of a two-way pair leaves the other.
	graph.disconnect_points(1, 2, false);
	EXPECT_TRUE(graph.are_points_connected(2, 1, false));
	EXPECT_FALSE(graph.are_points_connected(1, 2, false));
	EXPECT_TRUE(graph.get_point_connections(1).is_empty());
	EXPECT_EQ(ids(graph.get_point_connections(2)), std::vector<int64_t>({ 1 }));
	// And removing the last direction removes the segment, and with it any link.
	graph.disconnect_points(2, 1, false);
	EXPECT_FALSE(graph.are_points_connected(1, 2, true));
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(0.5f, 1, 0)), Vector3());
}

TEST(AStar3D, DisconnectUnconnectedIsSilentAndRemovePointDropsItsSegments) {
	AStar3D graph;
	build_line(graph, 3);
	graph.add_point(4, Vector3(9, 9, 9));
	ErrorCapture capture;
	graph.disconnect_points(1, 4);
	EXPECT_TRUE(capture.reports.empty());

	graph.connect_points(4, 2, false);
	graph.remove_point(2);
	EXPECT_TRUE(graph.get_point_connections(1).is_empty());
	EXPECT_TRUE(graph.get_point_connections(3).is_empty());
	EXPECT_TRUE(graph.get_point_connections(4).is_empty());
	EXPECT_FALSE(graph.are_points_connected(1, 2));
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(2, 0, 0)), Vector3());
	EXPECT_TRUE(capture.reports.empty());
}

TEST(AStar3D, ClosestPoint) {
	AStar3D graph;
	graph.add_point(7, Vector3(1, 0, 0));
	graph.add_point(3, Vector3(-1, 0, 0));
	graph.add_point(5, Vector3(0, 0, 0.5f));
	graph.set_point_disabled(5);
	// 7 and 3 are equally near: the smaller id wins whatever the insertion order.
	EXPECT_EQ(graph.get_closest_point(Vector3()), 3);
	EXPECT_EQ(graph.get_closest_point(Vector3(), true), 5);
	EXPECT_EQ(graph.get_closest_point(Vector3(0.9f, 0, 0)), 7);
}

TEST(AStar3D, ClosestPositionInSegment) {
	AStar3D graph;
	graph.add_point(1, Vector3(0, 0, 0));
	graph.add_point(2, Vector3(10, 0, 0));
	graph.add_point(3, Vector3(0, 10, 0));
	graph.add_point(4, Vector3(20, 20, 0));
	graph.add_point(5, Vector3(20, 20, 0));
	graph.connect_points(1, 2, false); // one-way segments count
	graph.connect_points(1, 3);
	graph.connect_points(4, 5); // both ends at one position
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(4, 3, 0)), Vector3(4, 0, 0));
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(-3, 4, 0)), Vector3(0, 4, 0));
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(15, -2, 0)), Vector3(10, 0, 0));
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(21, 21, 0)), Vector3(20, 20, 0));
	graph.set_point_disabled(2);
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector3(4, 3, 0)), Vector3(0, 3, 0));
}

TEST(AStar3D, ReserveSpace) {
	AStar3D fresh;
	fresh.reserve_space(5);
	EXPECT_EQ(fresh.get_point_capacity(), 8);
	fresh.reserve_space(3);
	EXPECT_EQ(fresh.get_point_capacity(), 4);

	AStar3D used;
	used.add_point(0, Vector3());
	used.reserve_space(5);
	EXPECT_EQ(used.get_point_capacity(), 16);
	used.reserve_space(100);
	EXPECT_EQ(used.get_point_capacity(), 128);
	EXPECT_EQ(used.get_point_position(0), Vector3());

	// Fewer slots than points: a warning, in verbose mode only.
	for (int i = 1; i < 10; i++) {
		used.add_point(i, Vector3());
	}
	{
		ErrorCapture capture;
		used.reserve_space(3);
		EXPECT_TRUE(capture.reports.empty());
	}
	set_verbose_output(true);
	ErrorCapture capture;
	used.reserve_space(3);
	set_verbose_output(false);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].function, "reserve");
	EXPECT_EQ(capture.reports[0].type, ERR_HANDLER_WARNING);
	EXPECT_EQ(capture.reports[0].error, "reserve() called with a capacity smaller than the current size. This is likely a mistake.");
	EXPECT_EQ(used.get_point_capacity(), 128);
}

TEST(AStar2D, StoresPositionsInThePlane) {
	AStar2D graph;
	graph.add_point(3, Vector2(1, 2));
	graph.add_point(4, Vector2(5, 2));
	graph.connect_points(3, 4);
	EXPECT_EQ(graph.get_point_position(3), Vector2(1, 2));
	EXPECT_EQ(graph.get_closest_point(Vector2(4, 0)), 4);
	EXPECT_EQ(graph.get_closest_position_in_segment(Vector2(3, 7)), Vector2(3, 2));
	const Vector<Vector2> path = graph.get_point_path(3, 4);
	ASSERT_EQ(path.size(), 2);
	EXPECT_EQ(path[0], Vector2(1, 2));
	EXPECT_EQ(path[1], Vector2(5, 2));
}

// Search ---------------------------------------------------------------------------

TEST(AStar3D, SamePointNeedsNoSearch) {
	RecordingAStar graph;
	graph.add_point(5, Vector3(1, 2, 3));
	graph.set_point_disabled(5);
	const Vector<Vector3> path = graph.get_point_path(5, 5);
	ASSERT_EQ(path.size(), 1);
	EXPECT_EQ(path[0], Vector3(1, 2, 3));
	EXPECT_EQ(ids(graph.get_id_path(5, 5)), std::vector<int64_t>({ 5 }));
	EXPECT_TRUE(graph.estimates.empty());
}

TEST(AStar3D, DisabledStartAndDestination) {
	RecordingAStar graph;
	build_line(graph, 4);
	graph.set_point_disabled(1);
	EXPECT_EQ(graph.get_point_path(1, 4).size(), 4);
	EXPECT_TRUE(graph.get_id_path(1, 4).is_empty());
	graph.set_point_disabled(1, false);

	graph.set_point_disabled(4);
	graph.estimates.clear();
	EXPECT_TRUE(graph.get_id_path(1, 4).is_empty());
	EXPECT_TRUE(graph.estimates.empty());
	EXPECT_EQ(graph.get_closest_reached_point(), nullptr);
	// A partial path ends at the reached point nearest to the destination.
	EXPECT_EQ(ids(graph.get_id_path(1, 4, true)), std::vector<int64_t>({ 1, 2, 3 }));
	// The first two estimates are (start, end), before any other hook call.
	ASSERT_GE(graph.estimates.size(), 2u);
	EXPECT_EQ(graph.estimates[0], std::make_pair(int64_t(1), int64_t(4)));
	EXPECT_EQ(graph.estimates[1], std::make_pair(int64_t(1), int64_t(4)));
}

TEST(AStar3D, PartialPathToUnreachableDestination) {
	AStar3D graph;
	build_line(graph, 3);
	graph.add_point(10, Vector3(2.5f, 5, 0));
	EXPECT_TRUE(graph.get_id_path(1, 10).is_empty());
	// Points 2 and 3 are equally near to (2.5, 5); the one cheaper to reach wins.
	EXPECT_EQ(ids(graph.get_id_path(1, 10, true)), std::vector<int64_t>({ 1, 2 }));
	// When the start itself is nearest, the partial path is the start alone.
	graph.add_point(11, Vector3(-5, 0, 0));
	EXPECT_EQ(ids(graph.get_id_path(1, 11, true)), std::vector<int64_t>({ 1 }));
	const Vector<Vector3> positions = graph.get_point_path(1, 11, true);
	ASSERT_EQ(positions.size(), 1);
	EXPECT_EQ(positions[0], Vector3(1, 0, 0));
}

TEST(AStar3D, WeightScaleAppliesToTheEnteredPoint) {
	// 1 → 2 → 4 (straight) against 1 → 3 → 4 (a detour of the same length).
	AStar3D graph;
	graph.add_point(1, Vector3(0, 0, 0));
	graph.add_point(2, Vector3(1, 1, 0));
	graph.add_point(3, Vector3(1, -1, 0));
	graph.add_point(4, Vector3(2, 0, 0));
	graph.connect_points(1, 2);
	graph.connect_points(2, 4);
	graph.connect_points(1, 3);
	graph.connect_points(3, 4);
	EXPECT_EQ(ids(graph.get_id_path(1, 4)), std::vector<int64_t>({ 1, 2, 4 }));
	graph.set_point_weight_scale(2, 2.0f);
	EXPECT_EQ(ids(graph.get_id_path(1, 4)), std::vector<int64_t>({ 1, 3, 4 }));
	// Leaving a heavy point costs nothing extra.
	EXPECT_EQ(ids(graph.get_id_path(2, 4)), std::vector<int64_t>({ 2, 4 }));
	// Entering a point of weight 0 is free.
	graph.set_point_weight_scale(3, 0.0f);
	graph.set_point_weight_scale(2, 1.0f);
	EXPECT_EQ(ids(graph.get_id_path(1, 4)), std::vector<int64_t>({ 1, 3, 4 }));
}

TEST(AStar3D, NeighbourFilter) {
	RecordingAStar graph;
	build_line(graph, 3);
	graph.add_point(4, Vector3(2, 1, 0));
	graph.connect_points(1, 4);
	graph.connect_points(4, 3);
	graph.set_point_disabled(4);
	graph.filtered_out = 2;

	EXPECT_EQ(ids(graph.get_id_path(1, 3)), std::vector<int64_t>({ 1, 2, 3 }));
	EXPECT_TRUE(graph.filters.empty());

	graph.set_neighbor_filter_enabled(true);
	EXPECT_TRUE(graph.get_id_path(1, 3).is_empty());
	// Asked only about enabled, not yet closed neighbours.
	EXPECT_EQ(graph.filters, (std::vector<std::pair<int64_t, int64_t>>{ { 1, 2 } }));

	graph.set_point_disabled(4, false);
	EXPECT_EQ(ids(graph.get_id_path(1, 3)), std::vector<int64_t>({ 1, 4, 3 }));
}

/// An AStar2D whose costs make every step cost 1 and estimate nothing.
class HopCounting2D : public AStar2D {
public:
	int estimate_calls = 0;
	real_t _estimate_cost(int64_t, int64_t) override {
		estimate_calls++;
		return 0;
	}
	real_t _compute_cost(int64_t, int64_t) override { return 1; }
};

TEST(AStar2D, SearchUsesTheOuterObjectsHooks) {
	// A straight route of three hops against a long detour of two hops.
	const auto build = [](AStar2D &r_graph) {
		r_graph.add_point(1, Vector2(0, 0));
		r_graph.add_point(2, Vector2(3, 0));
		r_graph.add_point(5, Vector2(7, 0));
		r_graph.add_point(3, Vector2(10, 0));
		r_graph.add_point(4, Vector2(5, 20));
		r_graph.connect_points(1, 2);
		r_graph.connect_points(2, 5);
		r_graph.connect_points(5, 3);
		r_graph.connect_points(1, 4);
		r_graph.connect_points(4, 3);
	};
	AStar2D by_distance;
	build(by_distance);
	EXPECT_EQ(ids(by_distance.get_id_path(1, 3)), std::vector<int64_t>({ 1, 2, 5, 3 }));
	HopCounting2D by_hops;
	build(by_hops);
	EXPECT_EQ(ids(by_hops.get_id_path(1, 3)), std::vector<int64_t>({ 1, 4, 3 }));
	EXPECT_GT(by_hops.estimate_calls, 0);
}

TEST(AStar3D, EqualRoutesResolveTheSameWayEveryTime) {
	std::vector<int64_t> first;
	for (int round = 0; round < 3; round++) {
		AStar3D graph;
		// A 4 × 4 lattice: many equally short routes between opposite corners.
		for (int y = 0; y < 4; y++) {
			for (int x = 0; x < 4; x++) {
				graph.add_point(y * 4 + x, Vector3(float(x), float(y), 0));
				if (x > 0) {
					graph.connect_points(y * 4 + x, y * 4 + x - 1);
				}
				if (y > 0) {
					graph.connect_points(y * 4 + x, (y - 1) * 4 + x);
				}
			}
		}
		const std::vector<int64_t> path = ids(graph.get_id_path(0, 15));
		ASSERT_EQ(path.size(), 7u);
		if (round == 0) {
			first = path;
		} else {
			EXPECT_EQ(path, first);
		}
	}
}

// Reference comparison ----------------------------------------------------------------

#ifdef ORMEL_HAVE_BOOST_GRAPH

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
		boost::property<boost::edge_weight_t, double>>;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
	explicit GoalVisitor(size_t p_goal) :
			goal(p_goal) {}
	template <typename TGraph>
	void examine_vertex(size_t p_vertex, const TGraph &) {
		if (p_vertex == goal) {
			throw FoundGoal();
		}
	}

private:
	size_t goal;
};

class EuclideanHeuristic : public boost::astar_heuristic<BoostGraph, double> {
public:
	EuclideanHeuristic(const std::vector<Vector3> &p_positions, size_t p_goal) :
			positions(&p_positions), goal(p_goal) {}
	double operator()(size_t p_vertex) const { return (*positions)[p_vertex].distance_to((*positions)[goal]); }

private:
	const std::vector<Vector3> *positions;
	size_t goal;
};

/// The cheapest cost from `p_from` to `p_to` by Boost's A*, or −1 when unreachable.
double boost_path_cost(const BoostGraph &p_graph, const std::vector<Vector3> &p_positions, size_t p_from, size_t p_to) {
	std::vector<double> distances(boost::num_vertices(p_graph));
	try {
		boost::astar_search(p_graph, p_from, EuclideanHeuristic(p_positions, p_to),
				boost::visitor(GoalVisitor(p_to)).distance_map(boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, p_graph))));
	} catch (const FoundGoal &) {
		return distances[p_to];
	}
	return -1;
}

#endif

TEST(AStar3D, PathCostsMatchBoostGraph) {
#ifndef ORMEL_HAVE_BOOST_GRAPH
	GTEST_SKIP() << "libboost-graph-dev is not installed";
#else
	std::mt19937 rng(20240607);
	std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
	std::uniform_real_distribution<float> weight(1.0f, 4.0f);
	int compared = 0;
	for (int round = 0; round < 8; round++) {
		const int count = 60 + round * 20;
		AStar3D graph;
		BoostGraph reference(count);
		std::vector<Vector3> positions;
		std::vector<float> weights;
		for (int i = 0; i < count; i++) {
			positions.push_back(Vector3(coordinate(rng), coordinate(rng), round % 2 ? coordinate(rng) : 0.0f));
			weights.push_back(weight(rng));
			graph.add_point(i, positions.back(), weights.back());
		}
		std::uniform_int_distribution<int> pick(0, count - 1);
		for (int e = 0; e < count * 3; e++) {
			const int a = pick(rng);
			const int b = pick(rng);
			if (a == b) {
				continue;
			}
			const bool both_ways = (e % 3) != 0;
			graph.connect_points(a, b, both_ways);
		}
		// Mirror the final connections (repeated and merged ones included).
		for (int a = 0; a < count; a++) {
			for (int64_t b : ids(graph.get_point_connections(a))) {
				boost::add_edge(a, size_t(b), double(positions[a].distance_to(positions[b])) * weights[b], reference);
			}
		}
		for (int query = 0; query < 20; query++) {
			const int from = pick(rng);
			const int to = pick(rng);
			if (from == to) {
				continue;
			}
			const std::vector<int64_t> path = ids(graph.get_id_path(from, to));
			const double expected = boost_path_cost(reference, positions, from, to);
			if (expected < 0) {
				EXPECT_TRUE(path.empty());
				continue;
			}
			ASSERT_FALSE(path.empty()) << "round " << round << " query " << from << " → " << to;
			double cost = 0;
			for (size_t i = 1; i < path.size(); i++) {
				EXPECT_TRUE(graph.are_points_connected(path[i - 1], path[i], false));
				cost += double(positions[path[i - 1]].distance_to(positions[path[i]])) * weights[path[i]];
			}
			EXPECT_NEAR(cost, expected, expected * 1e-4 + 1e-4) << "round " << round << " query " << from << " → " << to;
			compared++;
		}
	}
	EXPECT_GT(compared, 100);
#endif
}

} // namespace
