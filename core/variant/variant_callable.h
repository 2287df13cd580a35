#pragma once

// `VariantCallable`: a `Callable` over a built-in method of a plain value
// (`Callable.create(Vector2(3, 4), "length")`, or reading `v.length`
// without calling it). It keeps its own copy of the value; each call runs the
// method on a fresh copy, so a method that changes its receiver never
// changes the stored value (containers still share their data).

#include "core/variant/variant.h"

/// A custom callable naming a built-in method of a copy of a value. Never
/// changed after construction; shared by the `Callable`s that hold it.
class VariantCallable : public CallableCustom {
	Variant variant;
	StringName method;
	uint32_t hash_value = 0;

	static bool compare_equal(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool compare_less(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	/// Copies `p_variant` (any type but `OBJECT`) and takes the name.
	VariantCallable(const Variant &p_variant, const StringName &p_method);

	uint32_t hash() const override { return hash_value; }
	/// "Type::method", e.g. "Vector2::length".
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override { return &compare_equal; }
	CompareLessFunc get_compare_less_func() const override { return &compare_less; }
	/// Whether the value's type has the method.
	bool is_valid() const override;
	StringName get_method() const override { return method; }
	/// Built-in methods have no object.
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override;
	/// The method's declared argument count (fixed arguments only).
	int get_argument_count(bool &r_is_valid) const override;

	/// The stored value (a copy of what the callable was made from).
	const Variant &get_variant() const { return variant; }
};

/// Installs the built-in method services other parts reach through hooks
/// (reading a method name as a member, `Expression` calls). Start-up only.
void install_builtin_method_hooks();
