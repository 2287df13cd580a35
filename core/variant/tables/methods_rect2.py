"""Built-in methods of Rect2 and Rect2i, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "RECT2": [
        ("get_center", [], "VECTOR2", "const"),
        ("get_area", [], "FLOAT", "const"),
        ("has_area", [], "BOOL", "const"),
        ("has_point", ["VECTOR2"], "BOOL", "const"),
        ("is_equal_approx", ["RECT2"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("intersects", ["RECT2", ("BOOL", "false")], "BOOL", "const"),
        ("encloses", ["RECT2"], "BOOL", "const"),
        ("intersection", ["RECT2"], "RECT2", "const"),
        ("merge", ["RECT2"], "RECT2", "const"),
        ("expand", ["VECTOR2"], "RECT2", "const"),
        ("get_support", ["VECTOR2"], "VECTOR2", "const"),
        ("grow", ["FLOAT"], "RECT2", "const"),
        ("grow_side", ["INT", "FLOAT"], "RECT2", "const"),
        ("grow_individual", ["FLOAT", "FLOAT", "FLOAT", "FLOAT"], "RECT2", "const"),
        ("abs", [], "RECT2", "const"),
    ],
    "RECT2I": [
        ("get_center", [], "VECTOR2I", "const"),
        ("get_area", [], "INT", "const"),
        ("has_area", [], "BOOL", "const"),
        ("has_point", ["VECTOR2I"], "BOOL", "const"),
        ("intersects", ["RECT2I"], "BOOL", "const"),
        ("encloses", ["RECT2I"], "BOOL", "const"),
        ("intersection", ["RECT2I"], "RECT2I", "const"),
        ("merge", ["RECT2I"], "RECT2I", "const"),
        ("expand", ["VECTOR2I"], "RECT2I", "const"),
        ("grow", ["INT"], "RECT2I", "const"),
        ("grow_side", ["INT", "INT"], "RECT2I", "const"),
        ("grow_individual", ["INT", "INT", "INT", "INT"], "RECT2I", "const"),
        ("abs", [], "RECT2I", "const"),
    ],
}
