#!/usr/bin/env python3
"""Measures what registering many classes costs the build.

Generates translation units of synthetic engine classes, each declared with
the class macro and binding a typical mix of methods (setters and getters of
int, String and Vector3, a method with a default argument, one returning a
reference, a void method), three properties and a signal, and compiles them
with the engine's own flags. Prints compile time and object size per class
for growing class counts, so a change to the bind templates that makes the
cost per class grow shows up here.

Usage: bench/class_build_time.py [--build build-bench] [--counts 1,10,50,200] [--bare]
"""

import argparse
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CLASS_TEMPLATE = """
class Generated{n} : public RefCounted {{
	ORMCLASS(Generated{n}, RefCounted);

	int64_t amount = 0;
	String label;
	Vector3 position;

public:
	void set_amount(int64_t p_amount) {{ amount = p_amount; }}
	int64_t get_amount() const {{ return amount; }}
	void set_label(const String &p_label) {{ label = p_label; }}
	String get_label() const {{ return label; }}
	void set_position(const Vector3 &p_position) {{ position = p_position; }}
	Vector3 get_position() const {{ return position; }}
	Variant combine(int64_t p_a, double p_b, const String &p_c) const {{ return Variant(p_a + int64_t(p_b) + p_c.length()); }}
	Ref<RefCounted> make_peer() const {{ return Ref<RefCounted>(); }}
	void reset() {{ amount = 0; }}

protected:
	static void _bind_methods() {{
		ClassDB::bind_method("set_amount", &Generated{n}::set_amount);
		ClassDB::bind_method("get_amount", &Generated{n}::get_amount);
		ClassDB::bind_method("set_label", &Generated{n}::set_label);
		ClassDB::bind_method("get_label", &Generated{n}::get_label);
		ClassDB::bind_method("set_position", &Generated{n}::set_position);
		ClassDB::bind_method("get_position", &Generated{n}::get_position);
		ClassDB::bind_method("combine", &Generated{n}::combine, String("x"));
		ClassDB::bind_method("make_peer", &Generated{n}::make_peer);
		ClassDB::bind_method("reset", &Generated{n}::reset);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "amount"), "set_amount", "get_amount");
		ADD_PROPERTY(PropertyInfo(Variant::STRING, "label"), "set_label", "get_label");
		ADD_PROPERTY(PropertyInfo(Variant::VECTOR3, "position"), "set_position", "get_position");
		ADD_SIGNAL(MethodInfo("changed"));
	}}
}};
"""

BARE_TEMPLATE = """
class Generated{n} : public RefCounted {{
	ORMCLASS(Generated{n}, RefCounted);
}};
"""

HEADER = """#include "core/object/class_db_bind.h"
#include "core/object/ref_counted.h"
#include "core/math/vector3.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

namespace {
"""


def compile_flags(build_dir):
    """The flags the engine's core is compiled with, from the build's database."""
    database = os.path.join(build_dir, "compile_commands.json")
    if os.path.exists(database):
        with open(database) as f:
            for entry in json.load(f):
                if entry["file"].endswith("core/object/object.cpp"):
                    words = shlex.split(entry["command"])
                    flags = []
                    skip = False
                    for word in words[1:]:
                        if skip:
                            skip = False
                            continue
                        if word in ("-o", "-c"):
                            skip = True
                            continue
                        flags.append(word)
                    return words[0], flags
    return "c++", ["-std=c++20", "-O2", "-I" + ROOT, "-ffp-contract=off"]


def translation_unit(count, template):
    body = [HEADER]
    for n in range(count):
        body.append(template.format(n=n))
    body.append("} // namespace\n\nvoid register_generated_classes() {\n")
    for n in range(count):
        body.append(f"\tClassDB::register_class<Generated{n}>();\n")
    body.append("}\n")
    return "".join(body)


def measure(compiler, flags, count, workdir, template):
    source = os.path.join(workdir, f"generated_{count}.cpp")
    target = source[:-4] + ".o"
    with open(source, "w") as f:
        f.write(translation_unit(count, template))
    start = time.monotonic()
    subprocess.run([compiler, *flags, "-c", source, "-o", target], check=True, cwd=ROOT)
    seconds = time.monotonic() - start
    return seconds, os.path.getsize(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"), help="build directory with compile_commands.json")
    parser.add_argument("--counts", default="1,10,50,200", help="class counts per translation unit")
    parser.add_argument("--bare", action="store_true", help="classes that bind nothing: the cost of the class glue alone")
    args = parser.parse_args()
    compiler, flags = compile_flags(args.build)
    counts = [int(c) for c in args.counts.split(",")]
    print(f"{'classes':>8} {'compile s':>10} {'s/class':>9} {'object KiB':>11} {'KiB/class':>10}")
    with tempfile.TemporaryDirectory() as workdir:
        baseline = None
        for count in counts:
            seconds, size = measure(compiler, flags, count, workdir, BARE_TEMPLATE if args.bare else CLASS_TEMPLATE)
            if baseline is None:
                baseline = (seconds, size, count)
                per_class_s = seconds / count
                per_class_kib = size / 1024 / count
            else:
                # Marginal cost: what each class adds beyond the first measurement.
                per_class_s = (seconds - baseline[0]) / (count - baseline[2])
                per_class_kib = (size - baseline[1]) / 1024 / (count - baseline[2])
            print(f"{count:>8} {seconds:>10.2f} {per_class_s:>9.3f} {size / 1024:>11.0f} {per_class_kib:>10.1f}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
