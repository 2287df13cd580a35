"""PackedByteArray's own built-in methods, registered after the methods it
shares with the other packed arrays (methods_packed.py), in this order.

Row format: see methods_vector2.py; kind "modifying" marks a method that is
not const. Each operation is `func_PackedByteArray_<name>` of
core/variant/variant_call_packed.h, except the fixed-width numbers, byte
swappers and reinterpreters, which are templates over the stored type or the
unit width
(core/variant/variant_call_packed_byte_views.h). The encoders and byte
swappers leave the caller's result as passed (see BuiltinKeepsResult).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

_TEXT = ["get_string_from_ascii", "get_string_from_utf8", "get_string_from_utf16", "get_string_from_utf32",
         "get_string_from_wchar"]
# (method suffix, stored C++ type, script type), in registration order.
_NUMBERS = [("u8", "uint8_t", "INT"), ("s8", "int8_t", "INT"), ("u16", "uint16_t", "INT"), ("s16", "int16_t", "INT"),
            ("u32", "uint32_t", "INT"), ("s32", "int32_t", "INT"), ("u64", "uint64_t", "INT"), ("s64", "int64_t", "INT"),
            ("half", "PackedHalf", "FLOAT"), ("float", "float", "FLOAT"), ("double", "double", "FLOAT")]
_KEEP = {"wrap": "BuiltinKeepsResult"}
# (method, result type, C++ element type)
_REINTERPRET = [
    ("to_int32_array", "PACKED_INT32_ARRAY", "int32_t"),
    ("to_int64_array", "PACKED_INT64_ARRAY", "int64_t"),
    ("to_float32_array", "PACKED_FLOAT32_ARRAY", "float"),
    ("to_float64_array", "PACKED_FLOAT64_ARRAY", "double"),
    ("to_vector2_array", "PACKED_VECTOR2_ARRAY", "Vector2"),
    ("to_vector3_array", "PACKED_VECTOR3_ARRAY", "Vector3"),
    ("to_vector4_array", "PACKED_VECTOR4_ARRAY", "Vector4"),
    ("to_color_array", "PACKED_COLOR_ARRAY", "Color"),
]


def _row(name, args, ret, kind):
    return (name, args, ret, kind, {"fn": f"func_PackedByteArray_{name}"})


ROWS = (
    [_row(n, [], "STRING", "const") for n in _TEXT]
    + [_row("get_string_from_multibyte_char", [("STRING", "")], "STRING", "const"),
       _row("hex_encode", [], "STRING", "const"),
       _row("compress", [("INT", "0")], "PACKED_BYTE_ARRAY", "const"),
       _row("decompress", ["INT", ("INT", "0")], "PACKED_BYTE_ARRAY", "const"),
       _row("decompress_dynamic", ["INT", ("INT", "0")], "PACKED_BYTE_ARRAY", "const")]
    + [(f"decode_{n}", ["INT"], script, "const", {"fn": f"packed_byte_decode<{t}>"}) for n, t, script in _NUMBERS]
    + [_row("has_encoded_var", ["INT", ("BOOL", "false")], "BOOL", "const"),
       _row("decode_var", ["INT", ("BOOL", "false")], "NIL", "const"),
       _row("decode_var_size", ["INT", ("BOOL", "false")], "INT", "const")]
    + [(n, [], ret, "const", {"fn": f"packed_byte_reinterpret<{t}>"}) for n, ret, t in _REINTERPRET]
    + [(f"bswap{8 * w}", [("INT", "0"), ("INT", "-1")], "VOID", "modifying", {"fn": f"packed_byte_bswap<{w}>", **_KEEP})
       for w in [2, 4, 8]]
    + [(f"encode_{n}", ["INT", script], "VOID", "modifying", {"fn": f"packed_byte_encode<{t}>", **_KEEP})
       for n, t, script in _NUMBERS]
    + [_row("encode_var", ["INT", "NIL", ("BOOL", "false")], "INT", "modifying")]
)

TYPES = {"PACKED_BYTE_ARRAY": ROWS}
