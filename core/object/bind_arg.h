#pragma once

// The one conversion layer of method binds: for each parameter or result
// type T, `BindArg<T>` says which `Variant::Type` it is, how it is described,
// and how it is read and written on the three call paths:
//   from_variant / to_variant   generic calls (ordinary conversions);
//   from_payload / to_payload   validated calls (the value already has type T);
//   from_ptr / to_ptr           native pointer calls.
// Integers travel as 64-bit integers, floats as doubles, booleans as one
// byte and objects as object pointers on the pointer path.

#include "core/error/error_list.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include <cstdint>
#include <type_traits>

/// The qualified source name of an enumeration type exposed to scripts;
/// declared with `VARIANT_ENUM_CAST` (bit-field enumerations with
/// `VARIANT_BITFIELD_CAST`).
template <class E>
struct EnumTypeName;

#define VARIANT_ENUM_CAST(m_enum)                                 \
	template <>                                                   \
	struct EnumTypeName<m_enum> {                                 \
		static constexpr const char *qualified_name = #m_enum;    \
		static constexpr bool is_bitfield = false;                \
	};
#define VARIANT_BITFIELD_CAST(m_enum)                             \
	template <>                                                   \
	struct EnumTypeName<m_enum> {                                 \
		static constexpr const char *qualified_name = #m_enum;    \
		static constexpr bool is_bitfield = true;                 \
	};

/// The enumeration-form description of E (int, class name "Class.Enum").
template <class E>
PropertyInfo make_enum_property_info() {
	return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM,
			StringName(enum_qualified_name_to_class_info_name(String(EnumTypeName<E>::qualified_name))));
}
/// The bit-field-form description of E.
template <class E>
PropertyInfo make_bitfield_property_info() {
	return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD,
			StringName(enum_qualified_name_to_class_info_name(String(EnumTypeName<E>::qualified_name))));
}
/// The enumeration name under which E's constants are bound.
template <class E>
StringName get_constant_enum_name() {
	return make_enum_property_info<E>().class_name;
}

