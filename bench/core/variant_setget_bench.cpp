// Member access through the tables against direct C++ access: reading
// Vector3.x by name (generic `get_named`, looked-up validated getter) and
// writing a PackedFloat32Array element (generic `set_indexed`, validated
// setter, pointer setter).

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

void bm_get_named_vector3_x_generic(benchmark::State &p_state) {
	ensure_tables();
	const Variant base = Vector3(1, 2, 3);
	const StringName x("x");
	bool valid = false;
	for (auto _ : p_state) {
		Variant r = base.get_named(x, valid);
		benchmark::DoNotOptimize(r);
	}
}
BENCHMARK(bm_get_named_vector3_x_generic);

void bm_get_named_vector3_x_validated(benchmark::State &p_state) {
	ensure_tables();
	const Variant base = Vector3(1, 2, 3);
	const Variant::ValidatedGetter getter = Variant::get_member_validated_getter(Variant::VECTOR3, "x");
	Variant r = 0.0;
	for (auto _ : p_state) {
		getter(&base, &r);
		benchmark::DoNotOptimize(r);
	}
}
BENCHMARK(bm_get_named_vector3_x_validated);

void bm_get_vector3_x_direct(benchmark::State &p_state) {
	Vector3 base(1, 2, 3);
	double r = 0.0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(base);
		r = base.x;
		benchmark::DoNotOptimize(r);
	}
}
BENCHMARK(bm_get_vector3_x_direct);

constexpr int ARRAY_SIZE = 1024;

void bm_set_indexed_f32_generic(benchmark::State &p_state) {
	ensure_tables();
	PackedFloat32Array init;
	init.resize(ARRAY_SIZE);
	Variant base = init;
	init = PackedFloat32Array(); // The Variant holds the only reference.
	const Variant value = 0.5;
	bool valid = false, oob = false;
	int64_t i = 0;
	for (auto _ : p_state) {
		base.set_indexed(i, value, valid, oob);
		i = (i + 1) & (ARRAY_SIZE - 1);
	}
	benchmark::DoNotOptimize(base);
}
BENCHMARK(bm_set_indexed_f32_generic);

void bm_set_indexed_f32_validated(benchmark::State &p_state) {
	ensure_tables();
	PackedFloat32Array init;
	init.resize(ARRAY_SIZE);
	Variant base = init;
	init = PackedFloat32Array();
	const Variant value = 0.5;
	const Variant::ValidatedIndexedSetter setter = Variant::get_member_validated_indexed_setter(Variant::PACKED_FLOAT32_ARRAY);
	bool oob = false;
	int64_t i = 0;
	for (auto _ : p_state) {
		setter(&base, i, &value, &oob);
		i = (i + 1) & (ARRAY_SIZE - 1);
	}
	benchmark::DoNotOptimize(base);
}
BENCHMARK(bm_set_indexed_f32_validated);

void bm_set_indexed_f32_pointer(benchmark::State &p_state) {
	ensure_tables();
	PackedFloat32Array array;
	array.resize(ARRAY_SIZE);
	const double value = 0.5;
	const Variant::PtrIndexedSetter setter = Variant::get_member_ptr_indexed_setter(Variant::PACKED_FLOAT32_ARRAY);
	int64_t i = 0;
	for (auto _ : p_state) {
		setter(&array, i, &value);
		i = (i + 1) & (ARRAY_SIZE - 1);
	}
	benchmark::DoNotOptimize(array);
}
BENCHMARK(bm_set_indexed_f32_pointer);

void bm_set_f32_direct(benchmark::State &p_state) {
	PackedFloat32Array array;
	array.resize(ARRAY_SIZE);
	float *w = array.ptrw();
	float value = 0.5f;
	int64_t i = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(value);
		w[i] = value;
		i = (i + 1) & (ARRAY_SIZE - 1);
	}
	benchmark::DoNotOptimize(array);
}
BENCHMARK(bm_set_f32_direct);

} // namespace
