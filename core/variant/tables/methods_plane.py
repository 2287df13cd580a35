"""Built-in methods of Plane, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "PLANE": [
        ("normalized", [], "PLANE", "const"),
        ("get_center", [], "VECTOR3", "const"),
        ("is_equal_approx", ["PLANE"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("is_point_over", ["VECTOR3"], "BOOL", "const"),
        ("distance_to", ["VECTOR3"], "FLOAT", "const"),
        ("has_point", ["VECTOR3", ("FLOAT", "0.00001")], "BOOL", "const"),
        ("project", ["VECTOR3"], "VECTOR3", "const"),
        ("intersect_3", ["PLANE", "PLANE"], "NIL", "const", {"fn": "plane_intersect_3"}),
        ("intersects_ray", ["VECTOR3", "VECTOR3"], "NIL", "const", {"fn": "plane_intersects_ray"}),
        ("intersects_segment", ["VECTOR3", "VECTOR3"], "NIL", "const", {"fn": "plane_intersects_segment"}),
    ],
}
