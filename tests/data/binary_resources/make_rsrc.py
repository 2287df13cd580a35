#!/usr/bin/env python3
"""Writes the golden binary resource files used by the loader tests.

Each file is laid out by hand from the format tables (header, string table,
external and internal tables, records, tagged values), independent of the
engine's own writer. Run from this directory: python3 make_rsrc.py
"""
import struct

TEST_CLASS = "BinaryTestResource"


class Writer:
    def __init__(self, big_endian=False):
        self.e = ">" if big_endian else "<"
        self.b = bytearray()

    def raw(self, data):
        self.b += data

    def u16(self, v):
        self.b += struct.pack(self.e + "H", v)

    def u32(self, v):
        self.b += struct.pack(self.e + "I", v)

    def i32(self, v):
        self.b += struct.pack(self.e + "i", v)

    def u64(self, v):
        self.b += struct.pack(self.e + "Q", v)

    def i64(self, v):
        self.b += struct.pack(self.e + "q", v)

    def f32(self, v):
        self.b += struct.pack(self.e + "f", v)

    def f64(self, v):
        self.b += struct.pack(self.e + "d", v)

    def string(self, s):
        data = s.encode("utf-8") + b"\0"
        self.u32(len(data))
        self.b += data

    def pos(self):
        return len(self.b)

    def patch_u64(self, at, v):
        self.b[at:at + 8] = struct.pack(self.e + "Q", v)


def header(w, resource_type, flags=3, uid=-1, script_class=None, fmt=6, major=4, big_endian=False):
    w.raw(b"RSRC")
    w.raw(struct.pack("<I", 1 if big_endian else 0))
    w.raw(struct.pack("<I", 0))
    w.u32(major)
    w.u32(5)
    w.u32(fmt)
    w.string(resource_type)
    w.u64(0)
    w.u32(flags)
    w.i64(uid)
    if script_class is not None:
        w.string(script_class)
    for _ in range(11):
        w.u32(0)


def tables(w, strings, externals, internals, flags=3):
    """internals: list of paths; returns the positions of their offset slots."""
    w.u32(len(strings))
    for s in strings:
        w.string(s)
    w.u32(len(externals))
    for ext in externals:
        w.string(ext[0])
        w.string(ext[1])
        if flags & 2:
            w.i64(ext[2])
    w.u32(len(internals))
    slots = []
    for path in internals:
        w.string(path)
        slots.append(w.pos())
        w.u64(0)
    return slots


