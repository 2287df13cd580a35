"""PackedByteArray's own built-in methods, registered after the methods it
shares with the other packed arrays (methods_packed.py), in this order.

Row format: see methods_vector2.py; kind "modifying" marks a method that is
not const. Each operation is `func_PackedByteArray_<name>` of
core/variant/variant_call_packed.h, except where "fn" names another.

scripts/generate_variant_methods.py turns these rows into registration code.
"""

_TEXT = ["get_string_from_ascii", "get_string_from_utf8", "get_string_from_utf16", "get_string_from_utf32",
         "get_string_from_wchar"]
_DECODE_INT = ["decode_u8", "decode_s8", "decode_u16", "decode_s16", "decode_u32", "decode_s32", "decode_u64", "decode_s64"]
_DECODE_FLOAT = ["decode_half", "decode_float", "decode_double"]
_REINTERPRET = [
    ("to_int32_array", "PACKED_INT32_ARRAY", "decode_s32_array"),
    ("to_int64_array", "PACKED_INT64_ARRAY", "decode_s64_array"),
    ("to_float32_array", "PACKED_FLOAT32_ARRAY", "decode_float_array"),
    ("to_float64_array", "PACKED_FLOAT64_ARRAY", "decode_double_array"),
    ("to_vector2_array", "PACKED_VECTOR2_ARRAY", "decode_vector2_array"),
    ("to_vector3_array", "PACKED_VECTOR3_ARRAY", "decode_vector3_array"),
    ("to_vector4_array", "PACKED_VECTOR4_ARRAY", "decode_vector4_array"),
    ("to_color_array", "PACKED_COLOR_ARRAY", "decode_color_array"),
]
_ENCODE_INT = ["encode_u8", "encode_s8", "encode_u16", "encode_s16", "encode_u32", "encode_s32", "encode_u64", "encode_s64"]
_ENCODE_FLOAT = ["encode_half", "encode_float", "encode_double"]


def _row(name, args, ret, kind, impl=None):
    return (name, args, ret, kind, {"fn": f"func_PackedByteArray_{impl or name}"})


ROWS = (
    [_row(n, [], "STRING", "const") for n in _TEXT]
    + [_row("get_string_from_multibyte_char", [("STRING", "")], "STRING", "const"),
       _row("hex_encode", [], "STRING", "const"),
       _row("compress", [("INT", "0")], "PACKED_BYTE_ARRAY", "const"),
       _row("decompress", ["INT", ("INT", "0")], "PACKED_BYTE_ARRAY", "const"),
       _row("decompress_dynamic", ["INT", ("INT", "0")], "PACKED_BYTE_ARRAY", "const")]
    + [_row(n, ["INT"], "INT", "const") for n in _DECODE_INT]
    + [_row(n, ["INT"], "FLOAT", "const") for n in _DECODE_FLOAT]
    + [_row("has_encoded_var", ["INT", ("BOOL", "false")], "BOOL", "const"),
       _row("decode_var", ["INT", ("BOOL", "false")], "NIL", "const"),
       _row("decode_var_size", ["INT", ("BOOL", "false")], "INT", "const")]
    + [_row(n, [], ret, "const", impl) for n, ret, impl in _REINTERPRET]
    + [_row(n, [("INT", "0"), ("INT", "-1")], "VOID", "modifying") for n in ["bswap16", "bswap32", "bswap64"]]
    + [_row(n, ["INT", "INT"], "VOID", "modifying") for n in _ENCODE_INT]
    + [_row(n, ["INT", "FLOAT"], "VOID", "modifying") for n in _ENCODE_FLOAT]
    + [_row("encode_var", ["INT", "NIL", ("BOOL", "false")], "INT", "modifying")]
)

TYPES = {"PACKED_BYTE_ARRAY": ROWS}
