#pragma once

// Test helper: a custom callable that runs a C++ function and records the
// arguments of every call.

#include "core/os/memory.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <functional>
#include <vector>

/// Runs `fn(args)`; `fn` may set the call error to simulate a failing call.
class FunctionCallable : public CallableCustom {
public:
	using Fn = std::function<Variant(const std::vector<Variant> &, Callable::CallError &)>;

	Fn fn;
	mutable std::vector<std::vector<Variant>> calls;

	explicit FunctionCallable(Fn p_fn) :
			fn(std::move(p_fn)) {}

	uint32_t hash() const override { return uint32_t(reinterpret_cast<uintptr_t>(this)); }
	String get_as_text() const override { return String("function"); }
	CompareEqualFunc get_compare_equal_func() const override { return &equal; }
	CompareLessFunc get_compare_less_func() const override { return &less; }
	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override {
		std::vector<Variant> args;
		for (int i = 0; i < p_argcount; i++) {
			args.push_back(*p_arguments[i]);
		}
		calls.push_back(args);
		r_call_error.error = Callable::CallError::CALL_OK;
		r_return_value = fn(args, r_call_error);
	}
	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = arg_count >= 0;
		return arg_count;
	}

	int arg_count = -1;

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }
};

/// A callable around `p_fn`; `r_custom` (optional) receives the custom object.
inline Callable make_callable(FunctionCallable::Fn p_fn, FunctionCallable **r_custom = nullptr) {
	FunctionCallable *custom = memnew(FunctionCallable(std::move(p_fn)));
	if (r_custom != nullptr) {
		*r_custom = custom;
	}
	return Callable(custom);
}
