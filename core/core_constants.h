#pragma once

// The global constants that scripts see without a class prefix (SIDE_LEFT,
// KEY_ESCAPE, ERR_FILE_NOT_FOUND, TYPE_INT, ...), each filed under the
// script-facing name of its enumeration ("Side", "Key", "Variant.Type").
// Filled once at start-up by `register_global_constants` and emptied at
// shut-down; read-only (and so safe from any thread) in between.

#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

#include <cstdint>

class String;

/// Read access to the global constants table.
class CoreConstants {
public:
	/// Number of constants in the table.
	static int get_global_constant_count();
	/// The script-facing enumeration name of constant `p_index` ("Side", "Variant.Type").
	static StringName get_global_constant_enum(int p_index);
	/// True when constant `p_index` belongs to a set of flags rather than an ordinary enumeration.
	static bool is_global_constant_bitfield(int p_index);
	/// The constant's name (static text, "SIDE_LEFT").
	static const char *get_global_constant_name(int p_index);
	/// The constant's value.
	static int64_t get_global_constant_value(int p_index);

	/// Whether a constant of that name exists.
	static bool is_global_constant(const StringName &p_name);
	/// The index of the named constant; -1 after a report when there is none.
	static int get_global_constant_index(const StringName &p_name);
	/// Whether `p_enum` names a global enumeration; also accepts the dotted
	/// form "Variant.<Enum>" of an enumeration that lives under `Variant`.
	static bool is_global_enum(const StringName &p_enum);
	/// Appends the enumeration's constants (name, value) to `r_values` in table
	/// order; reports and appends nothing when there is no such enumeration.
	static void get_enum_values(const StringName &p_enum, HashMap<StringName, int64_t> *r_values);
};

/// Fills the global constants table. Needs the interned-name table; called
/// once by core registration.
void register_global_constants();
/// Empties the global constants table (shut-down).
void unregister_global_constants();

// The naming rule of enumeration class names ("Variant::Type" gives
// "Variant.Type") is `enum_qualified_name_to_class_info_name`, property_info.h.

/// The script-facing class name of each global enumeration, in the order in
/// which the table files them: the class name of the enumeration's type
/// description (an int, usage default plus "is enum" or "is bitfield").
/// Equal calls give the same interned name.
namespace enum_class_info_name {
StringName side();
StringName corner();
StringName orientation();
StringName clock_direction();
StringName horizontal_alignment();
StringName vertical_alignment();
StringName inline_alignment();
StringName euler_order();
StringName key();
StringName key_modifier_mask();
StringName key_location();
StringName mouse_button();
StringName mouse_button_mask();
StringName joy_button();
StringName joy_axis();
StringName midi_message();
StringName error();
StringName property_hint();
StringName property_usage_flags();
StringName method_flags();
StringName variant_type();
StringName variant_operator();
} // namespace enum_class_info_name
