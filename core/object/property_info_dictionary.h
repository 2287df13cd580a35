#pragma once

// The value forms of descriptions, as scripts receive them: a property
// description or a method description as a `Dictionary`.

#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/typed_array.h"

/// Keys in insertion order: "name" (String), "class_name" (StringName),
/// "type", "hint", "hint_string" (String), "usage".
Dictionary property_info_to_dictionary(const PropertyInfo &p_info);
/// Keys in insertion order: "name" (String), "args" (an array of property
/// dictionaries), "default_args", "flags", "id", "return" (a property
/// dictionary).
Dictionary method_info_to_dictionary(const MethodInfo &p_info);
/// One property dictionary per description, in list order.
TypedArray<Dictionary> property_list_to_array(const List<PropertyInfo> &p_list);
/// One method dictionary per description, in list order.
TypedArray<Dictionary> method_list_to_array(const List<MethodInfo> &p_list);
