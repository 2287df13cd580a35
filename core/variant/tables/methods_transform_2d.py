"""Built-in methods of Transform2D, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "TRANSFORM2D": [
        ("inverse", [], "TRANSFORM2D", "const"),
        ("affine_inverse", [], "TRANSFORM2D", "const"),
        ("get_rotation", [], "FLOAT", "const"),
        ("get_origin", [], "VECTOR2", "const"),
        ("get_scale", [], "VECTOR2", "const"),
        ("get_skew", [], "FLOAT", "const"),
        ("orthonormalized", [], "TRANSFORM2D", "const"),
        ("rotated", ["FLOAT"], "TRANSFORM2D", "const"),
        ("rotated_local", ["FLOAT"], "TRANSFORM2D", "const"),
        ("scaled", ["VECTOR2"], "TRANSFORM2D", "const"),
        ("scaled_local", ["VECTOR2"], "TRANSFORM2D", "const"),
        ("translated", ["VECTOR2"], "TRANSFORM2D", "const"),
        ("translated_local", ["VECTOR2"], "TRANSFORM2D", "const"),
        ("determinant", [], "FLOAT", "const"),
        ("basis_xform", ["VECTOR2"], "VECTOR2", "const"),
        ("basis_xform_inv", ["VECTOR2"], "VECTOR2", "const"),
        ("interpolate_with", ["TRANSFORM2D", "FLOAT"], "TRANSFORM2D", "const"),
        ("is_conformal", [], "BOOL", "const"),
        ("is_equal_approx", ["TRANSFORM2D"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("looking_at", [("VECTOR2", "0, 0")], "TRANSFORM2D", "const"),
    ],
}
