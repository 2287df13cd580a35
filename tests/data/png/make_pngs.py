#!/usr/bin/env python3
"""Writes the PNG conformance images and, beside each, the pixels the decoder
must produce.

Every image is 7 x 5 pixels (odd sizes exercise every interlace pass) plus a
1 x 1 interlaced image whose later passes are empty. For each <name>.png the
file <name>.expected holds one text line "<format> <width> <height>" (format:
L8, LA8, RGB8 or RGBA8) followed by the expected 8-bit pixel bytes.
Run from any directory; it writes next to itself. Uses only zlib and struct.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(tag, payload):
    body = tag + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, bit_depth):
    """Packs one row of integer samples at the given bit depth (MSB first)."""
    if bit_depth == 8:
        return bytes(samples)
    if bit_depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out = bytearray()
    acc = 0
    nbits = 0
    for s in samples:
        acc = (acc << bit_depth) | s
        nbits += bit_depth
        if nbits == 8:
            out.append(acc)
            acc = 0
            nbits = 0
    if nbits:
        out.append(acc << (8 - nbits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def encode(width, height, color_type, bit_depth, rows, interlace, extra=b""):
    """rows: list of rows, each a flat list of samples (channels interleaved)."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    raw = bytearray()
    # Filters vary by row (none, sub, up, average, paeth are all legal; the
    # decoder must undo each): here every row uses filter 0 or a Sub filter.
    bpp = max(1, channels * bit_depth // 8)

    def emit(row_samples, row_index):
        packed = pack_row(row_samples, bit_depth)
        if row_index % 2 == 0:
            raw.append(0)
            raw.extend(packed)
        else:
            raw.append(1)  # Sub
            out = bytearray(packed)
            for i in range(len(packed) - 1, -1, -1):
                left = packed[i - bpp] if i >= bpp else 0
                out[i] = (packed[i] - left) & 0xFF
            raw.extend(out)

    if not interlace:
        for y in range(height):
            emit(rows[y], y)
    else:
        n = 0
        for x0, y0, dx, dy in ADAM7:
            xs = list(range(x0, width, dx))
            if not xs:
                continue
            for y in range(y0, height, dy):
                sub = []
                for x in xs:
                    sub.extend(rows[y][x * channels:(x + 1) * channels])
                emit(sub, n)
                n += 1
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def write(name, png, fmt, width, height, pixels):
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)
    with open(os.path.join(HERE, name + ".expected"), "wb") as f:
        f.write(("%s %d %d\n" % (fmt, width, height)).encode())
        f.write(bytes(pixels))


def main():
    w, h = 7, 5
    for interlace in (0, 1):
        suffix = "_i" if interlace else ""
        # Greyscale at every depth: samples scale to 8 bits by 255 / (2^n - 1).
        for depth in (1, 2, 4, 8, 16):
            top = (1 << depth) - 1 if depth < 16 else 255
            rows, expected = [], []
            for y in range(h):
                row = []
                for x in range(w):
                    v = (x * 3 + y * 5) % (top + 1)
                    row.append(v * 257 if depth == 16 else v)
                    expected.append(v * 255 // top if depth < 16 else v)
                rows.append(row)
            write("gray%d%s" % (depth, suffix), encode(w, h, 0, depth, rows, interlace), "L8", w, h, expected)
        # Grey + alpha, RGB, RGBA at 8 and 16 bits (16-bit samples are v * 257, which reduce to v).
        for color_type, fmt, channels in ((4, "LA8", 2), (2, "RGB8", 3), (6, "RGBA8", 4)):
            for depth in (8, 16):
                rows, expected = [], []
                for y in range(h):
                    row = []
                    for x in range(w):
                        for c in range(channels):
                            v = (x * 37 + y * 59 + c * 101) % 256
                            if fmt in ("LA8", "RGBA8") and c == channels - 1:
                                v = 255 if (x + y) % 3 else 0 if x % 2 else 128
                            row.append(v * 257 if depth == 16 else v)
                            expected.append(v)
                    rows.append(row)
                write("%s%d%s" % ({"LA8": "gray_alpha", "RGB8": "rgb", "RGBA8": "rgba"}[fmt], depth, suffix), encode(w, h, color_type, depth, rows, interlace), fmt,
                      w, h, expected)
        # Palette at every depth, without and with transparency.
        for depth in (1, 2, 4, 8):
            entries = 1 << depth if depth < 8 else 200
            palette = [((i * 53) % 256, (i * 97 + 11) % 256, (i * 151 + 7) % 256) for i in range(entries)]
            plte = chunk(b"PLTE", b"".join(bytes(p) for p in palette))
            alphas = [(i * 71) % 256 for i in range(entries)]
            trns = chunk(b"tRNS", bytes(alphas))
            rows, rgb, rgba = [], [], []
            for y in range(h):
                row = []
                for x in range(w):
                    i = (x * 5 + y * 3) % entries
                    row.append(i)
                    rgb.extend(palette[i])
                    rgba.extend(palette[i] + (alphas[i],))
                rows.append(row)
            write("palette%d%s" % (depth, suffix), encode(w, h, 3, depth, rows, interlace, plte), "RGB8", w, h, rgb)
            write("palette%d_trns%s" % (depth, suffix), encode(w, h, 3, depth, rows, interlace, plte + trns), "RGBA8",
                  w, h, rgba)
        # Greyscale and RGB with a transparent colour: alpha 0 on that colour, 255 elsewhere.
        rows, expected = [], []
        for y in range(h):
            row = []
            for x in range(w):
                v = (x * 40 + y * 10) % 256
                row.append(v)
                expected.extend((v, 0 if v == 40 else 255))
            rows.append(row)
        write("gray8_trns%s" % suffix, encode(w, h, 0, 8, rows, interlace, chunk(b"tRNS", struct.pack(">H", 40))),
              "LA8", w, h, expected)
        rows, expected = [], []
        for y in range(h):
            row = []
            for x in range(w):
                px = ((x * 30) % 256, (y * 50) % 256, 9)
                row.extend(px)
                expected.extend(px + ((0,) if px == (30, 50, 9) else (255,)))
            rows.append(row)
        write("rgb8_trns%s" % suffix, encode(w, h, 2, 8, rows, interlace, chunk(b"tRNS", struct.pack(">HHH", 30, 50, 9))),
              "RGBA8", w, h, expected)
    # A 1 x 1 interlaced image: only the first pass has pixels.
    write("one_pixel_i", encode(1, 1, 6, 8, [[10, 20, 30, 40]], 1), "RGBA8", 1, 1, [10, 20, 30, 40])


if __name__ == "__main__":
    main()
