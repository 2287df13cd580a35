#pragma once

// The two custom callables that reshape argument lists: one appends fixed
// values to every call, the other drops trailing arguments. They nest, and
// the counts and bound lists they report account for each other.

#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

/// Calls the wrapped callable with the caller's arguments followed by the
/// bound values. Immutable after construction.
class CallableCustomBind : public CallableCustom {
	Callable callable;
	Vector<Variant> binds;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	/// Wraps a copy of `p_callable` and the values `p_binds` (shared copy).
	CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds);

	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override;
	CompareLessFunc get_compare_less_func() const override;
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const override;
	const Callable *get_base_comparator() const override;
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	/// The wrapped callable.
	const Callable &get_callable() const { return callable; }
	/// The bound values, in order.
	const Vector<Variant> &get_binds() const { return binds; }
};

/// Calls the wrapped callable without the caller's last `argcount`
/// arguments. Immutable after construction.
class CallableCustomUnbind : public CallableCustom {
	Callable callable;
	int argcount;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	/// Wraps a copy of `p_callable`, dropping `p_argcount` (at least 1) arguments.
	CallableCustomUnbind(const Callable &p_callable, int p_argcount);

	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override;
	CompareLessFunc get_compare_less_func() const override;
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const override;
	const Callable *get_base_comparator() const override;
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	/// The wrapped callable.
	const Callable &get_callable() const { return callable; }
	/// How many trailing arguments each call drops.
	int get_unbinds() const { return argcount; }
};
