#!/usr/bin/env python3
"""Writes the golden encodings of the Variant marshalling, one <case>.bin per
value, from the format's tables: little-endian header word (type in bits
0-7, 64-bit flag in bit 16, typed-container kinds in bits 16-19), then the
payload. tests/core/io/marshalls_golden_test.cpp builds the same values and
compares byte for byte (and decodes each file back)."""

import os
import struct

WIDE = 1 << 16

T = dict(NIL=0, BOOL=1, INT=2, FLOAT=3, STRING=4, VECTOR2=5, VECTOR2I=6, RECT2=7, RECT2I=8, VECTOR3=9,
         VECTOR3I=10, TRANSFORM2D=11, VECTOR4=12, VECTOR4I=13, PLANE=14, QUATERNION=15, AABB=16, BASIS=17,
         TRANSFORM3D=18, PROJECTION=19, COLOR=20, STRING_NAME=21, NODE_PATH=22, RID=23, OBJECT=24,
         CALLABLE=25, SIGNAL=26, DICTIONARY=27, ARRAY=28, PACKED_BYTE_ARRAY=29, PACKED_INT32_ARRAY=30,
         PACKED_INT64_ARRAY=31, PACKED_FLOAT32_ARRAY=32, PACKED_FLOAT64_ARRAY=33, PACKED_STRING_ARRAY=34,
         PACKED_VECTOR2_ARRAY=35, PACKED_VECTOR3_ARRAY=36, PACKED_COLOR_ARRAY=37, PACKED_VECTOR4_ARRAY=38)


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def head(t, flags=0):
    return u32(T[t] | flags)


def pad(b):
    return b + b'\0' * ((4 - len(b) % 4) % 4)


def block(text):
    raw = text.encode('utf-8')
    return u32(len(raw)) + pad(raw)


def floats(*v):
    return struct.pack('<%df' % len(v), *v)


def ints(*v):
    return struct.pack('<%di' % len(v), *v)


CASES = {
    'nil': head('NIL'),
    'bool_true': head('BOOL') + u32(1),
    'int_minus_one': head('INT') + ints(-1),
    'int_max32': head('INT') + ints(2147483647),
    'int_above32': head('INT', WIDE) + struct.pack('<q', 2147483648),
    'int_below32': head('INT', WIDE) + struct.pack('<q', -2147483649),
    'float_half': head('FLOAT') + floats(0.5),
    'float_tenth': head('FLOAT', WIDE) + struct.pack('<d', 0.1),
    'string_empty': head('STRING') + u32(0),
    'string_abc': head('STRING') + block('abc'),
    'string_utf8': head('STRING') + block('h\u00e9llo \u4e16'),
    'string_utf8_widths': head('STRING') + block('a\u07ff\U0001F600\u0800'),
    'string_name': head('STRING_NAME') + block('node_name'),
    'vector2': head('VECTOR2') + floats(1.5, -2),
    'vector2i': head('VECTOR2I') + ints(3, -4),
    'rect2': head('RECT2') + floats(1, 2, 3, 4),
    'rect2i': head('RECT2I') + ints(1, 2, 3, 4),
    'vector3': head('VECTOR3') + floats(1, 2, 3),
    'vector3i': head('VECTOR3I') + ints(-1, 0, 1),
    'transform2d': head('TRANSFORM2D') + floats(1, 2, 3, 4, 5, 6),
    'vector4': head('VECTOR4') + floats(1, 2, 3, 4),
    'vector4i': head('VECTOR4I') + ints(5, 6, 7, 8),
    'plane': head('PLANE') + floats(0, 1, 0, 2.5),
    'quaternion': head('QUATERNION') + floats(0, 0, 0, 1),
    'aabb': head('AABB') + floats(1, 2, 3, 4, 5, 6),
    'basis': head('BASIS') + floats(1, 2, 3, 4, 5, 6, 7, 8, 9),
    'transform3d': head('TRANSFORM3D') + floats(*range(1, 13)),
    'projection': head('PROJECTION') + floats(*range(1, 17)),
    'color': head('COLOR') + floats(0.25, 0.5, 0.75, 1),
    'node_path': head('NODE_PATH') + u32(0x80000000 | 2) + u32(1) + u32(1) + block('a') + block('bc') + block('prop'),
    'rid': head('RID') + struct.pack('<Q', 0x123456789A),
    'callable': head('CALLABLE'),
    'signal': head('SIGNAL') + block('changed') + struct.pack('<Q', 77),
    'array_mixed': head('ARRAY') + u32(3) + head('INT') + ints(1) + head('STRING') + block('x') + head('NIL'),
    'array_typed_int': head('ARRAY', 1 << 16) + u32(T['INT']) + u32(2) + head('INT') + ints(1) + head('INT') + ints(2),
    'array_typed_class': head('ARRAY', 2 << 16) + block('RefCounted') + u32(0),
    'dictionary': head('DICTIONARY') + u32(1) + head('STRING') + block('a') + head('INT') + ints(1),
    'dictionary_order': head('DICTIONARY') + u32(3) + head('STRING') + block('b') + head('INT') + ints(1)
    + head('INT') + ints(2) + head('STRING') + block('x') + head('STRING') + block('a') + head('NIL'),
    'dictionary_typed': head('DICTIONARY', (1 << 16) | (1 << 18)) + u32(T['STRING']) + u32(T['FLOAT'])
    + u32(1) + head('STRING') + block('k') + head('FLOAT') + floats(2),
    'packed_bytes': head('PACKED_BYTE_ARRAY') + u32(5) + pad(bytes([1, 2, 3, 4, 5])),
    'packed_int32': head('PACKED_INT32_ARRAY') + u32(2) + ints(7, -7),
    'packed_int64': head('PACKED_INT64_ARRAY') + u32(1) + struct.pack('<q', -(1 << 40)),
    'packed_float32': head('PACKED_FLOAT32_ARRAY') + u32(2) + floats(1, -1),
    'packed_float64': head('PACKED_FLOAT64_ARRAY') + u32(1) + struct.pack('<d', 0.1),
    'packed_strings_abc': head('PACKED_STRING_ARRAY') + u32(1) + u32(4) + b'abc\0',
    'packed_strings_empty': head('PACKED_STRING_ARRAY') + u32(1) + u32(1) + pad(b'\0'),
    'packed_strings_utf8': head('PACKED_STRING_ARRAY') + u32(2) + u32(3) + pad('\u00e9'.encode('utf-8') + b'\0')
    + u32(6) + pad('\U0001F600x'.encode('utf-8') + b'\0'),
    'packed_vector2': head('PACKED_VECTOR2_ARRAY') + u32(1) + floats(1, 2),
    'packed_vector3': head('PACKED_VECTOR3_ARRAY') + u32(1) + floats(1, 2, 3),
    'packed_color': head('PACKED_COLOR_ARRAY') + u32(1) + floats(1, 0, 0, 1),
    'packed_vector4': head('PACKED_VECTOR4_ARRAY') + u32(1) + floats(1, 2, 3, 4),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, data in CASES.items():
        assert len(data) % 4 == 0, name
        with open(os.path.join(here, name + '.bin'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
