#!/usr/bin/env python3
"""Writes the golden compressed, encrypted and ZIP files of the file-container tests.

Compressed container ("QCMP"/"QCPF"): magic, mode, block size, total size
(uint32 LE), one uint32 compressed size per block (total // block + 1
blocks, the last one possibly empty), the compressed blocks, the magic again.

Encrypted container: ["QXEC"] MD5(plaintext) | uint64 LE length | IV |
AES-256-CFB128 of the plaintext zero-padded to a multiple of 16.

Run from anywhere: python3 make_containers.py (needs `cryptography`).
"""

import hashlib
import os
import struct
import zipfile
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms

try:  # CFB moved in cryptography 43.
    from cryptography.hazmat.decrepit.ciphers.modes import CFB
except ImportError:
    from cryptography.hazmat.primitives.ciphers.modes import CFB

HERE = os.path.dirname(os.path.abspath(__file__))

MODE_DEFLATE = 1
MODE_GZIP = 3


def pattern(size):
    """Deterministic, mildly compressible content: byte i is (i * 7 + i // 251) & 0xFF."""
    return bytes(((i * 7) + (i // 251)) & 0xFF for i in range(size))


def zlib_compress(data, mode):
    # Same parameters as the engine: level -1, window bits 15 (zlib) or 31 (gzip), memory level 8.
    wbits = 15 if mode == MODE_DEFLATE else 31
    c = zlib.compressobj(-1, zlib.DEFLATED, wbits, 8, zlib.Z_DEFAULT_STRATEGY)
    return c.compress(data) + c.flush(zlib.Z_FINISH)


def compressed_container(magic, data, mode, block_size=4096):
    count = len(data) // block_size + 1
    blocks = [zlib_compress(data[i * block_size:(i + 1) * block_size], mode) for i in range(count)]
    out = magic + struct.pack("<III", mode, block_size, len(data))
    out += b"".join(struct.pack("<I", len(b)) for b in blocks)
    out += b"".join(blocks)
    return out + magic


def cfb_encrypt(key, iv, data):
    enc = Cipher(algorithms.AES(key), CFB(iv)).encryptor()
    return enc.update(data) + enc.finalize()


def encrypted_container(key, iv, data, with_magic=True):
    padded = data + b"\0" * ((16 - len(data) % 16) % 16)
    out = struct.pack("<I", 0x43455851) if with_magic else b""
    out += hashlib.md5(data).digest() + struct.pack("<Q", len(data)) + iv
    return out + cfb_encrypt(key, iv, padded)


def password_key(password):
    return hashlib.md5(password.encode("utf-8")).hexdigest().encode("ascii")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def fixed_zip_info(name, method):
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
    info.compress_type = method
    info.external_attr = 0o644 << 16
    return info


def main():
    # Compressed containers: 10,000 bytes cross two block boundaries, 8,192
    # ends on one (third block empty), 0 is a single empty block.
    write("deflate_10000.qcmp", compressed_container(b"QCMP", pattern(10000), MODE_DEFLATE))
    write("deflate_8192.qcmp", compressed_container(b"QCMP", pattern(8192), MODE_DEFLATE))
    write("deflate_empty.qcmp", compressed_container(b"QCMP", b"", MODE_DEFLATE))
    write("gzip_5000.qcpf", compressed_container(b"QCPF", pattern(5000), MODE_GZIP))

    key = bytes(range(32))
    iv = bytes(range(0xA0, 0xB0))
    write("key_5.qxec", encrypted_container(key, iv, b"Hello"))
    write("key_32.qxec", encrypted_container(key, iv, pattern(32)))
    write("key_empty.qxec", encrypted_container(key, iv, b""))
    write("key_1000.qxec", encrypted_container(key, iv, pattern(1000)))
    write("key_100_bare.enc", encrypted_container(key, iv, pattern(100), with_magic=False))
    write("pass_text.qxec", encrypted_container(password_key("correct horse"), iv, b"secret settings\n"))

    with zipfile.ZipFile(os.path.join(HERE, "pack.zip"), "w") as z:
        z.writestr(fixed_zip_info("a.txt", zipfile.ZIP_STORED), b"stored text\n")
        z.writestr(fixed_zip_info("dir/b.txt", zipfile.ZIP_DEFLATED), pattern(20000))
        z.writestr(fixed_zip_info("dir/big.bin", zipfile.ZIP_STORED), pattern(3000))
        z.writestr(fixed_zip_info("dir/", zipfile.ZIP_STORED), b"")
    with zipfile.ZipFile(os.path.join(HERE, "second.zip"), "w") as z:
        z.writestr(fixed_zip_info("a.txt", zipfile.ZIP_DEFLATED), b"second archive\n")
    with zipfile.ZipFile(os.path.join(HERE, "empty.zip"), "w"):
        pass


if __name__ == "__main__":
    main()
