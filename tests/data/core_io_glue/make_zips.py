#!/usr/bin/env python3
"""Writes the ZIP archives of the core I/O glue tests with Python's zipfile.

one.zip: a.txt (stored), dir/b.txt (deflated), an explicit directory record
"dir/", and two entries whose names must never be served: "../evil.txt" and
"c:/drive.txt".
two.zip: a.txt with other content, and only.txt.
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, entries):
    with zipfile.ZipFile(os.path.join(HERE, name), "w") as z:
        for arcname, data, method in entries:
            info = zipfile.ZipInfo(arcname, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, data)


write("one.zip", [
    ("a.txt", b"alpha from one\n", zipfile.ZIP_STORED),
    ("dir/", b"", zipfile.ZIP_STORED),
    ("dir/b.txt", b"bravo " * 200, zipfile.ZIP_DEFLATED),
    ("../evil.txt", b"outside\n", zipfile.ZIP_STORED),
    ("c:/drive.txt", b"drive\n", zipfile.ZIP_STORED),
])
write("two.zip", [
    ("a.txt", b"alpha from two\n", zipfile.ZIP_STORED),
    ("only.txt", b"only in two\n", zipfile.ZIP_DEFLATED),
])
