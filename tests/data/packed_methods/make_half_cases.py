#!/usr/bin/env python3
"""Writes half_cases.txt: doubles and their IEEE binary16 encodings, as the
reference for PackedByteArray.encode_half (round to nearest, ties to even,
subnormals kept). Python's struct 'e' format is the reference encoder;
values it refuses as too large round to infinity.

Each line: the double's 64 bits in hex, a space, the half's 16 bits in hex.
Run: python3 tests/data/packed_methods/make_half_cases.py
"""

import math
import os
import random
import struct


def half_bits(x):
    try:
        return struct.unpack("<H", struct.pack("<e", x))[0]
    except OverflowError:
        return 0xFC00 if x < 0 else 0x7C00


def double_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def main():
    values = [0.0, -0.0, 1.0, -1.0, 0.5, 65504.0, 65519.99, 65520.0, 65535.0, 70000.0, 1e-5, -1e-5,
              2.0 ** -14, 2.0 ** -24, 2.0 ** -25, 2.0 ** -25 * 1.000001, 2.0 ** -26, 3 * 2.0 ** -25,
              0.1, 1.0 / 3.0, math.pi, -math.e, 1e300, -1e300, 5e-324, float("inf"), float("-inf")]
    # Every tie between two neighbouring halves, over a few binades and the
    # subnormal range: the exact midpoints decide the rounding rule.
    for h in list(range(0x0000, 0x0010)) + list(range(0x03F0, 0x0410)) + list(range(0x3BF0, 0x3C10)) + [0x7BFE]:
        lo = struct.unpack("<e", struct.pack("<H", h))[0]
        hi = struct.unpack("<e", struct.pack("<H", h + 1))[0]
        values += [(lo + hi) / 2, -(lo + hi) / 2]
    rng = random.Random(1234)
    for _ in range(300):
        values.append(rng.choice((-1, 1)) * 2.0 ** rng.uniform(-27, 17))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "half_cases.txt")
    with open(path, "w") as f:
        for v in values:
            f.write(f"{double_bits(v):016x} {half_bits(v):04x}\n")


if __name__ == "__main__":
    main()
