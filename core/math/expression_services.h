#pragma once

// What `Expression` needs of two subsystems it does not own: the global
// utility functions (called by name, e.g. "sin(x)") and the built-in methods
// of non-object values (e.g. "text.length()"). Those subsystems install their
// entry points here at start-up; until they do, no utility function exists
// and built-in methods are unknown (calls fail with "invalid method").

#include "core/object/call_error.h"
#include "core/variant/variant.h"

/// Entry points used by `Expression`. Each may be null.
struct ExpressionServices {
	/// True when `p_name` names a utility function; gives its argument count
	/// and whether it takes a variable number of arguments.
	bool (*find_utility)(const StringName &p_name, int &r_argument_count, bool &r_is_vararg) = nullptr;
	/// Calls a utility function.
	void (*call_utility)(const StringName &p_name, Variant *r_ret, const Variant **p_args, int p_argcount, CallError &r_error) = nullptr;
	/// True when the built-in type has the method; gives whether it is const.
	bool (*find_builtin_method)(Variant::Type p_type, const StringName &p_method, bool &r_is_const) = nullptr;
	/// Calls a built-in method on a non-object value (defaults applied by the callee).
	void (*call_builtin_method)(Variant &p_base, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, CallError &r_error) = nullptr;
};

/// The process-wide entry points. Written at start-up (main thread) only.
ExpressionServices &expression_services();
