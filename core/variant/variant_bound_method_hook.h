#pragma once

// The one service that reading a member by name needs from the built-in
// method registry: turning a method name into a callable bound to a copy of
// the value. The registry installs its reader at start-up; until it does,
// no type has built-in methods and such reads find nothing.

class StringName;
class Variant;

/// True when the base's type has a built-in method named `p_method`; then
/// `r_callable` holds a Callable bound to a copy of `p_base` and the method.
/// Called only with a type in 0..38.
using VariantBoundMethodReader = bool (*)(const Variant &p_base, const StringName &p_method, Variant &r_callable);

/// The installed reader, or null. Written once during start-up registration.
extern VariantBoundMethodReader variant_bound_method_reader;
