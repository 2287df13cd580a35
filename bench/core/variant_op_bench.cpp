// Operator evaluation through the table: the generic entry point
// (`Variant::evaluate`, type lookup and validity flag included) against the
// validated evaluator a compiler resolves once for known operand types.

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

void run_generic(benchmark::State &p_state, Variant::Operator p_op, const Variant &p_a, const Variant &p_b) {
	ensure_tables();
	Variant result;
	bool valid = false;
	for (auto _ : p_state) {
		Variant::evaluate(p_op, p_a, p_b, result, valid);
		benchmark::DoNotOptimize(result);
		benchmark::DoNotOptimize(valid);
	}
}

void run_validated(benchmark::State &p_state, Variant::Operator p_op, const Variant &p_a, const Variant &p_b) {
	ensure_tables();
	const Variant::ValidatedOperatorEvaluator evaluator = Variant::get_validated_operator_evaluator(p_op, p_a.get_type(), p_b.get_type());
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op, p_a, p_b, result, valid); // Gives the result its type.
	for (auto _ : p_state) {
		evaluator(&p_a, &p_b, &result);
		benchmark::DoNotOptimize(result);
	}
}

const Variant int_a = 1234567;
const Variant int_b = 89;
const Variant float_a = 1.25;
const Variant float_b = 3.5;
const Variant vector_a = Vector3(1.5f, -2.0f, 3.25f);
const Variant string_a = "left operand ";
const Variant string_b = "right operand";

void BM_Generic_IntAdd(benchmark::State &s) { run_generic(s, Variant::OP_ADD, int_a, int_b); }
void BM_Validated_IntAdd(benchmark::State &s) { run_validated(s, Variant::OP_ADD, int_a, int_b); }
void BM_Generic_FloatMultiply(benchmark::State &s) { run_generic(s, Variant::OP_MULTIPLY, float_a, float_b); }
void BM_Validated_FloatMultiply(benchmark::State &s) { run_validated(s, Variant::OP_MULTIPLY, float_a, float_b); }
void BM_Generic_Vector3TimesFloat(benchmark::State &s) { run_generic(s, Variant::OP_MULTIPLY, vector_a, float_b); }
void BM_Validated_Vector3TimesFloat(benchmark::State &s) { run_validated(s, Variant::OP_MULTIPLY, vector_a, float_b); }
void BM_Generic_StringAdd(benchmark::State &s) { run_generic(s, Variant::OP_ADD, string_a, string_b); }
void BM_Validated_StringAdd(benchmark::State &s) { run_validated(s, Variant::OP_ADD, string_a, string_b); }

} // namespace

BENCHMARK(BM_Generic_IntAdd);
BENCHMARK(BM_Validated_IntAdd);
BENCHMARK(BM_Generic_FloatMultiply);
BENCHMARK(BM_Validated_FloatMultiply);
BENCHMARK(BM_Generic_Vector3TimesFloat);
BENCHMARK(BM_Validated_Vector3TimesFloat);
BENCHMARK(BM_Generic_StringAdd);
BENCHMARK(BM_Validated_StringAdd);
