// The operator table: four flat arrays indexed by operator, left type and
// right type, filled once at start-up from the generated registration
// chunks (variant_op_table_*.gen.cpp) and read without locks afterwards.

#include "core/variant/variant_op_slot.h"
#include "core/variant/variant_op_table.gen.h"

#include "core/error/error_macros.h"

namespace {

constexpr int TYPE_COUNT = Variant::VARIANT_MAX;
constexpr int SLOT_COUNT = Variant::OP_MAX * TYPE_COUNT * TYPE_COUNT;

Variant::Type operator_return_types[SLOT_COUNT];
Variant::OperatorEvaluator operator_evaluators[SLOT_COUNT];
Variant::ValidatedOperatorEvaluator validated_operator_evaluators[SLOT_COUNT];
Variant::PtrOperatorEvaluator ptr_operator_evaluators[SLOT_COUNT];

_FORCE_INLINE_ int slot_index(int p_op, int p_type_a, int p_type_b) {
	return (p_op * TYPE_COUNT + p_type_a) * TYPE_COUNT + p_type_b;
}

void clear_table() {
	for (int i = 0; i < SLOT_COUNT; i++) {
		operator_return_types[i] = Variant::NIL;
		operator_evaluators[i] = nullptr;
		validated_operator_evaluators[i] = nullptr;
		ptr_operator_evaluators[i] = nullptr;
	}
}

const char *const operator_names[Variant::OP_MAX] = {
	"==",
	"!=",
	"<",
	"<=",
	">",
	">=",
	"+",
	"-",
	"*",
	"/",
	"unary-",
	"unary+",
	"%",
	"**",
	"<<",
	">>",
	"&",
	"|",
	"^",
	"~",
	"and",
	"or",
	"xor",
	"not",
	"in",
};

} // namespace

void op_register_slot(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b, Variant::Type p_return,
		Variant::OperatorEvaluator p_evaluator, Variant::ValidatedOperatorEvaluator p_validated,
		Variant::PtrOperatorEvaluator p_ptr) {
	const int index = slot_index(p_op, p_type_a, p_type_b);
	operator_return_types[index] = p_return;
	operator_evaluators[index] = p_evaluator;
	validated_operator_evaluators[index] = p_validated;
	ptr_operator_evaluators[index] = p_ptr;
}

void Variant::register_operators() {
	clear_table();
	register_operator_table_chunks();
}

void Variant::unregister_operators() {
	clear_table();
}

namespace {

/// The reports of `evaluate`'s argument checks, kept off the hot path.
[[gnu::cold, gnu::noinline]] void report_bad_evaluate(int p_op, int type_a, int type_b) {
	ERR_FAIL_INDEX(p_op, Variant::OP_MAX);
	ERR_FAIL_INDEX(type_a, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX(type_b, Variant::VARIANT_MAX);
}

} // namespace

void Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	const uint32_t op = uint32_t(p_op);
	const uint32_t type_a = uint32_t(p_a.get_type());
	const uint32_t type_b = uint32_t(p_b.get_type());
	if (unlikely(op >= uint32_t(OP_MAX) || type_a >= uint32_t(VARIANT_MAX) || type_b >= uint32_t(VARIANT_MAX))) {
		report_bad_evaluate(int(p_op), int(type_a), int(type_b));
		return;
	}
	const OperatorEvaluator evaluator = operator_evaluators[slot_index(int(op), int(type_a), int(type_b))];
	if (likely(evaluator != nullptr)) {
		evaluator(p_a, p_b, r_ret, r_valid);
		return;
	}
	r_valid = false;
	r_ret = Variant();
}

Variant::Type Variant::get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, Variant::NIL);
	return operator_return_types[slot_index(p_operator, p_type_a, p_type_b)];
}

Variant::ValidatedOperatorEvaluator Variant::get_validated_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return validated_operator_evaluators[slot_index(p_operator, p_type_a, p_type_b)];
}

Variant::PtrOperatorEvaluator Variant::get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return ptr_operator_evaluators[slot_index(p_operator, p_type_a, p_type_b)];
}

String Variant::get_operator_name(Operator p_op) {
	ERR_FAIL_INDEX_V(p_op, OP_MAX, String());
	return String(operator_names[p_op]);
}
