"""Built-in methods of Basis, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "BASIS": [
        ("inverse", [], "BASIS", "const"),
        ("transposed", [], "BASIS", "const"),
        ("orthonormalized", [], "BASIS", "const"),
        ("determinant", [], "FLOAT", "const"),
        ("rotated", ["VECTOR3", "FLOAT"], "BASIS", "const"),
        ("scaled", ["VECTOR3"], "BASIS", "const"),
        ("scaled_local", ["VECTOR3"], "BASIS", "const"),
        ("get_scale", [], "VECTOR3", "const"),
        ("get_euler", [("INT", "2")], "VECTOR3", "const"),
        ("tdotx", ["VECTOR3"], "FLOAT", "const"),
        ("tdoty", ["VECTOR3"], "FLOAT", "const"),
        ("tdotz", ["VECTOR3"], "FLOAT", "const"),
        ("slerp", ["BASIS", "FLOAT"], "BASIS", "const"),
        ("is_conformal", [], "BOOL", "const"),
        ("is_equal_approx", ["BASIS"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("get_rotation_quaternion", [], "QUATERNION", "const"),
        ("looking_at", ["VECTOR3", ("VECTOR3", "0, 1, 0"), ("BOOL", "false")], "BASIS", "static"),
        ("from_scale", ["VECTOR3"], "BASIS", "static"),
        ("from_euler", ["VECTOR3", ("INT", "2")], "BASIS", "static"),
    ],
}
