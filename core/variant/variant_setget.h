#pragma once

// The tables behind named, indexed and keyed member access, and the small
// helpers every accessor is built from. Included by the accessor sources and
// the generated registration only; the rest of the engine goes through the
// `Variant` statics declared in variant.h.

#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include <cstdint>

/// One named member of one type: its six accessors and its type.
struct Variant::MemberEntry {
	MemberSetter setter = nullptr;
	MemberGetter getter = nullptr;
	ValidatedSetter validated_setter = nullptr;
	ValidatedGetter validated_getter = nullptr;
	PtrSetter ptr_setter = nullptr;
	PtrGetter ptr_getter = nullptr;
	Type type = NIL;
};

/// The indexed accessors of one type. `valid` is false for types without
/// indexing; every other field is then null/zero.
struct Variant::IndexedAccessInfo {
	IndexedSetter setter = nullptr;
	IndexedGetter getter = nullptr;
	ValidatedIndexedSetter validated_setter = nullptr;
	ValidatedIndexedGetter validated_getter = nullptr;
	PtrIndexedSetter ptr_setter = nullptr;
	PtrIndexedGetter ptr_getter = nullptr;
	IndexedSizeGetter size_func = nullptr;
	Type element_type = NIL;
	uint32_t element_usage = 0;
	bool valid = false;
};

/// The keyed accessors of one type (Dictionary and Object only).
struct Variant::KeyedAccessInfo {
	ValidatedKeyedSetter validated_setter = nullptr;
	ValidatedKeyedGetter validated_getter = nullptr;
	ValidatedKeyedChecker validated_checker = nullptr;
	PtrKeyedSetter ptr_setter = nullptr;
	PtrKeyedGetter ptr_getter = nullptr;
	PtrKeyedChecker ptr_checker = nullptr;
	bool valid = false;
};

/// Start-up registration of each table (called by `register_variant_tables`).
void register_named_members();
/// Empties every type's member lists (names released, storage kept).
void unregister_named_members();
void register_indexed_accessors();
void register_keyed_accessors();
void register_ptr_destructors();

/// Appends one member to a type's lists (registration only).
void variant_add_member(Variant::Type p_type, const char *p_name, const Variant::MemberEntry &p_entry);
/// Sets a type's indexed record (registration only).
void variant_set_indexed_access(Variant::Type p_type, const Variant::IndexedAccessInfo &p_info);
/// Sets a type's keyed record (registration only).
void variant_set_keyed_access(Variant::Type p_type, const Variant::KeyedAccessInfo &p_info);
/// The generated registrations of the table rows (*.gen.cpp).
void register_named_members_generated();
void register_indexed_accessors_generated();

/// Makes `r_value` hold a `T` (releasing what it held when it held another
/// type) and returns the held value for writing.
template <class T>
_FORCE_INLINE_ T &variant_make(Variant &r_value) {
	if (r_value.get_type() != VariantTraits<T>::TYPE) {
		r_value.clear();
		VariantTraits<T>::construct(r_value, T());
		VariantInternal::set_type(r_value, VariantTraits<T>::TYPE);
	}
	return VariantTraits<T>::get(r_value);
}

/// The held value of a `Variant` known to hold `T`, for writing.
template <class T>
_FORCE_INLINE_ T &variant_ref(Variant &p_value) {
	return VariantTraits<T>::get(p_value);
}
template <class T>
_FORCE_INLINE_ const T &variant_ref(const Variant &p_value) {
	return VariantTraits<T>::get(p_value);
}

/// A float truncated toward zero to 32 bits; NaN and values outside the
/// 32-bit range give -2147483648 (what the hardware conversion answers).
_FORCE_INLINE_ int32_t variant_double_to_int32(double p_value) {
	if (!(p_value > -2147483649.0 && p_value < 2147483648.0)) {
		return INT32_MIN;
	}
	return static_cast<int32_t>(p_value);
}

/// The low 32 bits of an integer, two's complement.
_FORCE_INLINE_ int32_t variant_int64_low32(int64_t p_value) {
	return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(p_value)));
}

