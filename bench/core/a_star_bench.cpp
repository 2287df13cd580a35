// Path finding: AStar2D against Boost.Graph's A* on one grid-shaped graph, and
// AStarGrid2D with plain A* against jump-point search on an open grid.

#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr int GRAPH_SIDE = 256;
constexpr int GRID_SIDE = 512;

int64_t node_id(int p_x, int p_y) {
	return int64_t(p_y) * GRAPH_SIDE + p_x;
}

/// Visits every cell of a GRAPH_SIDE² lattice with its right, lower and lower
/// diagonal neighbours (8-connected once mirrored); a few cells are holes.
template <typename TVisit>
void for_each_lattice_edge(TVisit p_visit) {
	for (int y = 0; y < GRAPH_SIDE; y++) {
		for (int x = 0; x < GRAPH_SIDE; x++) {
			const int links[][2] = { { 1, 0 }, { 0, 1 }, { 1, 1 }, { -1, 1 } };
			for (const auto &link : links) {
				const int nx = x + link[0];
				const int ny = y + link[1];
				if (nx >= 0 && nx < GRAPH_SIDE && ny < GRAPH_SIDE) {
					p_visit(node_id(x, y), node_id(nx, ny));
				}
			}
		}
	}
}

/// Walls with gaps, so that the search has to go around things.
bool is_wall(int p_x, int p_y) {
	return (p_x % 32 == 16 && p_y % 64 != 5) || (p_y % 48 == 24 && p_x % 80 > 8);
}

AStar2D &lattice_graph() {
	static AStar2D *graph = [] {
		AStar2D *g = new AStar2D();
		g->reserve_space(GRAPH_SIDE * GRAPH_SIDE);
		for (int y = 0; y < GRAPH_SIDE; y++) {
			for (int x = 0; x < GRAPH_SIDE; x++) {
				g->add_point(node_id(x, y), Vector2(float(x), float(y)));
				if (is_wall(x, y)) {
					g->set_point_disabled(node_id(x, y));
				}
			}
		}
		for_each_lattice_edge([g](int64_t p_a, int64_t p_b) { g->connect_points(p_a, p_b); });
		return g;
	}();
	return *graph;
}

void BM_AStar2D_Lattice256(benchmark::State &state) {
	AStar2D &graph = lattice_graph();
	const int64_t from = node_id(0, 0);
	const int64_t to = node_id(GRAPH_SIDE - 1, GRAPH_SIDE - 1);
	size_t length = 0;
	for (auto _ : state) {
		Vector<int64_t> path = graph.get_id_path(from, to);
		length = size_t(path.size());
		benchmark::DoNotOptimize(path);
	}
	state.counters["path_points"] = double(length);
}
BENCHMARK(BM_AStar2D_Lattice256)->Unit(benchmark::kMillisecond);

// The same graph in Boost: disabled points simply have no edges.
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
		boost::property<boost::edge_weight_t, float>>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
	explicit GoalVisitor(BoostVertex p_goal) :
			goal(p_goal) {}
	void examine_vertex(BoostVertex p_vertex, const BoostGraph &) const {
		if (p_vertex == goal) {
			throw FoundGoal();
		}
	}

private:
	BoostVertex goal;
};

class EuclideanHeuristic : public boost::astar_heuristic<BoostGraph, float> {
public:
	explicit EuclideanHeuristic(BoostVertex p_goal) :
			goal_x(float(p_goal % GRAPH_SIDE)), goal_y(float(p_goal / GRAPH_SIDE)) {}
	float operator()(BoostVertex p_vertex) const {
		const float dx = float(p_vertex % GRAPH_SIDE) - goal_x;
		const float dy = float(p_vertex / GRAPH_SIDE) - goal_y;
		return std::sqrt(dx * dx + dy * dy);
	}

private:
	float goal_x;
	float goal_y;
};

const BoostGraph &boost_lattice() {
	static BoostGraph *graph = [] {
		BoostGraph *g = new BoostGraph(GRAPH_SIDE * GRAPH_SIDE);
		for_each_lattice_edge([g](int64_t p_a, int64_t p_b) {
			const int ax = int(p_a % GRAPH_SIDE), ay = int(p_a / GRAPH_SIDE);
			const int bx = int(p_b % GRAPH_SIDE), by = int(p_b / GRAPH_SIDE);
			const float length = std::sqrt(float((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
			if (!is_wall(bx, by)) {
				boost::add_edge(BoostVertex(p_a), BoostVertex(p_b), length, *g);
			}
			if (!is_wall(ax, ay)) {
				boost::add_edge(BoostVertex(p_b), BoostVertex(p_a), length, *g);
			}
		});
		return g;
	}();
	return *graph;
}

void BM_BoostAStar_Lattice256(benchmark::State &state) {
	const BoostGraph &graph = boost_lattice();
	const BoostVertex from = BoostVertex(node_id(0, 0));
	const BoostVertex to = BoostVertex(node_id(GRAPH_SIDE - 1, GRAPH_SIDE - 1));
	std::vector<BoostVertex> predecessors(boost::num_vertices(graph));
	std::vector<float> distances(boost::num_vertices(graph));
	size_t length = 0;
	for (auto _ : state) {
		try {
			boost::astar_search(graph, from, EuclideanHeuristic(to),
					boost::visitor(GoalVisitor(to))
							.predecessor_map(boost::make_iterator_property_map(predecessors.begin(), boost::get(boost::vertex_index, graph)))
							.distance_map(boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, graph))));
		} catch (const FoundGoal &) {
		}
		// Walk the path back, as the engine's query does.
		std::vector<BoostVertex> path;
		for (BoostVertex v = to; v != from; v = predecessors[v]) {
			path.push_back(v);
		}
		path.push_back(from);
		length = path.size();
		benchmark::DoNotOptimize(path);
	}
	state.counters["path_points"] = double(length);
}
BENCHMARK(BM_BoostAStar_Lattice256)->Unit(benchmark::kMillisecond);

void BM_AStarGrid2D_Open512(benchmark::State &state) {
	AStarGrid2D grid;
	grid.set_region(Rect2i(0, 0, GRID_SIDE, GRID_SIDE));
	grid.update();
	grid.set_jumping_enabled(state.range(0) != 0);
	size_t length = 0;
	for (auto _ : state) {
		Vector<Vector2i> path = grid.get_id_path(Vector2i(0, 0), Vector2i(GRID_SIDE - 1, GRID_SIDE / 3));
		length = size_t(path.size());
		benchmark::DoNotOptimize(path);
	}
	state.counters["path_points"] = double(length);
}
BENCHMARK(BM_AStarGrid2D_Open512)->ArgName("jumping")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
