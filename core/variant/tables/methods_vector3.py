"""Built-in methods of Vector3 and Vector3i, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "VECTOR3": [
        ("min_axis_index", [], "INT", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("angle_to", ["VECTOR3"], "FLOAT", "const"),
        ("signed_angle_to", ["VECTOR3", "VECTOR3"], "FLOAT", "const", {"fn": "vector3_signed_angle_to"}),
        ("direction_to", ["VECTOR3"], "VECTOR3", "const"),
        ("distance_to", ["VECTOR3"], "FLOAT", "const"),
        ("distance_squared_to", ["VECTOR3"], "FLOAT", "const"),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "FLOAT", "const"),
        ("limit_length", [("FLOAT", "1.0")], "VECTOR3", "const"),
        ("normalized", [], "VECTOR3", "const"),
        ("is_normalized", [], "BOOL", "const"),
        ("is_equal_approx", ["VECTOR3"], "BOOL", "const"),
        ("is_zero_approx", [], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("inverse", [], "VECTOR3", "const"),
        ("clamp", ["VECTOR3", "VECTOR3"], "VECTOR3", "const"),
        ("clampf", ["FLOAT", "FLOAT"], "VECTOR3", "const"),
        ("snapped", ["VECTOR3"], "VECTOR3", "const"),
        ("snappedf", ["FLOAT"], "VECTOR3", "const"),
        ("rotated", ["VECTOR3", "FLOAT"], "VECTOR3", "const"),
        ("lerp", ["VECTOR3", "FLOAT"], "VECTOR3", "const"),
        ("slerp", ["VECTOR3", "FLOAT"], "VECTOR3", "const", {"fn": "vector3_slerp"}),
        ("cubic_interpolate", ["VECTOR3", "VECTOR3", "VECTOR3", "FLOAT"], "VECTOR3", "const"),
        ("cubic_interpolate_in_time", ["VECTOR3", "VECTOR3", "VECTOR3", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "VECTOR3", "const", {"fn": "vector3_cubic_interpolate_in_time"}),
        ("bezier_interpolate", ["VECTOR3", "VECTOR3", "VECTOR3", "FLOAT"], "VECTOR3", "const", {"fn": "vector3_bezier_interpolate"}),
        ("bezier_derivative", ["VECTOR3", "VECTOR3", "VECTOR3", "FLOAT"], "VECTOR3", "const", {"fn": "vector3_bezier_derivative"}),
        ("move_toward", ["VECTOR3", "FLOAT"], "VECTOR3", "const"),
        ("dot", ["VECTOR3"], "FLOAT", "const"),
        ("cross", ["VECTOR3"], "VECTOR3", "const"),
        ("outer", ["VECTOR3"], "BASIS", "const"),
        ("abs", [], "VECTOR3", "const"),
        ("floor", [], "VECTOR3", "const"),
        ("ceil", [], "VECTOR3", "const"),
        ("round", [], "VECTOR3", "const"),
        ("posmod", ["FLOAT"], "VECTOR3", "const"),
        ("posmodv", ["VECTOR3"], "VECTOR3", "const"),
        ("project", ["VECTOR3"], "VECTOR3", "const"),
        ("slide", ["VECTOR3"], "VECTOR3", "const"),
        ("bounce", ["VECTOR3"], "VECTOR3", "const"),
        ("reflect", ["VECTOR3"], "VECTOR3", "const"),
        ("sign", [], "VECTOR3", "const"),
        ("octahedron_encode", [], "VECTOR2", "const"),
        ("min", ["VECTOR3"], "VECTOR3", "const"),
        ("minf", ["FLOAT"], "VECTOR3", "const", {"fn": "vector3_minf"}),
        ("max", ["VECTOR3"], "VECTOR3", "const"),
        ("maxf", ["FLOAT"], "VECTOR3", "const", {"fn": "vector3_maxf"}),
        ("octahedron_decode", ["VECTOR2"], "VECTOR3", "static"),
    ],
    "VECTOR3I": [
        ("min_axis_index", [], "INT", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("distance_to", ["VECTOR3I"], "FLOAT", "const", {"fn": "vector3i_distance_to"}),
        ("distance_squared_to", ["VECTOR3I"], "INT", "const", {"fn": "vector3i_distance_squared_to"}),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "INT", "const"),
        ("sign", [], "VECTOR3I", "const"),
        ("abs", [], "VECTOR3I", "const"),
        ("clamp", ["VECTOR3I", "VECTOR3I"], "VECTOR3I", "const"),
        ("clampi", ["INT", "INT"], "VECTOR3I", "const"),
        ("snapped", ["VECTOR3I"], "VECTOR3I", "const"),
        ("snappedi", ["INT"], "VECTOR3I", "const"),
        ("min", ["VECTOR3I"], "VECTOR3I", "const"),
        ("mini", ["INT"], "VECTOR3I", "const", {"fn": "vector3i_mini"}),
        ("max", ["VECTOR3I"], "VECTOR3I", "const"),
        ("maxi", ["INT"], "VECTOR3I", "const", {"fn": "vector3i_maxi"}),
    ],
}