def value_properties(w):
    """One property per tag: (name, writer function). Order = string table."""
    props = []

    def add(name, fn):
        props.append((name, fn))

    add("nil", lambda: w.u32(1))
    add("bool_true", lambda: (w.u32(2), w.u32(7)))
    add("int_small", lambda: (w.u32(3), w.i32(-5)))
    add("int_max32", lambda: (w.u32(3), w.i32(2147483647)))
    add("int_big", lambda: (w.u32(40), w.i64(2147483648)))
    add("float_half", lambda: (w.u32(4), w.f32(0.5)))
    add("float_tenth", lambda: (w.u32(41), w.f64(0.1)))
    add("text", lambda: (w.u32(5), w.string("héllo")))
    add("text_empty_zero", lambda: (w.u32(5), w.u32(0)))
    add("text_cut", lambda: (w.u32(5), w.u32(4), w.raw(b"ab\0c")))
    add("vec2", lambda: (w.u32(10), w.f32(1.5), w.f32(-2.0)))
    add("rect2", lambda: (w.u32(11), [w.f32(x) for x in (1, 2, 3, 4)]))
    add("vec3", lambda: (w.u32(12), [w.f32(x) for x in (1, 2, 3)]))
    add("plane", lambda: (w.u32(13), [w.f32(x) for x in (0, 1, 0, 5)]))
    add("quat", lambda: (w.u32(14), [w.f32(x) for x in (0, 0, 0, 1)]))
    add("aabb", lambda: (w.u32(15), [w.f32(x) for x in (1, 2, 3, 4, 5, 6)]))
    add("basis", lambda: (w.u32(16), [w.f32(x) for x in (1, 2, 3, 4, 5, 6, 7, 8, 9)]))
    add("xform3d", lambda: (w.u32(17), [w.f32(x) for x in (1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9)]))
    add("xform2d", lambda: (w.u32(18), [w.f32(x) for x in (1, 0, 0, 1, 3, 4)]))
    add("color", lambda: (w.u32(20), [w.f32(x) for x in (0.25, 0.5, 0.75, 1.0)]))
    # Node path: names "a" (table index of "a_name") and inline "b", one subname "c".
    add("node_path", lambda: (w.u32(22), w.u16(2), w.u16(0x8001), w.u32(NODE_NAME_INDEX),
                              w.u32(0x80000002), w.raw(b"b\0"), w.u32(0x80000002), w.raw(b"c\0")))
    add("rid", lambda: (w.u32(23), w.u32(0xFFFFFFFF)))
    add("null_object", lambda: (w.u32(24), w.u32(0)))
    add("callable", lambda: w.u32(42))
    add("signal", lambda: w.u32(43))
    add("dict", lambda: (w.u32(26), w.u32(2), w.u32(5), w.string("k"), w.u32(3), w.i32(1),
                         w.u32(3), w.i32(2), w.u32(30), w.u32(0)))
    add("array", lambda: (w.u32(30), w.u32(0x80000003), w.u32(1), w.u32(2), w.u32(1), w.u32(5), w.string("x")))
    add("bytes5", lambda: (w.u32(31), w.u32(5), w.raw(bytes([1, 2, 3, 4, 5])), w.raw(b"\0\0\0")))
    add("ints32", lambda: (w.u32(32), w.u32(3), [w.i32(x) for x in (1, -2, 0x01020304)]))
    add("floats32", lambda: (w.u32(33), w.u32(2), w.f32(1.5), w.f32(-0.25)))
    add("strings", lambda: (w.u32(34), w.u32(2), w.string("one"), w.string("")))
    add("vec3s", lambda: (w.u32(35), w.u32(1), [w.f32(x) for x in (1, 2, 3)]))
    add("colors", lambda: (w.u32(36), w.u32(1), [w.f32(x) for x in (0.5, 0.25, 1, 0)]))
    add("vec2s", lambda: (w.u32(37), w.u32(2), [w.f32(x) for x in (1, 2, 3, 4)]))
    add("string_name", lambda: (w.u32(44), w.string("sn")))
    add("vec2i", lambda: (w.u32(45), w.i32(-1), w.i32(2)))
    add("rect2i", lambda: (w.u32(46), [w.i32(x) for x in (1, 2, 3, 4)]))
    add("vec3i", lambda: (w.u32(47), [w.i32(x) for x in (1, 2, 3)]))
    add("ints64", lambda: (w.u32(48), w.u32(2), w.i64(-1), w.i64(0x0102030405060708)))
    add("floats64", lambda: (w.u32(49), w.u32(1), w.f64(0.1)))
    add("vec4", lambda: (w.u32(50), [w.f32(x) for x in (1, 2, 3, 4)]))
    add("vec4i", lambda: (w.u32(51), [w.i32(x) for x in (5, 6, 7, 8)]))
    add("projection", lambda: (w.u32(52), [w.f32(x) for x in range(16)]))
    add("vec4s", lambda: (w.u32(53), w.u32(1), [w.f32(x) for x in (9, 8, 7, 6)]))
    return props


NODE_NAME_INDEX = None


def values_file(big_endian):
    global NODE_NAME_INDEX
    w = Writer(big_endian)
    header(w, TEST_CLASS, big_endian=big_endian)
    props = value_properties(w)
    strings = [name for name, _ in props] + ["a"]
    NODE_NAME_INDEX = len(strings) - 1
    slots = tables(w, strings, [], ["res://values.res"])
    record = w.pos()
    w.string(TEST_CLASS)
    w.u32(len(props))
    for i, (name, fn) in enumerate(props):
        w.u32(i)
        fn()
    w.raw(b"RSRC")
    w.patch_u64(slots[0], record)
    return bytes(w.b)


