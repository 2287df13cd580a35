// Hot math paths of the engine against glm's equivalents.

#include "core/math/transform_3d.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <vector>

namespace {

constexpr int POINT_COUNT = 100000;

std::vector<Vector3> make_points() {
	std::vector<Vector3> points(POINT_COUNT);
	for (int i = 0; i < POINT_COUNT; i++) {
		points[i] = Vector3(float(i % 97) * 0.5f, float(i % 89) * -0.25f, float(i % 83) * 0.125f);
	}
	return points;
}

void BM_Vector3Dot(benchmark::State &state) {
	Vector3 a(1.5f, -2.0f, 3.25f), b(0.5f, 4.0f, -1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(a.dot(b));
	}
}
void BM_GlmDot(benchmark::State &state) {
	glm::vec3 a(1.5f, -2.0f, 3.25f), b(0.5f, 4.0f, -1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(glm::dot(a, b));
	}
}

void BM_Vector3Cross(benchmark::State &state) {
	Vector3 a(1.5f, -2.0f, 3.25f), b(0.5f, 4.0f, -1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(a.cross(b));
	}
}
void BM_GlmCross(benchmark::State &state) {
	glm::vec3 a(1.5f, -2.0f, 3.25f), b(0.5f, 4.0f, -1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(glm::cross(a, b));
	}
}

void BM_Vector3Normalize(benchmark::State &state) {
	Vector3 a(1.5f, -2.0f, 3.25f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(a.normalized());
	}
}
void BM_GlmNormalize(benchmark::State &state) {
	glm::vec3 a(1.5f, -2.0f, 3.25f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(glm::normalize(a));
	}
}

void BM_BasisMultiply(benchmark::State &state) {
	Basis a(Vector3(0.3f, 1, 0.2f).normalized(), 0.7f), b(Vector3(1, 0, 0), 0.2f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(a * b);
	}
}
void BM_GlmMat3Multiply(benchmark::State &state) {
	glm::mat3 a(0.9f, 0.1f, -0.2f, 0.05f, 0.8f, 0.3f, 0.2f, -0.3f, 0.9f), b(1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(a * b);
	}
}

void BM_Transform3DXformPoints(benchmark::State &state) {
	const std::vector<Vector3> points = make_points();
	std::vector<Vector3> out(POINT_COUNT);
	const Transform3D t(Basis(Vector3(0.3f, 1, 0.2f).normalized(), 0.7f).scaled(Vector3(2, 2, 2)), Vector3(1, 2, 3));
	for (auto _ : state) {
		for (int i = 0; i < POINT_COUNT; i++) {
			out[i] = t.xform(points[i]);
		}
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * POINT_COUNT);
}
void BM_GlmMat4XformPoints(benchmark::State &state) {
	const std::vector<Vector3> src = make_points();
	std::vector<glm::vec3> points(POINT_COUNT), out(POINT_COUNT);
	for (int i = 0; i < POINT_COUNT; i++) {
		points[i] = glm::vec3(src[i].x, src[i].y, src[i].z);
	}
	const glm::mat4 m(0.9f, 0.1f, -0.2f, 0, 0.05f, 0.8f, 0.3f, 0, 0.2f, -0.3f, 0.9f, 0, 1, 2, 3, 1);
	for (auto _ : state) {
		for (int i = 0; i < POINT_COUNT; i++) {
			out[i] = glm::vec3(m * glm::vec4(points[i], 1.0f));
		}
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * POINT_COUNT);
}

} // namespace

BENCHMARK(BM_Vector3Dot);
BENCHMARK(BM_GlmDot);
BENCHMARK(BM_Vector3Cross);
BENCHMARK(BM_GlmCross);
BENCHMARK(BM_Vector3Normalize);
BENCHMARK(BM_GlmNormalize);
BENCHMARK(BM_BasisMultiply);
BENCHMARK(BM_GlmMat3Multiply);
BENCHMARK(BM_Transform3DXformPoints);
BENCHMARK(BM_GlmMat4XformPoints);
