#pragma once

// The built-in method registry behind `Variant::callp` and the method
// queries: one record per (value type, method name), filled once at start-up
// and read-only afterwards. Internal to the variant layer: the generated
// registration chunks, the call entry points and `VariantCallable` use it.

#include "core/variant/variant.h"

/// Generic form: `Variant` arguments; takes missing trailing arguments from
/// `p_defaults`, converts each argument to its declared type, stores the
/// result in `r_ret`. Too few arguments for the defaults give
/// `CALL_ERROR_TOO_FEW_ARGS` (and nothing runs); extra arguments are ignored.
typedef void (*BuiltinMethodCall)(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, const Vector<Variant> &p_defaults, Callable::CallError &r_error);
/// The declared type of an argument (`NIL` for any value and for every
/// index outside the declared arguments).
typedef Variant::Type (*BuiltinMethodArgumentType)(int p_argument);

/// One built-in method: its three call forms, defaults and signature.
/// Never changed after registration.
struct BuiltinMethodInfo {
	BuiltinMethodCall call = nullptr;
	Variant::ValidatedBuiltInMethod validated_call = nullptr;
	Variant::PtrBuiltInMethod ptrcall = nullptr;
	/// Values of the last `default_arguments.size()` arguments, in order.
	Vector<Variant> default_arguments;
	/// Names of the declared arguments; empty but for the few methods that
	/// are registered with names (introspection names every argument "argN").
	Vector<String> argument_names;
	bool is_const = false;
	bool is_static = false;
	bool has_return_type = false;
	bool is_vararg = false;
	/// `NIL` for any value, or when there is no result.
	Variant::Type return_type = Variant::NIL;
	/// Number of declared (fixed) arguments.
	int argument_count = 0;
	BuiltinMethodArgumentType get_argument_type = nullptr;
};

/// Adds a method to `p_type`'s table. A name the type already has is
/// reported and skipped (the first record stays). Start-up only.
void register_builtin_method(Variant::Type p_type, const char *p_name, const BuiltinMethodInfo &p_info);

/// The record of a method, or null (no report). `p_type` must be 0..38.
const BuiltinMethodInfo *find_builtin_method(Variant::Type p_type, const StringName &p_method);

/// The signature hash of a record: the MurmurHash3 word steps, from the
/// engine's murmur seed, over is_const, is_static, is_vararg,
/// has_return_type, the return type (only when there is one), the argument
/// count and each argument type, then the final mix. The name is not part
/// of it, and extensions compare it, so the order is fixed.
uint32_t builtin_method_signature_hash(const BuiltinMethodInfo &p_info);
