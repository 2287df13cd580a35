"""Built-in methods of Projection, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "PROJECTION": [
        ("create_depth_correction", ["BOOL"], "PROJECTION", "static", {"fn": "projection_create_depth_correction"}),
        ("create_light_atlas_rect", ["RECT2"], "PROJECTION", "static", {"fn": "projection_create_light_atlas_rect"}),
        ("create_perspective", ["FLOAT", "FLOAT", "FLOAT", "FLOAT", ("BOOL", "false")], "PROJECTION", "static", {"fn": "projection_create_perspective"}),
        ("create_perspective_hmd", ["FLOAT", "FLOAT", "FLOAT", "FLOAT", "BOOL", "INT", "FLOAT", "FLOAT"], "PROJECTION", "static", {"fn": "projection_create_perspective_hmd"}),
        ("create_for_hmd", ["INT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "PROJECTION", "static"),
        ("create_orthogonal", ["FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "PROJECTION", "static", {"fn": "projection_create_orthogonal"}),
        ("create_orthogonal_aspect", ["FLOAT", "FLOAT", "FLOAT", "FLOAT", ("BOOL", "false")], "PROJECTION", "static", {"fn": "projection_create_orthogonal_aspect"}),
        ("create_frustum", ["FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT"], "PROJECTION", "static", {"fn": "projection_create_frustum"}),
        ("create_frustum_aspect", ["FLOAT", "FLOAT", "VECTOR2", "FLOAT", "FLOAT", ("BOOL", "false")], "PROJECTION", "static", {"fn": "projection_create_frustum_aspect"}),
        ("create_fit_aabb", ["AABB"], "PROJECTION", "static", {"fn": "projection_create_fit_aabb"}),
        ("determinant", [], "FLOAT", "const"),
        ("perspective_znear_adjusted", ["FLOAT"], "PROJECTION", "const"),
        ("get_projection_plane", ["INT"], "PLANE", "const"),
        ("flipped_y", [], "PROJECTION", "const"),
        ("jitter_offseted", ["VECTOR2"], "PROJECTION", "const"),
        ("get_fovy", ["FLOAT", "FLOAT"], "FLOAT", "static", {"fn": "projection_get_fovy"}),
        ("get_z_far", [], "FLOAT", "const"),
        ("get_z_near", [], "FLOAT", "const"),
        ("get_aspect", [], "FLOAT", "const"),
        ("get_fov", [], "FLOAT", "const"),
        ("is_orthogonal", [], "BOOL", "const"),
        ("get_viewport_half_extents", [], "VECTOR2", "const"),
        ("get_far_plane_half_extents", [], "VECTOR2", "const"),
        ("inverse", [], "PROJECTION", "const"),
        ("get_pixels_per_meter", ["INT"], "INT", "const"),
        ("get_lod_multiplier", [], "FLOAT", "const"),
    ],
}
