#pragma once

// Ready-made descriptions of container and packed-array values, for method
// binds that describe their parameters and results one position at a time.

#include "core/object/property_info.h"

/// Each maker describes an unnamed value of one container type with the
/// default usage; the two array makers describe typed arrays (the element
/// type's name is the hint string).
PropertyInfo make_packed_byte_array_property_info();
PropertyInfo make_packed_string_array_property_info();
PropertyInfo make_packed_int32_array_property_info();
PropertyInfo make_packed_float32_array_property_info();
PropertyInfo make_dictionary_property_info();
/// An `Array` of `Dictionary`.
PropertyInfo make_dictionary_array_property_info();
/// An `Array` of `RID`.
PropertyInfo make_rid_array_property_info();

/// One step of a bind's walk over its parameters: `*r_counter` is the
/// position of the parameter being visited. When it is `p_index`, `r_out`
/// becomes the parameter's description. The counter always advances, so a
/// bind calls one filler per parameter, in order, from a counter of 0.
void fill_packed_byte_array_argument_info(int p_index, int *r_counter, PropertyInfo &r_out);
void fill_packed_string_array_argument_info(int p_index, int *r_counter, PropertyInfo &r_out);