def subresources_file():
    """A sub-resource local://Sub_ab12c, and a main resource with the script
    class flag that refers to it (internal index 0), to a later entry (index
    1, itself: not read yet) and to the external table (index 0 and 9)."""
    w = Writer()
    header(w, TEST_CLASS, flags=1 | 2 | 8, uid=123456789, script_class="MyGlobal")
    strings = ["value", "sub", "later", "ext", "broken"]
    externals = [("Resource", "res://missing_dep.res", -1)]
    slots = tables(w, strings, externals, ["local://Sub_ab12c", "res://sub.res"])
    sub = w.pos()
    w.string(TEST_CLASS)
    w.u32(1)
    w.u32(0)
    w.u32(3)
    w.i32(42)
    main = w.pos()
    w.string(TEST_CLASS)
    w.u32(3)
    w.u32(1)
    w.u32(24), w.u32(2), w.u32(0)
    w.u32(2)
    w.u32(24), w.u32(2), w.u32(1)
    w.u32(4)
    w.u32(24), w.u32(3), w.u32(9)
    w.raw(b"RSRC")
    w.patch_u64(slots[0], sub)
    w.patch_u64(slots[1], main)
    return bytes(w.b)


def old_node_path_file():
    """Format version 2: the subname word 0x8001 means absolute with two subnames."""
    w = Writer()
    header(w, TEST_CLASS, fmt=2)
    slots = tables(w, ["path", "n", "s1", "s2"], [], ["res://old.res"])
    record = w.pos()
    w.string(TEST_CLASS)
    w.u32(1)
    w.u32(0)
    w.u32(22)
    w.u16(1)
    w.u16(0x8001)
    w.u32(1)
    w.u32(2)
    w.u32(3)
    w.raw(b"RSRC")
    w.patch_u64(slots[0], record)
    return bytes(w.b)


def dependencies_file():
    """Two external entries: one with a UID, one without (for dependency listing)."""
    w = Writer()
    header(w, TEST_CLASS)
    uid_abc = 0  # filled by the test through ResourceUID text; the raw id follows.
    slots = tables(w, ["value"], [("Texture2D", "res://a.png", UID_VALUE), ("Texture2D", "res://b.png", -1)],
                   ["res://deps.res"])
    record = w.pos()
    w.string(TEST_CLASS)
    w.u32(0)
    w.raw(b"RSRC")
    w.patch_u64(slots[0], record)
    return bytes(w.b)


def saved_simple_file(big_endian):
    """Exactly what the saver writes for a BinaryTestResource whose scene id is
    "main" and whose properties are a = 1, b = "hi", c = Vector2(1, 2),
    d = 0.1, e = PackedByteArray [7]. The base class's two stored properties
    enter the string table but are not written: they hold their defaults."""
    w = Writer(big_endian)
    header(w, TEST_CLASS, big_endian=big_endian)
    strings = ["resource_local_to_scene", "resource_name", "a", "b", "c", "d", "e"]
    slots = tables(w, strings, [], ["local://main"])
    record = w.pos()
    w.string(TEST_CLASS)
    w.u32(5)
    w.u32(2), w.u32(3), w.i32(1)
    w.u32(3), w.u32(5), w.string("hi")
    w.u32(4), w.u32(10), w.f32(1), w.f32(2)
    w.u32(5), w.u32(41), w.f64(0.1)
    w.u32(6), w.u32(31), w.u32(1), w.raw(bytes([7, 0, 0, 0]))
    w.raw(b"RSRC")
    w.patch_u64(slots[0], record)
    return bytes(w.b)


def renamed_class_file():
    """A file written before its class was renamed: the header and the record
    name the former class, OldBinaryTestResource, with one property value = 7."""
    w = Writer()
    header(w, "OldBinaryTestResource")
    slots = tables(w, ["value"], [], ["res://renamed.res"])
    record = w.pos()
    w.string("OldBinaryTestResource")
    w.u32(1)
    w.u32(0), w.u32(3), w.i32(7)
    w.raw(b"RSRC")
    w.patch_u64(slots[0], record)
    return bytes(w.b)


# A fixed identifier; the test compares against its "uid://" text.
UID_VALUE = 0x1234567890AB

if __name__ == "__main__":
    files = {
        "values_le.res": values_file(False),
        "values_be.res": values_file(True),
        "subresources.res": subresources_file(),
        "old_node_path.res": old_node_path_file(),
        "dependencies.res": dependencies_file(),
        "saved_simple_le.res": saved_simple_file(False),
        "saved_simple_be.res": saved_simple_file(True),
        "renamed_class.res": renamed_class_file(),
    }
    for name, data in files.items():
        with open(name, "wb") as out:
            out.write(data)
