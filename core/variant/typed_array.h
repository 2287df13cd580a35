#pragma once

// `TypedArray<T>`: an `Array` whose element rule is the built-in type of T,
// for C++ signatures that hand typed arrays to scripts (for example a
// method returning `TypedArray<Vector2i>`). It adds no state: a value is an
// ordinary `Array` that was typed on construction.

#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

/// An `Array` typed to the built-in `Variant` type of T.
template <class T>
class TypedArray : public Array {
public:
	/// The element type of every `TypedArray<T>`.
	static constexpr Variant::Type ELEMENT_TYPE = VariantTraits<T>::TYPE;

	/// A new, empty array typed to T.
	TypedArray() { set_typed(ELEMENT_TYPE, StringName(), Variant()); }
	/// Shares `p_array` when it is typed to T already; otherwise a new typed
	/// array receiving its elements (converted, or refused with a report).
	TypedArray(const Array &p_array) :
			Array(p_array.is_typed() && p_array.get_typed_builtin() == uint32_t(ELEMENT_TYPE) ? p_array : Array(p_array, ELEMENT_TYPE, StringName(), Variant())) {}
};
