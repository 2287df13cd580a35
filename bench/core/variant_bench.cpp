// Copying and assigning values: Variant against std::variant over the same
// payload types (std::variant stores the matrices inline, Variant pools them).

#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <variant>

namespace {

using StdValue = std::variant<std::monostate, int64_t, Vector3, Transform3D, String>;

template <class T>
T sample();
template <>
int64_t sample<int64_t>() { return 123456789; }
template <>
Vector3 sample<Vector3>() { return Vector3(1, 2, 3); }
template <>
Transform3D sample<Transform3D>() { return Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)); }
template <>
String sample<String>() { return String("a string that is shared, not copied"); }

template <class V, class T>
void bm_copy(benchmark::State &p_state) {
	const V source(sample<T>());
	for (auto _ : p_state) {
		V copy(source);
		benchmark::DoNotOptimize(copy);
		benchmark::ClobberMemory();
	}
}

template <class V, class T>
void bm_assign(benchmark::State &p_state) {
	const V a(sample<T>());
	const V b(sample<T>());
	V target(sample<T>());
	for (auto _ : p_state) {
		target = a;
		benchmark::DoNotOptimize(target);
		target = b;
		benchmark::DoNotOptimize(target);
		benchmark::ClobberMemory();
	}
}

} // namespace

BENCHMARK(bm_copy<Variant, int64_t>)->Name("VariantCopy/int");
BENCHMARK(bm_copy<StdValue, int64_t>)->Name("StdVariantCopy/int");
BENCHMARK(bm_copy<Variant, Vector3>)->Name("VariantCopy/Vector3");
BENCHMARK(bm_copy<StdValue, Vector3>)->Name("StdVariantCopy/Vector3");
BENCHMARK(bm_copy<Variant, Transform3D>)->Name("VariantCopy/Transform3D");
BENCHMARK(bm_copy<StdValue, Transform3D>)->Name("StdVariantCopy/Transform3D");
BENCHMARK(bm_copy<Variant, String>)->Name("VariantCopy/String");
BENCHMARK(bm_copy<StdValue, String>)->Name("StdVariantCopy/String");
BENCHMARK(bm_assign<Variant, int64_t>)->Name("VariantAssign/int");
BENCHMARK(bm_assign<StdValue, int64_t>)->Name("StdVariantAssign/int");
BENCHMARK(bm_assign<Variant, Vector3>)->Name("VariantAssign/Vector3");
BENCHMARK(bm_assign<StdValue, Vector3>)->Name("StdVariantAssign/Vector3");
BENCHMARK(bm_assign<Variant, Transform3D>)->Name("VariantAssign/Transform3D");
BENCHMARK(bm_assign<StdValue, Transform3D>)->Name("StdVariantAssign/Transform3D");
BENCHMARK(bm_assign<Variant, String>)->Name("VariantAssign/String");
BENCHMARK(bm_assign<StdValue, String>)->Name("StdVariantAssign/String");
