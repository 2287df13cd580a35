"""Built-in methods of AABB, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "AABB": [
        ("abs", [], "AABB", "const"),
        ("get_center", [], "VECTOR3", "const"),
        ("get_volume", [], "FLOAT", "const"),
        ("has_volume", [], "BOOL", "const"),
        ("has_surface", [], "BOOL", "const"),
        ("has_point", ["VECTOR3"], "BOOL", "const"),
        ("is_equal_approx", ["AABB"], "BOOL", "const"),
        ("is_finite", [], "BOOL", "const"),
        ("intersects", ["AABB"], "BOOL", "const"),
        ("encloses", ["AABB"], "BOOL", "const"),
        ("intersects_plane", ["PLANE"], "BOOL", "const"),
        ("intersection", ["AABB"], "AABB", "const"),
        ("merge", ["AABB"], "AABB", "const"),
        ("expand", ["VECTOR3"], "AABB", "const"),
        ("grow", ["FLOAT"], "AABB", "const"),
        ("get_support", ["VECTOR3"], "VECTOR3", "const"),
        ("get_longest_axis", [], "VECTOR3", "const"),
        ("get_longest_axis_index", [], "INT", "const"),
        ("get_longest_axis_size", [], "FLOAT", "const"),
        ("get_shortest_axis", [], "VECTOR3", "const"),
        ("get_shortest_axis_index", [], "INT", "const"),
        ("get_shortest_axis_size", [], "FLOAT", "const"),
        ("get_endpoint", ["INT"], "VECTOR3", "const"),
        ("intersects_segment", ["VECTOR3", "VECTOR3"], "NIL", "const", {"fn": "aabb_intersects_segment"}),
        ("intersects_ray", ["VECTOR3", "VECTOR3"], "NIL", "const", {"fn": "aabb_intersects_ray"}),
    ],
}
