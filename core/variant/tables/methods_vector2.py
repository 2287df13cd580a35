"""Built-in methods of Vector2 and Vector2i, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "VECTOR2": [
        ("angle", [], "FLOAT", "const"),
        ("angle_to", ["VECTOR2"], "FLOAT", "const"),
        ("angle_to_point", ["VECTOR2"], "FLOAT", "const"),
        ("direction_to", ["VECTOR2"], "VECTOR2", "const"),
        ("distance_to", ["VECTOR2"], "FLOAT", "const"),
        ("distance_squared_to", ["VECTOR2"], "FLOAT", "const"),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "FLOAT", "const"),
        ("limit_length", [("FLOAT", "1.0")], "VECTOR2", "const"),
        ("normalized", [], "VECTOR2", "const"),
        ("is_normalized", [], "BOOL", "const"),
        ("is_equal_approx", ["VECTOR2"], "BOOL", "const"),
        ("is_zero_approx", [], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("posmod", ["FLOAT"], "VECTOR2", "const"),
        ("posmodv", ["VECTOR2"], "VECTOR2", "const"),
        ("project", ["VECTOR2"], "VECTOR2", "const"),
        ("lerp", ["VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("slerp", ["VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("cubic_interpolate", ["VECTOR2", "VECTOR2", "VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("cubic_interpolate_in_time", ["VECTOR2", "VECTOR2", "VECTOR2", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "VECTOR2", "const"),
        ("bezier_interpolate", ["VECTOR2", "VECTOR2", "VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("bezier_derivative", ["VECTOR2", "VECTOR2", "VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("min_axis_index", [], "INT", "const"),
        ("move_toward", ["VECTOR2", "FLOAT"], "VECTOR2", "const"),
        ("rotated", ["FLOAT"], "VECTOR2", "const"),
        ("orthogonal", [], "VECTOR2", "const"),
        ("floor", [], "VECTOR2", "const"),
        ("ceil", [], "VECTOR2", "const"),
        ("round", [], "VECTOR2", "const"),
        ("aspect", [], "FLOAT", "const"),
        ("dot", ["VECTOR2"], "FLOAT", "const"),
        ("slide", ["VECTOR2"], "VECTOR2", "const"),
        ("bounce", ["VECTOR2"], "VECTOR2", "const"),
        ("reflect", ["VECTOR2"], "VECTOR2", "const"),
        ("cross", ["VECTOR2"], "FLOAT", "const"),
        ("abs", [], "VECTOR2", "const"),
        ("sign", [], "VECTOR2", "const"),
        ("clamp", ["VECTOR2", "VECTOR2"], "VECTOR2", "const"),
        ("clampf", ["FLOAT", "FLOAT"], "VECTOR2", "const"),
        ("snapped", ["VECTOR2"], "VECTOR2", "const"),
        ("snappedf", ["FLOAT"], "VECTOR2", "const"),
        ("min", ["VECTOR2"], "VECTOR2", "const"),
        ("minf", ["FLOAT"], "VECTOR2", "const"),
        ("max", ["VECTOR2"], "VECTOR2", "const"),
        ("maxf", ["FLOAT"], "VECTOR2", "const"),
        ("from_angle", ["FLOAT"], "VECTOR2", "static"),
    ],
    "VECTOR2I": [
        ("aspect", [], "FLOAT", "const"),
        ("max_axis_index", [], "INT", "const"),
        ("min_axis_index", [], "INT", "const"),
        ("distance_to", ["VECTOR2I"], "FLOAT", "const"),
        ("distance_squared_to", ["VECTOR2I"], "INT", "const"),
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "INT", "const"),
        ("sign", [], "VECTOR2I", "const"),
        ("abs", [], "VECTOR2I", "const"),
        ("clamp", ["VECTOR2I", "VECTOR2I"], "VECTOR2I", "const"),
        ("clampi", ["INT", "INT"], "VECTOR2I", "const"),
        ("snapped", ["VECTOR2I"], "VECTOR2I", "const"),
        ("snappedi", ["INT"], "VECTOR2I", "const"),
        ("min", ["VECTOR2I"], "VECTOR2I", "const"),
        ("mini", ["INT"], "VECTOR2I", "const"),
        ("max", ["VECTOR2I"], "VECTOR2I", "const"),
        ("maxi", ["INT"], "VECTOR2I", "const"),
    ],
}
