#pragma once

// Value operations the containers need that belong to other parts of the
// value machinery and are not built yet: strict construction of one type
// from another, default values of a type, and duplication of a value. Each
// is the least the containers need, kept here in one place so that it is
// replaced wholesale once the constructor registry and resource
// duplication exist.

#include "core/variant/variant.h"

/// Builds a value of `p_type` from `p_value` where the strict conversion
/// table allows it (numbers, vector kinds, names and text, colours, arrays
/// and packed arrays, matrices). False when it cannot; `r_out` is then nil.
/// To be replaced by `Variant::construct` with one argument.
bool variant_construct_strict(Variant::Type p_type, const Variant &p_value, Variant &r_out);

/// The default value typed containers fill new slots with: the type's zero
/// (quaternions all zeros), identity matrices, opaque black, empty text and
/// names, null object, callable and signal, and a new empty container for
/// arrays, dictionaries and packed arrays. Nil for `NIL`.
Variant variant_default_value(Variant::Type p_type);

/// A copy of `p_value` where arrays and dictionaries are duplicated (deep:
/// with their contents) at nesting depth `p_recursion_count`. Other values
/// are copied as they are (resources are not duplicated in this build).
Variant variant_recursive_duplicate(const Variant &p_value, bool p_deep, int p_mode, int p_recursion_count);

// Resource duplication hooks. The resource base installs these so that a
// deep container duplication copies the sub-resources it holds (with one
// remap table shared by the whole operation); without them objects are
// copied as they are.

/// Replaces `variant_recursive_duplicate` for every value when set.
extern Variant (*variant_object_duplicate_hook)(const Variant &p_value, bool p_deep, int p_mode, int p_recursion_count);
/// Called when an outermost deep array or dictionary duplication ends.
extern void (*variant_duplicate_finished_hook)();
/// Calls `variant_duplicate_finished_hook` when one is installed.
void variant_duplicate_finished();

/// The held `Array` of an `ARRAY` value (a new empty array otherwise).
Array variant_to_array(const Variant &p_value);
/// The held `Callable` of a `CALLABLE` value (the null callable otherwise).
Callable variant_to_callable(const Variant &p_value);
/// The text of a `STRING` or `STRING_NAME` value (empty otherwise).
String variant_text(const Variant &p_value);
