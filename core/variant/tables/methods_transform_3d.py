"""Built-in methods of Transform3D, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "TRANSFORM3D": [
        ("inverse", [], "TRANSFORM3D", "const"),
        ("affine_inverse", [], "TRANSFORM3D", "const"),
        ("orthonormalized", [], "TRANSFORM3D", "const"),
        ("rotated", ["VECTOR3", "FLOAT"], "TRANSFORM3D", "const"),
        ("rotated_local", ["VECTOR3", "FLOAT"], "TRANSFORM3D", "const"),
        ("scaled", ["VECTOR3"], "TRANSFORM3D", "const"),
        ("scaled_local", ["VECTOR3"], "TRANSFORM3D", "const"),
        ("translated", ["VECTOR3"], "TRANSFORM3D", "const"),
        ("translated_local", ["VECTOR3"], "TRANSFORM3D", "const"),
        ("looking_at", ["VECTOR3", ("VECTOR3", "0, 1, 0"), ("BOOL", "false")], "TRANSFORM3D", "const"),
        ("interpolate_with", ["TRANSFORM3D", "FLOAT"], "TRANSFORM3D", "const"),
        ("is_equal_approx", ["TRANSFORM3D"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
    ],
}
