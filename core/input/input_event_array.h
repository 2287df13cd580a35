#pragma once

// An array of input events as scripts see it: an `Array` typed to the
// `InputEvent` class, described to scripts as an array of `InputEvent`.

#include "core/object/bind_arg.h"
#include "core/variant/array.h"

/// An `Array` whose elements are `InputEvent` objects (element type OBJECT,
/// class "InputEvent"). Adds no state.
class InputEventArray : public Array {
public:
	/// A new, empty array typed to `InputEvent`.
	InputEventArray() { set_typed(Variant::OBJECT, StringName("InputEvent"), Variant()); }
	/// Shares `p_array`.
	InputEventArray(const Array &p_array) :
			Array(p_array) {}
};

/// Method-bind conversions: an array value with the hint "array type" and the hint text "InputEvent".
template <>
struct BindArg<InputEventArray> {
	static constexpr Variant::Type TYPE = Variant::ARRAY;
	static PropertyInfo info() { return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, "InputEvent"); }
	static InputEventArray from_variant(const Variant &p_value) {
		return p_value.get_type() == Variant::ARRAY ? InputEventArray(VariantTraits<Array>::get(p_value)) : InputEventArray();
	}
	static InputEventArray from_payload(const Variant &p_value) { return InputEventArray(VariantTraits<Array>::get(p_value)); }
	static InputEventArray from_ptr(const void *p_ptr) { return InputEventArray(*static_cast<const Array *>(p_ptr)); }
	static Variant to_variant(const InputEventArray &p_value) { return Variant(static_cast<const Array &>(p_value)); }
	static void to_payload(Variant *r_ret, const InputEventArray &p_value) { *r_ret = Variant(static_cast<const Array &>(p_value)); }
	static void to_ptr(void *r_ret, const InputEventArray &p_value) { *static_cast<Array *>(r_ret) = p_value; }
};
