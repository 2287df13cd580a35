"""Built-in methods of Callable and Signal, in registration order.

Row format: see methods_vector2.py. Vararg rows ("vararg" in the kind) name
their body with {"fn": name} (core/variant/variant_call_values.h); their
listed arguments are the fixed ones before the free ones. Options of vararg
rows: "arg_names" (registered argument names), "every_index" (the last
fixed argument's type is answered for every index).
"""

TYPES = {
    "CALLABLE": [
        ("create", ["NIL", "STRING_NAME"], "CALLABLE", "static"),
        ("callv", ["ARRAY"], "NIL", "const"),
        ("is_null", [], "BOOL", "const"),
        ("is_custom", [], "BOOL", "const"),
        ("is_standard", [], "BOOL", "const"),
        ("is_valid", [], "BOOL", "const"),
        ("get_object", [], "OBJECT", "const"),
        ("get_object_id", [], "INT", "const", {"fn": "callable_get_object_id"}),
        ("get_method", [], "STRING_NAME", "const"),
        ("get_argument_count", [], "INT", "const", {"fn": "callable_get_argument_count"}),
        ("get_bound_arguments_count", [], "INT", "const"),
        ("get_bound_arguments", [], "ARRAY", "const"),
        ("get_unbound_arguments_count", [], "INT", "const"),
        ("hash", [], "INT", "const"),
        ("bindv", ["ARRAY"], "CALLABLE", ""),
        ("unbind", ["INT"], "CALLABLE", "const"),
        ("call", [], "NIL", "const+vararg", {"fn": "callable_call"}),
        ("call_deferred", [], "VOID", "const+vararg", {"fn": "callable_call_deferred"}),
        ("rpc", [], "VOID", "const+vararg", {"fn": "callable_rpc"}),
        ("rpc_id", ["INT"], "VOID", "const+vararg", {"fn": "callable_rpc_id", "arg_names": ["peer_id"], "every_index": True}),
        ("bind", [], "CALLABLE", "const+vararg", {"fn": "callable_bind"}),
    ],
    "SIGNAL": [
        ("is_null", [], "BOOL", "const"),
        ("get_object", [], "OBJECT", "const"),
        ("get_object_id", [], "INT", "const", {"fn": "signal_get_object_id"}),
        ("get_name", [], "STRING_NAME", "const"),
        ("connect", ["CALLABLE", ("INT", "0")], "INT", "", {"fn": "signal_connect"}),
        ("disconnect", ["CALLABLE"], "VOID", "", {"fn": "signal_disconnect"}),
        ("is_connected", ["CALLABLE"], "BOOL", "const", {"fn": "signal_is_connected"}),
        ("get_connections", [], "ARRAY", "const", {"fn": "signal_get_connections"}),
        ("has_connections", [], "BOOL", "const", {"fn": "signal_has_connections"}),
        ("emit", [], "VOID", "const+vararg", {"fn": "signal_emit"}),
    ],
}
