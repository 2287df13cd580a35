"""The operator table of `Variant`: every defined (operator, left, right) slot.

Each row is (operator, left type, right type, result type, rule). The rule
names a rule struct of core/variant/variant_op_rules.h (used through
`OpSlot`) or, for the slots whose forms differ in more than how they pass
values, a slot template of core/variant/variant_op_special.h. Families are
written as loops over explicit type lists so that each list reads like the
table it comes from.

scripts/generate_variant_ops.py turns these rows into the registration code.
"""

# Type names, in `Variant::Type` order, with the C++ type each holds.
TYPES = [
    ("NIL", "VariantNil"),
    ("BOOL", "bool"),
    ("INT", "int64_t"),
    ("FLOAT", "double"),
    ("STRING", "String"),
    ("VECTOR2", "Vector2"),
    ("VECTOR2I", "Vector2i"),
    ("RECT2", "Rect2"),
    ("RECT2I", "Rect2i"),
    ("VECTOR3", "Vector3"),
    ("VECTOR3I", "Vector3i"),
    ("TRANSFORM2D", "Transform2D"),
    ("VECTOR4", "Vector4"),
    ("VECTOR4I", "Vector4i"),
    ("PLANE", "Plane"),
    ("QUATERNION", "Quaternion"),
    ("AABB", "::AABB"),
    ("BASIS", "Basis"),
    ("TRANSFORM3D", "Transform3D"),
    ("PROJECTION", "Projection"),
    ("COLOR", "Color"),
    ("STRING_NAME", "StringName"),
    ("NODE_PATH", "NodePath"),
    ("RID", "::RID"),
    ("OBJECT", "VariantObject"),
    ("CALLABLE", "Callable"),
    ("SIGNAL", "Signal"),
    ("DICTIONARY", "Dictionary"),
    ("ARRAY", "Array"),
    ("PACKED_BYTE_ARRAY", "PackedByteArray"),
    ("PACKED_INT32_ARRAY", "PackedInt32Array"),
    ("PACKED_INT64_ARRAY", "PackedInt64Array"),
    ("PACKED_FLOAT32_ARRAY", "PackedFloat32Array"),
    ("PACKED_FLOAT64_ARRAY", "PackedFloat64Array"),
    ("PACKED_STRING_ARRAY", "PackedStringArray"),
    ("PACKED_VECTOR2_ARRAY", "PackedVector2Array"),
    ("PACKED_VECTOR3_ARRAY", "PackedVector3Array"),
    ("PACKED_COLOR_ARRAY", "PackedColorArray"),
    ("PACKED_VECTOR4_ARRAY", "PackedVector4Array"),
]

# Rules that are slot templates of their own rather than `OpSlot` rules.
SPECIAL_SLOTS = {"Format": "OpFormatSlot", "HasMember": "OpHasMemberSlot", "InContainer": "OpInContainerSlot"}

ALL = [name for name, _ in TYPES]
PACKED = [name for name in ALL if name.startswith("PACKED_")]
INT_VECTORS = ["VECTOR2I", "VECTOR3I", "VECTOR4I"]
REAL_VECTORS = ["VECTOR2", "VECTOR3", "VECTOR4"]
NUMBERS = ["INT", "FLOAT"]
LOGIC_TYPES = ["NIL", "BOOL", "INT", "FLOAT", "OBJECT"]


def number_result(a, b):
    return "INT" if a == "INT" and b == "INT" else "FLOAT"


