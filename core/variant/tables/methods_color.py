"""Built-in methods of Color, in registration order.

Each row: (name, arguments, return type, kind[, options]). An argument is a
`Variant::Type` name, or (type, default) where default is the C++ argument
list of that type's constructor. Kind is "const", "static" or "vararg"
(combinations joined with "+"). Options: {"fn": name} when the method runs
a helper of core/variant/variant_call_math.h instead of the member of the
same name (the value type has no such member).

scripts/generate_variant_methods.py turns these rows into registration code.
"""

TYPES = {
    "COLOR": [
        ("to_argb32", [], "INT", "const"),
        ("to_abgr32", [], "INT", "const"),
        ("to_rgba32", [], "INT", "const"),
        ("to_argb64", [], "INT", "const"),
        ("to_abgr64", [], "INT", "const"),
        ("to_rgba64", [], "INT", "const"),
        ("to_html", [("BOOL", "true")], "STRING", "const"),
        ("clamp", [("COLOR", "0, 0, 0, 0"), ("COLOR", "1, 1, 1, 1")], "COLOR", "const"),
        ("inverted", [], "COLOR", "const"),
        ("lerp", ["COLOR", "FLOAT"], "COLOR", "const"),
        ("lightened", ["FLOAT"], "COLOR", "const"),
        ("darkened", ["FLOAT"], "COLOR", "const"),
        ("blend", ["COLOR"], "COLOR", "const"),
        ("get_luminance", [], "FLOAT", "const"),
        ("srgb_to_linear", [], "COLOR", "const"),
        ("linear_to_srgb", [], "COLOR", "const"),
        ("is_equal_approx", ["COLOR"], "BOOL", "const"),
        ("hex", ["INT"], "COLOR", "static"),
        ("hex64", ["INT"], "COLOR", "static"),
        ("html", ["STRING"], "COLOR", "static"),
        ("html_is_valid", ["STRING"], "BOOL", "static"),
        ("from_string", ["STRING", "COLOR"], "COLOR", "static"),
        ("from_hsv", ["FLOAT", "FLOAT", "FLOAT", ("FLOAT", "1.0")], "COLOR", "static"),
        ("from_ok_hsl", ["FLOAT", "FLOAT", "FLOAT", ("FLOAT", "1.0")], "COLOR", "static"),
        ("from_rgbe9995", ["INT"], "COLOR", "static"),
        ("from_rgba8", ["INT", "INT", "INT", ("INT", "255")], "COLOR", "static"),
    ],
}
