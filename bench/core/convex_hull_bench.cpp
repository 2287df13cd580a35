// Exact 3D convex hull against qhull (when present) on uniform random clouds.

#include "core/math/convex_hull.h"
#include "core/math/random_pcg.h"

#include <benchmark/benchmark.h>

#include <vector>

#ifdef ORMEL_BENCH_HAS_QHULL
extern "C" {
#include <libqhull_r/qhull_ra.h>
}
#endif

namespace {

Vector<Vector3> random_cloud(int p_count) {
	RandomPCG rng(2024);
	Vector<Vector3> points;
	points.resize(p_count);
	Vector3 *w = points.ptrw();
	for (int i = 0; i < p_count; i++) {
		w[i] = Vector3(rng.randf() * 2 - 1, rng.randf() * 2 - 1, rng.randf() * 2 - 1);
	}
	return points;
}

void BM_ConvexHull(benchmark::State &p_state) {
	const Vector<Vector3> points = random_cloud(int(p_state.range(0)));
	int64_t faces = 0;
	for (auto _ : p_state) {
		Geometry3D::MeshData mesh;
		ConvexHullComputer::convex_hull(points, mesh);
		faces = mesh.faces.size();
		benchmark::DoNotOptimize(mesh.vertices.ptr());
	}
	p_state.counters["faces"] = double(faces);
	p_state.SetComplexityN(p_state.range(0));
}
BENCHMARK(BM_ConvexHull)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);

#ifdef ORMEL_BENCH_HAS_QHULL
void BM_Qhull(benchmark::State &p_state) {
	const Vector<Vector3> points = random_cloud(int(p_state.range(0)));
	std::vector<coordT> coords;
	for (const Vector3 &p : points) {
		coords.push_back(p.x);
		coords.push_back(p.y);
		coords.push_back(p.z);
	}
	int64_t facets = 0;
	for (auto _ : p_state) {
		qhT qh_qh;
		qhT *qh = &qh_qh;
		qh_zero(qh, stderr);
		char flags[] = "qhull";
		const int exit_code = qh_new_qhull(qh, 3, int(points.size()), coords.data(), False, flags, nullptr, stderr);
		if (exit_code == 0) {
			facets = qh->num_facets;
		}
		qh_freeqhull(qh, !qh_ALL);
		int curlong, totlong;
		qh_memfreeshort(qh, &curlong, &totlong);
	}
	p_state.counters["facets"] = double(facets);
	p_state.SetComplexityN(p_state.range(0));
}
BENCHMARK(BM_Qhull)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
#endif

} // namespace
