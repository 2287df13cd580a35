#pragma once

// The machinery every operator slot is built from: how an evaluator reads an
// operand (from a `Variant` payload or from a raw value), how it writes its
// result in each of the three forms, and the slot templates that turn one
// rule (a set of `compute` overloads, variant_op_rules.h) into the generic,
// validated and pointer evaluators the operator table stores.
//
// Internal to the operator table: only variant_op*.cpp include this.

#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include <cstring>

class Object;

/// How an evaluator sees an operand of C++ type `T`. The default reads the
/// value in place; the specialisations below cover the types whose raw value
/// differs from the payload or whose reading is part of the operation.
template <class T>
struct OpArg {
	using Value = const T &;
	_FORCE_INLINE_ static const T &from_variant(const Variant &p_v) { return VariantTraits<T>::get(p_v); }
	_FORCE_INLINE_ static const T &from_raw(const void *p_raw) { return *static_cast<const T *>(p_raw); }
};

/// A bool is one byte; any non-zero byte counts as true, so a raw value an
/// extension filled with some other non-zero byte still reads as true.
template <>
struct OpArg<bool> {
	using Value = bool;
	_FORCE_INLINE_ static bool from_variant(const Variant &p_v) { return VariantInternal::payload(p_v)._mem[0] != 0; }
	_FORCE_INLINE_ static bool from_raw(const void *p_raw) { return *static_cast<const uint8_t *>(p_raw) != 0; }
};

/// Nil has no value: the operand is never read.
template <>
struct OpArg<VariantNil> {
	using Value = VariantNil;
	_FORCE_INLINE_ static VariantNil from_variant(const Variant &) { return VariantNil(); }
	_FORCE_INLINE_ static VariantNil from_raw(const void *) { return VariantNil(); }
};

/// An object operand is seen as the live object it names, resolved through
/// the object database by its id, so a freed object reads as null in every
/// form. The raw value of an object is its `VariantObject` record (the id,
/// then the pointer), which is what makes that lookup possible without
/// touching a possibly freed object; a null address counts as the null
/// object.
template <>
struct OpArg<VariantObject> {
	using Value = Object *;
	_FORCE_INLINE_ static Object *from_variant(const Variant &p_v) { return p_v.get_validated_object(); }
	_FORCE_INLINE_ static Object *from_raw(const void *p_raw) {
		if (p_raw == nullptr) {
			return nullptr;
		}
		const VariantObject &record = *static_cast<const VariantObject *>(p_raw);
		return record.id.is_null() ? nullptr : ObjectValue::get_instance(record.id);
	}
};

/// A `Variant` holding the raw value at `p_raw` of C++ type `T` (pointer
/// forms that need the value as a `Variant`).
template <class T>
Variant op_variant_from_raw(const void *p_raw) {
	if constexpr (std::is_same_v<T, VariantNil>) {
		return Variant();
	} else if constexpr (std::is_same_v<T, bool>) {
		return Variant(OpArg<bool>::from_raw(p_raw));
	} else if constexpr (std::is_same_v<T, VariantObject>) {
		return Variant(static_cast<const Object *>(OpArg<VariantObject>::from_raw(p_raw)));
	} else {
		return Variant(*static_cast<const T *>(p_raw));
	}
}

/// Writes a generic evaluator's result: releases the old value, then sets
/// the type and a whole, zero-padded payload.
template <class R>
_FORCE_INLINE_ void op_store_generic(Variant &r_result, const R &p_value) {
	if (VariantInternal::needs_release(r_result.get_type())) {
		r_result.clear();
	}
	auto &payload = VariantInternal::payload(r_result);
	payload._words[0] = 0;
	payload._words[1] = 0;
	VariantTraits<R>::construct(r_result, p_value);
	VariantInternal::set_type(r_result, VariantTraits<R>::TYPE);
}

/// Writes a validated evaluator's result into the value of the result type
/// the result already holds: one byte for a bool, in place for plain values,
/// through the pool slot for matrices, by assignment for shared values and
/// for the vector inside a packed-array holder.
template <class R>
_FORCE_INLINE_ void op_store_validated(Variant &r_result, const R &p_value) {
	VariantTraits<R>::get(r_result) = p_value;
}

/// Writes a pointer evaluator's result over the raw value at `r_result`.
template <class R>
_FORCE_INLINE_ void op_store_raw(void *r_result, const R &p_value) {
	if constexpr (std::is_same_v<R, bool>) {
		*static_cast<uint8_t *>(r_result) = p_value ? 1 : 0;
	} else {
		*static_cast<R *>(r_result) = p_value;
	}
}

/// A rule may refuse some operands in the generic form only (divisions by
/// zero); it then has `check`, which answers the failure text or null.
template <class Rule, class A, class B>
concept OpRuleChecks = requires(typename OpArg<A>::Value a, typename OpArg<B>::Value b) {
	{ Rule::check(a, b) } -> std::convertible_to<const char *>;
};

/// The slot of a plain rule: `Rule::compute(a, b)` gives the value, the same
/// in all three forms; the value is computed in full before the result is
/// touched, so the result may be either operand.
template <class Rule, class A, class B, class R>
struct OpSlot {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		typename OpArg<A>::Value a = OpArg<A>::from_variant(p_left);
		typename OpArg<B>::Value b = OpArg<B>::from_variant(p_right);
		if constexpr (OpRuleChecks<Rule, A, B>) {
			if (const char *failure = Rule::check(a, b)) {
				op_store_generic<String>(r_result, String(failure));
				r_valid = false;
				return;
			}
		}
		const R value = Rule::compute(a, b);
		op_store_generic<R>(r_result, value);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		const R value = Rule::compute(OpArg<A>::from_variant(*p_left), OpArg<B>::from_variant(*p_right));
		op_store_validated<R>(*r_result, value);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		const R value = Rule::compute(OpArg<A>::from_raw(p_left), OpArg<B>::from_raw(p_right));
		op_store_raw<R>(r_result, value);
	}
};

/// Stores one slot in the operator table (variant_op.cpp).
void op_register_slot(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b, Variant::Type p_return,
		Variant::OperatorEvaluator p_evaluator, Variant::ValidatedOperatorEvaluator p_validated,
		Variant::PtrOperatorEvaluator p_ptr);

/// Registers the three forms of slot class `S`.
template <class S>
void op_register(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b, Variant::Type p_return) {
	op_register_slot(p_op, p_type_a, p_type_b, p_return, &S::evaluate, &S::validated_evaluate, &S::ptr_evaluate);
}
