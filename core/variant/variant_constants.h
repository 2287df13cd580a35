#pragma once

// Named constants and integer enumerations of the value types
// (`Vector3.UP`, the named colours, `Vector3.Axis`): per-type tables filled
// once at start-up (`register_builtin_constants`, called by
// `register_variant_tables`) and read-only afterwards, so any thread may
// read them without a lock. Every listing comes out in registration order.
// An out-of-range type is reported; a missing name is not.

#include "core/variant/variant.h"

template <class T>
class List;

/// The queries over the constant and enumeration tables of the value types.
class VariantConstants {
public:
	/// Appends the constant names of `p_type` in registration order.
	static void get_constants_for_type(Variant::Type p_type, List<StringName> *p_constants);
	/// The number of constants of `p_type`.
	static int get_constants_count_for_type(Variant::Type p_type);
	/// True when `p_type` has the constant.
	static bool has_constant(Variant::Type p_type, const StringName &p_value);
	/// The constant's value; Nil (and `*r_valid` false) when unknown.
	static Variant get_constant_value(Variant::Type p_type, const StringName &p_value, bool *r_valid = nullptr);
	/// Appends the enumeration names of `p_type` in registration order.
	static void get_enums_for_type(Variant::Type p_type, List<StringName> *p_enums);
	/// Appends the member names of one enumeration of `p_type`, in order;
	/// nothing for an unknown enumeration.
	static void get_enumerations_for_enum(Variant::Type p_type, const StringName &p_enum_name, List<StringName> *p_enumerations);
	/// The member's value, or -1 (silently) when the enumeration or member is
	/// unknown; `*r_valid` tells the two apart.
	static int get_enum_value(Variant::Type p_type, const StringName &p_enum_name, const StringName &p_enumeration, bool *r_valid = nullptr);
	/// True when `p_type` has the enumeration.
	static bool has_enum(Variant::Type p_type, const StringName &p_enum_name);
	/// The enumeration holding the member, or the empty name.
	static StringName get_enum_for_enumeration(Variant::Type p_type, const StringName &p_enumeration);
	/// Registration: sets `p_type`'s constant `p_name` to a copy of
	/// `p_value` (a later value under the same name replaces the earlier).
	/// Start-up only; does nothing before the tables exist.
	static void add_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value);
	/// Registration: enters `p_constant` = `p_value` in enumeration `p_enum`
	/// of `p_type` (created on first use); the member's enumeration becomes
	/// `p_enum`, also when another enumeration listed the name before.
	static void add_enum_value(Variant::Type p_type, const StringName &p_enum, const StringName &p_constant, int32_t p_value);
	/// Fills the tables (once; later calls do nothing). Main thread, at start-up.
	static void register_builtin_constants();
	/// Empties the tables (shut-down, and tests).
	static void unregister_builtin_constants();
};
