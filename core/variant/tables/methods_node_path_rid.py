"""Built-in methods of RID and NodePath, in registration order.

Row format: see methods_vector2.py.
"""

TYPES = {
    "RID": [
        ("is_valid", [], "BOOL", "const"),
        ("get_id", [], "INT", "const"),
    ],
    "NODE_PATH": [
        ("is_absolute", [], "BOOL", "const"),
        ("get_name_count", [], "INT", "const"),
        ("get_name", ["INT"], "STRING_NAME", "const"),
        ("get_subname_count", [], "INT", "const"),
        ("hash", [], "INT", "const"),
        ("get_subname", ["INT"], "STRING_NAME", "const"),
        ("get_concatenated_names", [], "STRING_NAME", "const"),
        ("get_concatenated_subnames", [], "STRING_NAME", "const"),
        # The default end is the largest 32-bit int, not -1.
        ("slice", ["INT", ("INT", "2147483647")], "NODE_PATH", "const"),
        ("get_as_property_path", [], "NODE_PATH", "const"),
        ("is_empty", [], "BOOL", "const"),
    ],
}
