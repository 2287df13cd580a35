"""Built-in methods of Dictionary, in registration order.

Row format: see methods_vector2.py. A "NIL" argument or result is a value
of any type; a modifying method has the empty kind.
"""

TYPES = {
    "DICTIONARY": [
        ("size", [], "INT", "const"),
        ("is_empty", [], "BOOL", "const"),
        ("clear", [], "VOID", ""),
        ("assign", ["DICTIONARY"], "VOID", ""),
        ("sort", [], "VOID", ""),
        ("merge", ["DICTIONARY", ("BOOL", "false")], "VOID", ""),
        ("merged", ["DICTIONARY", ("BOOL", "false")], "DICTIONARY", "const"),
        ("has", ["NIL"], "BOOL", "const"),
        ("has_all", ["ARRAY"], "BOOL", "const"),
        ("find_key", ["NIL"], "NIL", "const"),
        ("erase", ["NIL"], "BOOL", ""),
        ("hash", [], "INT", "const"),
        ("keys", [], "ARRAY", "const"),
        ("values", [], "ARRAY", "const"),
        ("duplicate", [("BOOL", "false")], "DICTIONARY", "const"),
        ("duplicate_deep", [("INT", "1")], "DICTIONARY", "const"),
        ("get", ["NIL", ("NIL", "")], "NIL", "const"),
        ("get_or_add", ["NIL", ("NIL", "")], "NIL", ""),
        ("set", ["NIL", "NIL"], "BOOL", ""),
        ("is_typed", [], "BOOL", "const"),
        ("is_typed_key", [], "BOOL", "const"),
        ("is_typed_value", [], "BOOL", "const"),
        ("is_same_typed", ["DICTIONARY"], "BOOL", "const"),
        ("is_same_typed_key", ["DICTIONARY"], "BOOL", "const"),
        ("is_same_typed_value", ["DICTIONARY"], "BOOL", "const"),
        ("get_typed_key_builtin", [], "INT", "const"),
        ("get_typed_value_builtin", [], "INT", "const"),
        ("get_typed_key_class_name", [], "STRING_NAME", "const"),
        ("get_typed_value_class_name", [], "STRING_NAME", "const"),
        ("get_typed_key_script", [], "NIL", "const"),
        ("get_typed_value_script", [], "NIL", "const"),
        ("make_read_only", [], "VOID", ""),
        ("is_read_only", [], "BOOL", "const"),
        ("recursive_equal", ["DICTIONARY", "INT"], "BOOL", "const"),
    ],
}