/// Binds the enumeration constant `m_constant` of the current class.
#define BIND_ENUM_CONSTANT(m_constant) \
	::ClassDB::bind_integer_constant(get_class_static(), get_constant_enum_name<decltype(m_constant)>(), #m_constant, int64_t(m_constant))
#define BIND_BITFIELD_FLAG(m_constant) \
	::ClassDB::bind_integer_constant(get_class_static(), get_constant_enum_name<decltype(m_constant)>(), #m_constant, int64_t(m_constant), true)

/// Default: a type the `Variant` holds as such (strings, math types,
/// containers, ...). Generic calls convert other values when `Variant` has a
/// conversion to T, else pass T's default value.
template <class T, class = void>
struct BindArg {
	static constexpr Variant::Type TYPE = VariantTraits<T>::TYPE;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static T from_variant(const Variant &p_value) {
		if (p_value.get_type() == TYPE) {
			return VariantTraits<T>::get(p_value);
		}
		if constexpr (std::is_same_v<T, String>) {
			if (p_value.get_type() == Variant::STRING_NAME) {
				return String(VariantTraits<StringName>::get(p_value));
			}
			return T();
		} else if constexpr (std::is_constructible_v<T, const Variant &> || std::is_convertible_v<const Variant &, T>) {
			return static_cast<T>(p_value);
		} else {
			return T();
		}
	}
	static const T &from_payload(const Variant &p_value) { return VariantTraits<T>::get(p_value); }
	static const T &from_ptr(const void *p_ptr) { return *static_cast<const T *>(p_ptr); }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_payload(Variant *r_ret, const T &p_value) {
		if (r_ret->get_type() == TYPE) {
			VariantTraits<T>::get(*r_ret) = p_value;
		} else {
			*r_ret = Variant(p_value);
		}
	}
	static void to_ptr(void *r_ret, const T &p_value) { *static_cast<T *>(r_ret) = p_value; }
};

/// `Variant` itself: any value, described as nil that stands for any value.
template <>
struct BindArg<Variant> {
	static constexpr Variant::Type TYPE = Variant::NIL;
	static PropertyInfo info() { return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT); }
	static const Variant &from_variant(const Variant &p_value) { return p_value; }
	static const Variant &from_payload(const Variant &p_value) { return p_value; }
	static const Variant &from_ptr(const void *p_ptr) { return *static_cast<const Variant *>(p_ptr); }
	static const Variant &to_variant(const Variant &p_value) { return p_value; }
	static void to_payload(Variant *r_ret, const Variant &p_value) { *r_ret = p_value; }
	static void to_ptr(void *r_ret, const Variant &p_value) { *static_cast<Variant *>(r_ret) = p_value; }
};

template <>
struct BindArg<bool> {
	static constexpr Variant::Type TYPE = Variant::BOOL;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static bool from_variant(const Variant &p_value) { return p_value.booleanize(); }
	static bool from_payload(const Variant &p_value) { return VariantTraits<bool>::get(p_value); }
	static bool from_ptr(const void *p_ptr) { return *static_cast<const uint8_t *>(p_ptr) != 0; }
	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static void to_payload(Variant *r_ret, bool p_value) { *r_ret = Variant(p_value); }
	static void to_ptr(void *r_ret, bool p_value) { *static_cast<uint8_t *>(r_ret) = p_value ? 1 : 0; }
};

/// Every integer width: an int value, 64 bits on the pointer path.
template <class T>
struct BindArg<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
	static constexpr Variant::Type TYPE = Variant::INT;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static T from_variant(const Variant &p_value) { return T(static_cast<int64_t>(p_value)); }
	static T from_payload(const Variant &p_value) { return T(VariantTraits<int64_t>::get(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const int64_t *>(p_ptr)); }
	static Variant to_variant(T p_value) { return Variant(int64_t(p_value)); }
	static void to_payload(Variant *r_ret, T p_value) {
		if (r_ret->get_type() == TYPE) {
			VariantTraits<int64_t>::get(*r_ret) = int64_t(p_value);
		} else {
			*r_ret = Variant(int64_t(p_value));
		}
	}
	static void to_ptr(void *r_ret, T p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

/// Single and double precision: a float value, a double on the pointer path.
template <class T>
struct BindArg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
	static constexpr Variant::Type TYPE = Variant::FLOAT;
	static PropertyInfo info() { return PropertyInfo(TYPE, String()); }
	static T from_variant(const Variant &p_value) { return T(static_cast<double>(p_value)); }
	static T from_payload(const Variant &p_value) { return T(VariantTraits<double>::get(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const double *>(p_ptr)); }
	static Variant to_variant(T p_value) { return Variant(double(p_value)); }
	static void to_payload(Variant *r_ret, T p_value) {
		if (r_ret->get_type() == TYPE) {
			VariantTraits<double>::get(*r_ret) = double(p_value);
		} else {
			*r_ret = Variant(double(p_value));
		}
	}
	static void to_ptr(void *r_ret, T p_value) { *static_cast<double *>(r_ret) = double(p_value); }
};

/// Enumerations: int values; described with their enumeration name when
/// declared with `VARIANT_ENUM_CAST`.
template <class T>
struct BindArg<T, std::enable_if_t<std::is_enum_v<T>>> {
	static constexpr Variant::Type TYPE = Variant::INT;
	static PropertyInfo info() {
		if constexpr (requires { EnumTypeName<T>::qualified_name; }) {
			if constexpr (EnumTypeName<T>::is_bitfield) {
				return make_bitfield_property_info<T>();
			} else {
				return make_enum_property_info<T>();
			}
		} else {
			return PropertyInfo(TYPE, String());
		}
	}
	static T from_variant(const Variant &p_value) { return T(static_cast<int64_t>(p_value)); }
	static T from_payload(const Variant &p_value) { return T(VariantTraits<int64_t>::get(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const int64_t *>(p_ptr)); }
	static Variant to_variant(T p_value) { return Variant(int64_t(p_value)); }
	static void to_payload(Variant *r_ret, T p_value) { *r_ret = Variant(int64_t(p_value)); }
	static void to_ptr(void *r_ret, T p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

/// Pointers to engine objects: an object value of class T (null when the
/// value holds no live object of that class).
template <class T>
struct BindArg<T *, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	static constexpr Variant::Type TYPE = Variant::OBJECT;
	static PropertyInfo info() { return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT, T::get_class_static()); }
	static T *from_variant(const Variant &p_value) {
		return p_value.get_type() == Variant::OBJECT ? Object::cast_to<T>(p_value.get_validated_object()) : nullptr;
	}
	static T *from_payload(const Variant &p_value) { return static_cast<T *>(VariantTraits<VariantObject>::get(p_value).obj); }
	static T *from_ptr(const void *p_ptr) { return p_ptr != nullptr ? *static_cast<T *const *>(p_ptr) : nullptr; }
	static Variant to_variant(T *p_value) { return Variant(static_cast<const Object *>(p_value)); }
	static void to_payload(Variant *r_ret, T *p_value) { *r_ret = Variant(static_cast<const Object *>(p_value)); }
	static void to_ptr(void *r_ret, T *p_value) { *static_cast<T **>(r_ret) = p_value; }
};
template <class T>
struct BindArg<const T *, std::enable_if_t<std::is_base_of_v<Object, T>>> : BindArg<T *> {};

/// Counted handles: an object value described as a resource type.
template <class T>
struct BindArg<Ref<T>> {
	static constexpr Variant::Type TYPE = Variant::OBJECT;
	static PropertyInfo info() { return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, String(T::get_class_static())); }
	static Ref<T> from_variant(const Variant &p_value) { return Ref<T>(p_value); }
	static Ref<T> from_payload(const Variant &p_value) { return Ref<T>(p_value); }
	static Ref<T> from_ptr(const void *p_ptr) { return p_ptr != nullptr ? Ref<T>(*static_cast<T *const *>(p_ptr)) : Ref<T>(); }
	static Variant to_variant(const Ref<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_payload(Variant *r_ret, const Ref<T> &p_value) { *r_ret = Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_ptr(void *r_ret, const Ref<T> &p_value) { *static_cast<Ref<T> *>(r_ret) = p_value; }
};

/// The engine's error codes: an int described as the enumeration "Error".
template <>
struct BindArg<Error> {
	static constexpr Variant::Type TYPE = Variant::INT;
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName("Error")); }
	static Error from_variant(const Variant &p_value) { return Error(static_cast<int64_t>(p_value)); }
	static Error from_payload(const Variant &p_value) { return Error(VariantTraits<int64_t>::get(p_value)); }
	static Error from_ptr(const void *p_ptr) { return Error(*static_cast<const int64_t *>(p_ptr)); }
	static Variant to_variant(Error p_value) { return Variant(int64_t(p_value)); }
	static void to_payload(Variant *r_ret, Error p_value) { *r_ret = Variant(int64_t(p_value)); }
	static void to_ptr(void *r_ret, Error p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

/// Object ids: int values (negative for counted objects, as scripts see them).
template <>
struct BindArg<ObjectID> {
	static constexpr Variant::Type TYPE = Variant::INT;
	static PropertyInfo info() { return PropertyInfo(TYPE, String(), PROPERTY_HINT_INT_IS_OBJECTID); }
	static ObjectID from_variant(const Variant &p_value) { return ObjectID(static_cast<int64_t>(p_value)); }
	static ObjectID from_payload(const Variant &p_value) { return ObjectID(VariantTraits<int64_t>::get(p_value)); }
	static ObjectID from_ptr(const void *p_ptr) { return ObjectID(*static_cast<const int64_t *>(p_ptr)); }
	static Variant to_variant(ObjectID p_value) { return Variant(int64_t(p_value)); }
	static void to_payload(Variant *r_ret, ObjectID p_value) { *r_ret = Variant(int64_t(p_value)); }
	static void to_ptr(void *r_ret, ObjectID p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

/// The conversion of a declared parameter type (`const String &` → `String`).
template <class P>
using BindArgOf = BindArg<std::remove_cvref_t<P>>;
