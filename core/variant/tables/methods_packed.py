"""Built-in methods shared by the ten packed arrays, in registration order.

One template list (COMMON) gives the rows of every packed array; "E" in it
stands for the type of one element as scripts see it, "P" for the array
type itself, and "{e}" in an operation name for the C++ element type. The
operations are the templates of core/variant/variant_call_packed.h.

Row format: see methods_vector2.py. Kind "modifying" marks a method that is
not const (it may change its receiver). PackedByteArray lacks
to_byte_array; its own methods follow in methods_packed_byte.py.

scripts/generate_variant_methods.py turns these rows into registration code.
"""

# (array type, C++ element type, script type of one element)
PACKED = [
    ("PACKED_BYTE_ARRAY", "uint8_t", "INT"),
    ("PACKED_INT32_ARRAY", "int32_t", "INT"),
    ("PACKED_INT64_ARRAY", "int64_t", "INT"),
    ("PACKED_FLOAT32_ARRAY", "float", "FLOAT"),
    ("PACKED_FLOAT64_ARRAY", "double", "FLOAT"),
    ("PACKED_STRING_ARRAY", "String", "STRING"),
    ("PACKED_VECTOR2_ARRAY", "Vector2", "VECTOR2"),
    ("PACKED_VECTOR3_ARRAY", "Vector3", "VECTOR3"),
    ("PACKED_COLOR_ARRAY", "Color", "COLOR"),
    ("PACKED_VECTOR4_ARRAY", "Vector4", "VECTOR4"),
]

# (name, arguments, return type, kind, operation template)
COMMON = [
    ("get", ["INT"], "E", "const", "packed_get"),
    ("set", ["INT", "E"], "VOID", "modifying", "packed_set"),
    ("size", [], "INT", "const", "packed_size"),
    ("is_empty", [], "BOOL", "const", "packed_is_empty"),
    ("push_back", ["E"], "BOOL", "modifying", "packed_push_back"),
    ("append", ["E"], "BOOL", "modifying", "packed_push_back"),
    ("append_array", ["P"], "VOID", "modifying", "packed_append_array"),
    ("remove_at", ["INT"], "VOID", "modifying", "packed_remove_at"),
    ("insert", ["INT", "E"], "INT", "modifying", "packed_insert"),
    ("fill", ["E"], "VOID", "modifying", "packed_fill"),
    ("resize", ["INT"], "INT", "modifying", "packed_resize"),
    ("clear", [], "VOID", "modifying", "packed_clear"),
    ("has", ["E"], "BOOL", "const", "packed_has"),
    ("reverse", [], "VOID", "modifying", "packed_reverse"),
    ("slice", ["INT", ("INT", "2147483647")], "P", "const", "packed_slice"),
    ("to_byte_array", [], "PACKED_BYTE_ARRAY", "const", "packed_to_byte_array"),
    ("sort", [], "VOID", "modifying", "packed_sort"),
    ("bsearch", ["E", ("BOOL", "true")], "INT", "modifying", "packed_bsearch"),
    ("duplicate", [], "P", "modifying", "packed_duplicate"),
    ("find", ["E", ("INT", "0")], "INT", "const", "packed_find"),
    ("rfind", ["E", ("INT", "-1")], "INT", "const", "packed_rfind"),
    ("count", ["E"], "INT", "const", "packed_count"),
    ("erase", ["E"], "BOOL", "modifying", "packed_erase"),
]


def _resolve(t, array, element):
    if isinstance(t, tuple):
        return (_resolve(t[0], array, element),) + t[1:]
    return {"E": element, "P": array}.get(t, t)


# Methods without result whose generic call leaves the caller's result as
# passed instead of clearing it to Nil.
KEEPS_RESULT = {"set"}


def rows_of(array, cpp_element, element):
    rows = []
    for name, args, ret, kind, op in COMMON:
        if name == "to_byte_array" and array == "PACKED_BYTE_ARRAY":
            continue
        options = {"fn": f"{op}<{cpp_element}>"}
        if name in KEEPS_RESULT:
            options["wrap"] = "BuiltinKeepsResult"
        rows.append((name, [_resolve(a, array, element) for a in args], _resolve(ret, array, element), kind, options))
    return rows


TYPES = {array: rows_of(array, cpp, element) for array, cpp, element in PACKED}