def rows():
    out = []

    def add(op, a, b, result, rule):
        out.append((op, a, b, result, rule))

    # Equality (119 slots each).
    for op, rule in (("OP_EQUAL", "Equal"), ("OP_NOT_EQUAL", "NotEqual")):
        for t in ALL:
            add(op, "NIL", t, "BOOL", rule)
        for t in ALL[1:]:
            add(op, t, "NIL", "BOOL", rule)
        for t in ALL[1:]:
            add(op, t, t, "BOOL", rule)
        add(op, "INT", "FLOAT", "BOOL", rule)
        add(op, "FLOAT", "INT", "BOOL", rule)
        add(op, "STRING", "STRING_NAME", "BOOL", rule)
        add(op, "STRING_NAME", "STRING", "BOOL", rule)

    # Ordering (15 for < and >, 14 for <= and >=).
    ordered_same = ["INT", "FLOAT", "STRING", "VECTOR2", "VECTOR2I", "VECTOR3", "VECTOR3I", "VECTOR4", "VECTOR4I",
                    "STRING_NAME", "RID", "ARRAY"]
    for op, rule, with_bool in (("OP_LESS", "Less", True), ("OP_LESS_EQUAL", "LessEqual", False),
                                ("OP_GREATER", "Greater", True), ("OP_GREATER_EQUAL", "GreaterEqual", False)):
        if with_bool:
            add(op, "BOOL", "BOOL", "BOOL", rule)
        for t in ordered_same:
            add(op, t, t, "BOOL", rule)
        add(op, "INT", "FLOAT", "BOOL", rule)
        add(op, "FLOAT", "INT", "BOOL", rule)

    # Addition (27) and subtraction (12).
    for op, rule in (("OP_ADD", "Add"), ("OP_SUBTRACT", "Subtract")):
        for a in NUMBERS:
            for b in NUMBERS:
                add(op, a, b, number_result(a, b), rule)
        for t in ["VECTOR2", "VECTOR2I", "VECTOR3", "VECTOR3I", "VECTOR4", "VECTOR4I", "QUATERNION", "COLOR"]:
            add(op, t, t, t, rule)
    for a in ("STRING", "STRING_NAME"):
        for b in ("STRING", "STRING_NAME"):
            add("OP_ADD", a, b, "STRING", "Add")
    add("OP_ADD", "ARRAY", "ARRAY", "ARRAY", "Add")
    for t in PACKED:
        add("OP_ADD", t, t, t, "Add")

    # Multiplication (74).
    m = "OP_MULTIPLY"
    for a in NUMBERS:
        for b in NUMBERS:
            add(m, a, b, number_result(a, b), "Multiply")
    for t in REAL_VECTORS + ["QUATERNION", "COLOR"]:
        for n in NUMBERS:
            add(m, n, t, t, "Multiply")
            add(m, t, n, t, "Multiply")
    for iv, rv in zip(INT_VECTORS, REAL_VECTORS):
        add(m, "INT", iv, iv, "Multiply")
        add(m, iv, "INT", iv, "Multiply")
        add(m, "FLOAT", iv, rv, "Multiply")
        add(m, iv, "FLOAT", rv, "Multiply")
    for t in REAL_VECTORS + INT_VECTORS + ["QUATERNION", "COLOR"]:
        add(m, t, t, t, "Multiply")
    for t in ("TRANSFORM2D", "BASIS", "TRANSFORM3D"):
        for n in NUMBERS:
            add(m, t, n, t, "Multiply")
    for a, b, r in (
            ("TRANSFORM2D", "VECTOR2", "VECTOR2"), ("VECTOR2", "TRANSFORM2D", "VECTOR2"),
            ("TRANSFORM2D", "TRANSFORM2D", "TRANSFORM2D"),
            ("TRANSFORM2D", "RECT2", "RECT2"), ("RECT2", "TRANSFORM2D", "RECT2"),
            ("TRANSFORM2D", "PACKED_VECTOR2_ARRAY", "PACKED_VECTOR2_ARRAY"),
            ("PACKED_VECTOR2_ARRAY", "TRANSFORM2D", "PACKED_VECTOR2_ARRAY"),
            ("TRANSFORM3D", "VECTOR3", "VECTOR3"), ("VECTOR3", "TRANSFORM3D", "VECTOR3"),
            ("TRANSFORM3D", "TRANSFORM3D", "TRANSFORM3D"),
            ("TRANSFORM3D", "AABB", "AABB"), ("AABB", "TRANSFORM3D", "AABB"),
            ("TRANSFORM3D", "PLANE", "PLANE"), ("PLANE", "TRANSFORM3D", "PLANE"),
            ("TRANSFORM3D", "PACKED_VECTOR3_ARRAY", "PACKED_VECTOR3_ARRAY"),
            ("PACKED_VECTOR3_ARRAY", "TRANSFORM3D", "PACKED_VECTOR3_ARRAY"),
            ("BASIS", "VECTOR3", "VECTOR3"), ("VECTOR3", "BASIS", "VECTOR3"), ("BASIS", "BASIS", "BASIS"),
            ("QUATERNION", "VECTOR3", "VECTOR3"), ("VECTOR3", "QUATERNION", "VECTOR3"),
            ("PROJECTION", "VECTOR4", "VECTOR4"), ("VECTOR4", "PROJECTION", "VECTOR4"),
            ("PROJECTION", "PROJECTION", "PROJECTION")):
        add(m, a, b, r, "Multiply")

    # Division (33).
    d = "OP_DIVIDE"
    for a in NUMBERS:
        for b in NUMBERS:
            add(d, a, b, number_result(a, b), "Divide")
    for t in REAL_VECTORS + ["COLOR"]:
        add(d, t, t, t, "Divide")
        for n in NUMBERS:
            add(d, t, n, t, "Divide")
    for iv, rv in zip(INT_VECTORS, REAL_VECTORS):
        add(d, iv, iv, iv, "Divide")
        add(d, iv, "INT", iv, "Divide")
        add(d, iv, "FLOAT", rv, "Divide")
    for t in ("QUATERNION", "TRANSFORM2D", "BASIS", "TRANSFORM3D"):
        for n in NUMBERS:
            add(d, t, n, t, "Divide")

    # Unary arithmetic (11 each, right Nil).
    unary_types = ["INT", "FLOAT", "VECTOR2", "VECTOR2I", "VECTOR3", "VECTOR3I", "VECTOR4", "VECTOR4I", "PLANE",
                   "QUATERNION", "COLOR"]
    for op, rule in (("OP_NEGATE", "Negate"), ("OP_POSITIVE", "Positive")):
        for t in unary_types:
            add(op, t, "NIL", t, rule)

    # Modulo (7) and formatting (78).
    add("OP_MODULE", "INT", "INT", "INT", "Modulo")
    for iv in INT_VECTORS:
        add("OP_MODULE", iv, "INT", iv, "Modulo")
        add("OP_MODULE", iv, iv, iv, "Modulo")
    for pattern in ("STRING", "STRING_NAME"):
        for t in ALL:
            add("OP_MODULE", pattern, t, "STRING", "Format")

    # Power (4).
    for a in NUMBERS:
        for b in NUMBERS:
            add("OP_POWER", a, b, number_result(a, b), "Power")

    # Bitwise (1 each).
    for op, rule in (("OP_SHIFT_LEFT", "ShiftLeft"), ("OP_SHIFT_RIGHT", "ShiftRight"), ("OP_BIT_AND", "BitAnd"),
                     ("OP_BIT_OR", "BitOr"), ("OP_BIT_XOR", "BitXor")):
        add(op, "INT", "INT", "INT", rule)
    add("OP_BIT_NEGATE", "INT", "NIL", "INT", "BitNegate")

    # Logical (24, 25, 24) and not (39).
    for op, rule in (("OP_AND", "And"), ("OP_OR", "Or"), ("OP_XOR", "Xor")):
        for a in LOGIC_TYPES:
            for b in LOGIC_TYPES:
                if a == "NIL" and b == "NIL" and op != "OP_OR":
                    continue
                add(op, a, b, "BOOL", rule)
    for t in ALL:
        add("OP_NOT", t, "NIL", "BOOL", "Not")

    # Containment (100).
    for container in ("DICTIONARY", "ARRAY"):
        for t in ALL:
            add("OP_IN", t, container, "BOOL", "InContainer")
    for container in ("STRING", "STRING_NAME"):
        for t in ("STRING", "STRING_NAME"):
            add("OP_IN", t, container, "BOOL", "In")
    for t in ("STRING", "STRING_NAME"):
        add("OP_IN", t, "OBJECT", "BOOL", "HasMember")
        add("OP_IN", t, "PACKED_STRING_ARRAY", "BOOL", "In")
    for container in ("PACKED_BYTE_ARRAY", "PACKED_INT32_ARRAY", "PACKED_INT64_ARRAY", "PACKED_FLOAT32_ARRAY",
                      "PACKED_FLOAT64_ARRAY"):
        for n in NUMBERS:
            add("OP_IN", n, container, "BOOL", "In")
    for t, container in (("VECTOR2", "PACKED_VECTOR2_ARRAY"), ("VECTOR3", "PACKED_VECTOR3_ARRAY"),
                         ("COLOR", "PACKED_COLOR_ARRAY"), ("VECTOR4", "PACKED_VECTOR4_ARRAY")):
        add("OP_IN", t, container, "BOOL", "In")

    return out
