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

// String.length and Array.push_back: a method of a non-math value type with
// no argument, and a modifying one with a Variant argument, through the
// generic call (name lookup included) and the validated form. push_back
// clears the array every 4096 calls so the growth does not dominate.

namespace {

void BM_StringLengthCallp(benchmark::State &p_state) {
	ensure_tables();
	Variant base = String("The quick brown fox");
	const StringName method("length");
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		base.callp(method, nullptr, 0, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_StringLengthCallp);

void BM_StringLengthValidated(benchmark::State &p_state) {
	ensure_tables();
	const Variant::ValidatedBuiltInMethod method = Variant::get_validated_builtin_method(Variant::STRING, "length");
	Variant base = String("The quick brown fox");
	Variant result = int64_t(0);
	for (auto _ : p_state) {
		method(&base, nullptr, 0, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_StringLengthValidated);

void BM_ArrayPushBackCallp(benchmark::State &p_state) {
	ensure_tables();
	Array array;
	Variant base = array;
	const Variant arg = int64_t(7);
	const Variant *args[] = { &arg };
	const StringName method("push_back");
	Variant result;
	Callable::CallError error;
	int n = 0;
	for (auto _ : p_state) {
		base.callp(method, args, 1, result, error);
		if (++n == 4096) {
			n = 0;
			array.clear();
		}
	}
}
BENCHMARK(BM_ArrayPushBackCallp);

void BM_ArrayPushBackValidated(benchmark::State &p_state) {
	ensure_tables();
	const Variant::ValidatedBuiltInMethod method = Variant::get_validated_builtin_method(Variant::ARRAY, "push_back");
	Array array;
	Variant base = array;
	const Variant arg = int64_t(7);
	const Variant *args[] = { &arg };
	int n = 0;
	for (auto _ : p_state) {
		method(&base, args, 1, nullptr);
		if (++n == 4096) {
			n = 0;
			array.clear();
		}
	}
}
BENCHMARK(BM_ArrayPushBackValidated);

void BM_ArrayPushBackDirect(benchmark::State &p_state) {
	Array array;
	const Variant arg = int64_t(7);
	int n = 0;
	for (auto _ : p_state) {
		array.push_back(arg);
		if (++n == 4096) {
			n = 0;
			array.clear();
		}
	}
}
BENCHMARK(BM_ArrayPushBackDirect);

} // namespace
