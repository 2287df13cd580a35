#pragma once

// Method-bind conversions of `TypedArray<T>`: an array value, described to
// scripts as an array of T (hint "array type", hint text T's type name).

#include "core/object/bind_arg.h"
#include "core/variant/typed_array.h"

template <class T>
struct BindArg<TypedArray<T>> {
	static constexpr Variant::Type TYPE = Variant::ARRAY;
	static PropertyInfo info() {
		return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, Variant::get_type_name(TypedArray<T>::ELEMENT_TYPE));
	}
	static TypedArray<T> from_variant(const Variant &p_value) {
		return p_value.get_type() == Variant::ARRAY ? TypedArray<T>(VariantTraits<Array>::get(p_value)) : TypedArray<T>();
	}
	static TypedArray<T> from_payload(const Variant &p_value) { return TypedArray<T>(VariantTraits<Array>::get(p_value)); }
	static TypedArray<T> from_ptr(const void *p_ptr) { return TypedArray<T>(*static_cast<const Array *>(p_ptr)); }
	static Variant to_variant(const TypedArray<T> &p_value) { return Variant(static_cast<const Array &>(p_value)); }
	static void to_payload(Variant *r_ret, const TypedArray<T> &p_value) { *r_ret = Variant(static_cast<const Array &>(p_value)); }
	static void to_ptr(void *r_ret, const TypedArray<T> &p_value) { *static_cast<Array *>(r_ret) = p_value; }
};
