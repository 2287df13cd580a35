#!/usr/bin/env python3
"""Writes the golden resource packs the pack tests read.

Every file is built byte by byte from the format's header and directory
tables with `struct`, independently of the engine's writer. Run from any
directory; the files land beside this script.
"""

import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGIC = b"QXPC"


def out(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def pad_to(data, alignment):
    return data + b"\0" * ((-len(data)) % alignment)


def entry(path, rel_offset, size, md5, flags):
    raw = path.encode("utf-8")
    padded = raw + b"\0" * ((-len(raw)) % 4)
    return struct.pack("<I", len(padded)) + padded + struct.pack("<QQ", rel_offset, size) + md5 + struct.pack("<I", flags)


def v3_pack(files, alignment=32, pack_flags=2, version=(4, 5, 1), removals=()):
    """A version-3 pack laid out exactly as the engine's writer lays it out:
    header, each file's bytes padded to `alignment`, then the directory.
    `files` is a list of (path, bytes); `removals` paths follow them."""
    header_len = 104
    file_base = header_len + ((-header_len) % alignment)
    body = b""
    entries = []
    for path, data in files:
        entries.append(entry(path, len(body), len(data), hashlib.md5(data).digest(), 0))
        body = pad_to(body + data, alignment)
    for path in removals:
        entries.append(entry(path, len(body), 0, b"\0" * 16, 2))
    directory_offset = file_base + len(body)
    header = MAGIC + struct.pack("<IIIII", 3, *version, pack_flags)
    header += struct.pack("<QQ", file_base, directory_offset) + b"\0" * 64
    head = pad_to(header, alignment)
    assert len(head) == file_base
    return head + body + struct.pack("<I", len(entries)) + b"".join(entries)


def v2_pack(files, relative, pack_start=0):
    """A version-2 pack: header of 96 bytes, the directory at 96, then the
    data. With `relative` the file base counts from the pack start (flag
    bit 1); without it, it is an absolute position in the containing file."""
    directory = b""
    body = b""
    for path, data in files:
        directory += entry(path, len(body), len(data), hashlib.md5(data).digest(), 0)
        body += data
    directory = struct.pack("<I", len(files)) + directory
    base_in_pack = 96 + len(directory)
    file_base = base_in_pack if relative else pack_start + base_in_pack
    header = MAGIC + struct.pack("<IIIII", 2, 4, 2, 0, 2 if relative else 0) + struct.pack("<Q", file_base) + b"\0" * 64
    assert len(header) == 96
    return header + directory + body


def minimal_elf(section_payload, payload_at):
    """An ELF64 little-endian image with the sections "" , ".shstrtab" and
    "pck"; the "pck" section starts at `payload_at`."""
    names = b"\0.shstrtab\0pck\0"
    names_at = 64
    payload_at = max(payload_at, names_at + len(names))
    section_table = payload_at + len(section_payload)
    section_table += (-section_table) % 8
    ident = b"\x7fELF" + bytes([2, 1, 1, 0]) + b"\0" * 8
    header = ident + struct.pack("<HHIQQQIHHHHHH", 2, 62, 1, 0, 0, section_table, 0, 64, 0, 0, 64, 3, 1)
    assert len(header) == 64

    def shdr(name, kind, offset, size):
        return struct.pack("<IIQQQQIIQQ", name, kind, 0, 0, offset, size, 0, 0, 1, 0)

    image = bytearray(section_table + 3 * 64)
    image[0:64] = header
    image[names_at:names_at + len(names)] = names
    image[payload_at:payload_at + len(section_payload)] = section_payload
    image[section_table:section_table + 64] = shdr(0, 0, 0, 0)
    image[section_table + 64:section_table + 128] = shdr(1, 3, names_at, len(names))
    image[section_table + 128:section_table + 192] = shdr(11, 1, payload_at, len(section_payload))
    return bytes(image)


BASIC = [
    ("a.txt", b"hello"),
    ("dir/b.txt", b"second file, in a folder\n"),
    ("dir/sub/c.bin", bytes(range(256))),
    ("empty.txt", b""),
    ("dir/12345678.txt", b"eight byte name"),
]


def main():
    src = os.path.join(HERE, "src")
    os.makedirs(os.path.join(src, "dir", "sub"), exist_ok=True)
    for path, data in BASIC:
        out(os.path.join("src", path), data)

    # The writer's own layout at two alignments, one removal at the end.
    out("v3_basic.pck", v3_pack(BASIC, 32, removals=["gone.txt"]))
    out("v3_align1.pck", v3_pack(BASIC, 1, removals=["gone.txt"]))

    # A second pack overlaying the first: a.txt replaced, one file added, one removed.
    out("v3_overlay.pck", v3_pack([("a.txt", b"HELLO from the overlay"), ("new.txt", b"new")], 16, removals=["dir/b.txt"]))

    # Version 2, absolute and relative file bases.
    out("v2_absolute.pck", v2_pack([("v2/x.txt", b"version two"), ("res://v2/y.txt", b"prefixed")], relative=False))
    prefix = b"JUNK" * 25  # 100 bytes before the pack
    out("v2_at_offset.bin", prefix + v2_pack([("v2/x.txt", b"version two, at 100")], relative=True))

    # A pack appended to another file with the [size][magic] trailer.
    inner = v3_pack([("tail.txt", b"found by the trailer")], 8)
    out("appended.bin", b"#!not a pack, just some leading bytes\n" * 3 + inner + struct.pack("<Q", len(inner)) + MAGIC)

    # A pack in an executable's "pck" section, three bytes into it.
    out("embedded.elf", minimal_elf(b"\0\0\0" + v3_pack([("embedded.txt", b"from the pck section")], 4), 256))

    # Sparse bundle: the data lives beside the pack under the entry's path.
    os.makedirs(os.path.join(HERE, "sparse"), exist_ok=True)
    out("sparse/sparse.pck", sparse_pack())
    out("sparse/side.txt", b"beside the pack")

    # Refused packs.
    out("bad_version.pck", v3_pack([("a.txt", b"x")], 4)[:4] + struct.pack("<I", 4) + v3_pack([("a.txt", b"x")], 4)[8:])
    out("newer_engine.pck", v3_pack([("a.txt", b"x")], 4, version=(4, 6, 0)))
    good = v3_pack([("a.txt", b"abc")], 4)
    directory_offset = struct.unpack_from("<Q", good, 32)[0]
    out("bad_count.pck", good[:directory_offset] + struct.pack("<I", 0x7FFFFFFF) + good[directory_offset + 4:])
    out("bad_length.pck", good[:directory_offset + 4] + struct.pack("<I", 0xFFFFFFF0) + good[directory_offset + 8:])
    out("bad_range.pck", v3_pack_raw_entry(entry("a.txt", 0, 1 << 40, b"\0" * 16, 0)))
    out("bad_dir_offset.pck", good[:32] + struct.pack("<Q", 1 << 50) + good[40:])
    out("truncated.pck", good[:60])
    for name, path in [("evil_parent", "../evil.txt"), ("evil_absolute", "/etc/passwd"), ("evil_colon", "C:/x.txt"),
                       ("evil_empty", ""), ("evil_res_parent", "res://a/../../x.txt"), ("evil_dotdot", "..")]:
        # A good entry first: a refused pack must not register it either.
        out(name + ".pck", v3_pack([("ok.txt", b"ok"), (path, b"evil")], 4))


def sparse_pack():
    # The entry's offset and size describe no bytes inside the pack.
    data = b"beside the pack"
    header = MAGIC + struct.pack("<IIIII", 3, 4, 5, 1, 2 | 4) + struct.pack("<QQ", 104, 104) + b"\0" * 64
    return header + struct.pack("<I", 2) + entry("side.txt", 0, len(data), hashlib.md5(data).digest(), 0) \
        + entry("missing.txt", 0, 4, b"\0" * 16, 0)


def v3_pack_raw_entry(raw_entry):
    header = MAGIC + struct.pack("<IIIII", 3, 4, 5, 1, 2) + struct.pack("<QQ", 104, 104) + b"\0" * 64
    return header + struct.pack("<I", 1) + raw_entry


if __name__ == "__main__":
    main()
