// Built-in method calls: `Vector3.dot` through `Variant::callp` (name lookup,
// defaults and conversions included), through the validated form a compiler
// resolves once for known types, through the pointer form, and as a direct
// C++ call for reference.

#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_registration.h"

#include <benchmark/benchmark.h>

namespace {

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

void BM_Vector3DotDirect(benchmark::State &p_state) {
	Vector3 a(1, 2, 3);
	Vector3 b(4, 5, 6);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		double r = a.dot(b);
		benchmark::DoNotOptimize(r);
	}
}
BENCHMARK(BM_Vector3DotDirect);

void BM_Vector3DotCallp(benchmark::State &p_state) {
	ensure_tables();
	Variant base = Vector3(1, 2, 3);
	const Variant arg = Vector3(4, 5, 6);
	const Variant *args[] = { &arg };
	const StringName method("dot");
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		base.callp(method, args, 1, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3DotCallp);

void BM_Vector3DotValidated(benchmark::State &p_state) {
	ensure_tables();
	const Variant::ValidatedBuiltInMethod method = Variant::get_validated_builtin_method(Variant::VECTOR3, "dot");
	Variant base = Vector3(1, 2, 3);
	const Variant arg = Vector3(4, 5, 6);
	const Variant *args[] = { &arg };
	Variant result = 0.0;
	for (auto _ : p_state) {
		method(&base, args, 1, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3DotValidated);

void BM_Vector3DotPtr(benchmark::State &p_state) {
	ensure_tables();
	const Variant::PtrBuiltInMethod method = Variant::get_ptr_builtin_method(Variant::VECTOR3, "dot");
	Vector3 base(1, 2, 3);
	const Vector3 arg(4, 5, 6);
	const void *args[] = { &arg };
	double result = 0.0;
	for (auto _ : p_state) {
		method(&base, args, &result, 1);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_Vector3DotPtr);

} // namespace
