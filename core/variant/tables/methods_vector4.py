"""Built-in methods of Vector4 and Vector4i, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "VECTOR4": [
        ("min_axis_index", [], "INT", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "FLOAT", "const"),
        ("abs", [], "VECTOR4", "const"),
        ("sign", [], "VECTOR4", "const"),
        ("floor", [], "VECTOR4", "const"),
        ("ceil", [], "VECTOR4", "const"),
        ("round", [], "VECTOR4", "const"),
        ("lerp", ["VECTOR4", "FLOAT"], "VECTOR4", "const"),
        ("cubic_interpolate", ["VECTOR4", "VECTOR4", "VECTOR4", "FLOAT"], "VECTOR4", "const"),
        ("cubic_interpolate_in_time", ["VECTOR4", "VECTOR4", "VECTOR4", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "VECTOR4", "const"),
        ("posmod", ["FLOAT"], "VECTOR4", "const"),
        ("posmodv", ["VECTOR4"], "VECTOR4", "const"),
        ("snapped", ["VECTOR4"], "VECTOR4", "const"),
        ("snappedf", ["FLOAT"], "VECTOR4", "const"),
        ("clamp", ["VECTOR4", "VECTOR4"], "VECTOR4", "const"),
        ("clampf", ["FLOAT", "FLOAT"], "VECTOR4", "const"),
        ("normalized", [], "VECTOR4", "const"),
        ("is_normalized", [], "BOOL", "const"),
        ("direction_to", ["VECTOR4"], "VECTOR4", "const"),
        ("distance_to", ["VECTOR4"], "FLOAT", "const"),
        ("distance_squared_to", ["VECTOR4"], "FLOAT", "const"),
        ("dot", ["VECTOR4"], "FLOAT", "const"),
        ("inverse", [], "VECTOR4", "const"),
        ("is_equal_approx", ["VECTOR4"], "BOOL", "const"),
        ("is_zero_approx", [], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("min", ["VECTOR4"], "VECTOR4", "const"),
        ("minf", ["FLOAT"], "VECTOR4", "const", {"fn": "vector4_minf"}),
        ("max", ["VECTOR4"], "VECTOR4", "const"),
        ("maxf", ["FLOAT"], "VECTOR4", "const", {"fn": "vector4_maxf"}),
    ],
    "VECTOR4I": [
        ("min_axis_index", [], "INT", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "INT", "const"),
        ("sign", [], "VECTOR4I", "const"),
        ("abs", [], "VECTOR4I", "const"),
        ("clamp", ["VECTOR4I", "VECTOR4I"], "VECTOR4I", "const"),
        ("clampi", ["INT", "INT"], "VECTOR4I", "const"),
        ("snapped", ["VECTOR4I"], "VECTOR4I", "const"),
        ("snappedi", ["INT"], "VECTOR4I", "const"),
        ("min", ["VECTOR4I"], "VECTOR4I", "const", {"fn": "vector4i_min"}),
        ("mini", ["INT"], "VECTOR4I", "const", {"fn": "vector4i_mini"}),
        ("max", ["VECTOR4I"], "VECTOR4I", "const", {"fn": "vector4i_max"}),
        ("maxi", ["INT"], "VECTOR4I", "const", {"fn": "vector4i_maxi"}),
        ("distance_to", ["VECTOR4I"], "FLOAT", "const", {"fn": "vector4i_distance_to"}),
        ("distance_squared_to", ["VECTOR4I"], "INT", "const", {"fn": "vector4i_distance_squared_to"}),
    ],
}
