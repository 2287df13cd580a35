#!/usr/bin/env python3
"""Writes the golden binary project settings files ("ECFG") used by the tests.

Layout: "ECFG", uint32 entry count, then per entry a uint32 name length, the
UTF-8 name, a uint32 value length and the marshalled value. All integers are
little-endian. Marshalled values used here: bool (type 1), 32-bit int
(type 2) and String (type 4: byte count, UTF-8 bytes, zero padding to 4).
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def marshal_bool(value):
    return struct.pack("<II", 1, 1 if value else 0)


def marshal_int(value):
    return struct.pack("<Ii", 2, value)


def marshal_string(text):
    data = text.encode("utf-8")
    pad = (4 - len(data) % 4) % 4
    return struct.pack("<II", 4, len(data)) + data + b"\0" * pad


def entry(name, value_bytes):
    raw = name.encode("utf-8")
    return struct.pack("<I", len(raw)) + raw + struct.pack("<I", len(value_bytes)) + value_bytes


def ecfg(entries):
    return b"ECFG" + struct.pack("<I", len(entries)) + b"".join(entries)


FILES = {
    # What save_custom writes for: features [" pc", "x11"], name "Demo",
    # viewport width 1280 (sections ascending, then built-in order).
    "project_features.binary": ecfg([
        entry("_custom_features", marshal_string("pc,x11")),
        entry("application/config/name", marshal_string("Demo")),
        entry("display/window/size/viewport_width", marshal_int(1280)),
    ]),
    # Only the header and a zero count.
    "empty.binary": ecfg([]),
    # A bad value in the middle: the entries around it still load.
    "bad_value.binary": ecfg([
        entry("a", marshal_bool(True)),
        entry("b", struct.pack("<I", 4)),
        entry("caf\u00e9/x", marshal_int(7)),
    ]),
    # Counts and lengths beyond the bytes present.
    "huge_count.binary": b"ECFG" + struct.pack("<I", 0xFFFFFFFF) + entry("a", marshal_int(1)),
    "long_name.binary": b"ECFG" + struct.pack("<I", 1) + struct.pack("<I", 1000) + b"abc",
    "long_value.binary": b"ECFG" + struct.pack("<I", 1) + struct.pack("<I", 1) + b"a" + struct.pack("<I", 0x7FFFFFFF) + b"\2\0\0\0",
    "bad_magic.binary": b"ECFX" + struct.pack("<I", 0),
}

for name, data in FILES.items():
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)