/// How a member or element of C++ type `M` travels: `Held` is what a
/// `Variant` (and a raw value) of its type holds; `accept` is the generic
/// setter's test and conversion of a value.
template <class M>
struct VariantElementValue {
	using Held = M;
	static constexpr Variant::Type TYPE = VariantTraits<M>::TYPE;
	static M from_held(const Held &p_held) { return p_held; }
	static const Held &to_held(const M &p_value) { return p_value; }
	/// Only a value of exactly the element type is taken.
	static bool accept(const Variant &p_value, M &r_out) {
		if (p_value.get_type() != TYPE) {
			return false;
		}
		r_out = VariantTraits<M>::get(p_value);
		return true;
	}
};

/// 32-bit float components: a float `Variant` holds a double.
template <>
struct VariantElementValue<float> {
	using Held = double;
	static constexpr Variant::Type TYPE = Variant::FLOAT;
	static float from_held(double p_held) { return static_cast<float>(p_held); }
	static double to_held(float p_value) { return p_value; }
	/// A float rounds to single precision; an int converts straight to the
	/// nearest float (not through a double, which could round twice).
	static bool accept(const Variant &p_value, float &r_out) {
		if (p_value.get_type() == Variant::FLOAT) {
			r_out = static_cast<float>(VariantTraits<double>::get(p_value));
			return true;
		}
		if (p_value.get_type() == Variant::INT) {
			r_out = static_cast<float>(VariantTraits<int64_t>::get(p_value));
			return true;
		}
		return false;
	}
};

/// 64-bit float elements (PackedFloat64Array).
template <>
struct VariantElementValue<double> {
	using Held = double;
	static constexpr Variant::Type TYPE = Variant::FLOAT;
	static double from_held(double p_held) { return p_held; }
	static double to_held(double p_value) { return p_value; }
	static bool accept(const Variant &p_value, double &r_out) {
		if (p_value.get_type() == Variant::FLOAT) {
			r_out = VariantTraits<double>::get(p_value);
			return true;
		}
		if (p_value.get_type() == Variant::INT) {
			r_out = static_cast<double>(VariantTraits<int64_t>::get(p_value));
			return true;
		}
		return false;
	}
};

/// Integer elements narrower than 64 bits keep the low bits of an int and
/// truncate a float toward zero (to 32 bits first, then to the width).
template <class I>
struct VariantNarrowIntValue {
	using Held = int64_t;
	static constexpr Variant::Type TYPE = Variant::INT;
	static I from_held(int64_t p_held) { return static_cast<I>(static_cast<uint64_t>(p_held)); }
	static int64_t to_held(I p_value) { return p_value; }
	static bool accept(const Variant &p_value, I &r_out) {
		if (p_value.get_type() == Variant::INT) {
			r_out = from_held(VariantTraits<int64_t>::get(p_value));
			return true;
		}
		if (p_value.get_type() == Variant::FLOAT) {
			r_out = static_cast<I>(static_cast<uint32_t>(variant_double_to_int32(VariantTraits<double>::get(p_value))));
			return true;
		}
		return false;
	}
};
template <>
struct VariantElementValue<int32_t> : VariantNarrowIntValue<int32_t> {};
template <>
struct VariantElementValue<uint8_t> : VariantNarrowIntValue<uint8_t> {};

/// 64-bit integer elements (PackedInt64Array): a float is truncated toward
/// zero; NaN and values outside the 64-bit range give the lowest integer.
template <>
struct VariantElementValue<int64_t> {
	using Held = int64_t;
	static constexpr Variant::Type TYPE = Variant::INT;
	static int64_t from_held(int64_t p_held) { return p_held; }
	static int64_t to_held(int64_t p_value) { return p_value; }
	static bool accept(const Variant &p_value, int64_t &r_out) {
		if (p_value.get_type() == Variant::INT) {
			r_out = VariantTraits<int64_t>::get(p_value);
			return true;
		}
		if (p_value.get_type() == Variant::FLOAT) {
			const double d = VariantTraits<double>::get(p_value);
			r_out = (d >= -9223372036854775808.0 && d < 9223372036854775808.0) ? static_cast<int64_t>(d) : INT64_MIN;
			return true;
		}
		return false;
	}
};
