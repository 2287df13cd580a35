"""Built-in methods of Quaternion, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "QUATERNION": [
        ("length", [], "FLOAT", "const"),
        ("length_squared", [], "FLOAT", "const"),
        ("normalized", [], "QUATERNION", "const"),
        ("is_normalized", [], "BOOL", "const"),
        ("is_equal_approx", ["QUATERNION"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("inverse", [], "QUATERNION", "const"),
        ("log", [], "QUATERNION", "const"),
        ("exp", [], "QUATERNION", "const"),
        ("angle_to", ["QUATERNION"], "FLOAT", "const"),
        ("dot", ["QUATERNION"], "FLOAT", "const"),
        ("slerp", ["QUATERNION", "FLOAT"], "QUATERNION", "const"),
        ("slerpni", ["QUATERNION", "FLOAT"], "QUATERNION", "const"),
        ("spherical_cubic_interpolate", ["QUATERNION", "QUATERNION", "QUATERNION", "FLOAT"], "QUATERNION", "const"),
        ("spherical_cubic_interpolate_in_time", ["QUATERNION", "QUATERNION", "QUATERNION", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "QUATERNION", "const"),
        ("get_euler", [("INT", "2")], "VECTOR3", "const"),
        ("from_euler", ["VECTOR3"], "QUATERNION", "static"),
        ("get_axis", [], "VECTOR3", "const"),
        ("get_angle", [], "FLOAT", "const"),
    ],
}
