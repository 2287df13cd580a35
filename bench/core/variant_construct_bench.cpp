// Building values from argument lists: `Variant::construct` (choice of the
// constructor, then the generic form with its conversions) against the
// validated form a compiler picks once by index, and against plain C++.

#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_registration.h"

#include <benchmark/benchmark.h>

namespace {

/// The name table and the constructor registry, set up once for the run.
void ensure_tables() {
	static const bool ready = [] {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		register_variant_tables();
		return true;
	}();
	(void)ready;
}

// Vector3(x, y, z): index 3 of Vector3.

void BM_Vector3_Construct(benchmark::State &state) {
	ensure_tables();
	const Variant x = 1.0, y = 2.0, z = 3.0;
	const Variant *args[] = { &x, &y, &z };
	Variant result;
	for (auto _ : state) {
		Callable::CallError error;
		Variant::construct(Variant::VECTOR3, result, args, 3, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3_Construct);

void BM_Vector3_Validated(benchmark::State &state) {
	ensure_tables();
	const Variant x = 1.0, y = 2.0, z = 3.0;
	const Variant *args[] = { &x, &y, &z };
	const Variant::ValidatedConstructor form = Variant::get_validated_constructor(Variant::VECTOR3, 3);
	Variant result;
	for (auto _ : state) {
		form(&result, args);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3_Validated);

void BM_Vector3_Direct(benchmark::State &state) {
	double x = 1.0, y = 2.0, z = 3.0;
	Variant result;
	for (auto _ : state) {
		benchmark::DoNotOptimize(x);
		benchmark::DoNotOptimize(y);
		benchmark::DoNotOptimize(z);
		result = Vector3(float(x), float(y), float(z));
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3_Direct);

// Color(r, g, b, a): index 4 of Color.

void BM_Color_Construct(benchmark::State &state) {
	ensure_tables();
	const Variant r = 0.25, g = 0.5, b = 0.75, a = 1.0;
	const Variant *args[] = { &r, &g, &b, &a };
	Variant result;
	for (auto _ : state) {
		Callable::CallError error;
		Variant::construct(Variant::COLOR, result, args, 4, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Color_Construct);

void BM_Color_Validated(benchmark::State &state) {
	ensure_tables();
	const Variant r = 0.25, g = 0.5, b = 0.75, a = 1.0;
	const Variant *args[] = { &r, &g, &b, &a };
	const Variant::ValidatedConstructor form = Variant::get_validated_constructor(Variant::COLOR, 4);
	Variant result;
	for (auto _ : state) {
		form(&result, args);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Color_Validated);

void BM_Color_Direct(benchmark::State &state) {
	double r = 0.25, g = 0.5, b = 0.75, a = 1.0;
	Variant result;
	for (auto _ : state) {
		benchmark::DoNotOptimize(r);
		benchmark::DoNotOptimize(g);
		benchmark::DoNotOptimize(b);
		benchmark::DoNotOptimize(a);
		result = Color(float(r), float(g), float(b), float(a));
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Color_Direct);

} // namespace
