#!/usr/bin/env python3
"""Writes core/string/locale_tables.inc, the source rows of the locale tables.

The order of the rows, the repeated language rows, the renames, the variants
and the per-country script rows are taken literally from the locale reference
text given as the first argument (the design text that lists the codes in table
order). The English display names come from scripts/locale_data/*.txt (one
"code name" row per line); where the reference text names a row itself ("Telling
... rows"), that name must agree with ours, so a typo in either is caught here.

Usage: scripts/generate_locale_tables.py REFERENCE_TEXT [OUTPUT]
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

EXPECTED = {"languages": 618, "distinct languages": 615, "scripts": 191, "countries": 261,
            "language renames": 4, "country renames": 4, "variants": 4, "locale scripts": 18}


def fail(message):
    sys.stderr.write("generate_locale_tables: " + message + "\n")
    sys.exit(1)


def read_names(file_name):
    names = {}
    with open(os.path.join(HERE, "locale_data", file_name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            code, name = line.split(" ", 1)
            if code in names:
                fail("%s: %s named twice" % (file_name, code))
            names[code] = name
    return names


def line_after(text, label):
    """The text after the first ':' of the line that starts with `label`."""
    for line in text.splitlines():
        if line.startswith(label):
            return line.split(":", 1)[1].strip()
    fail("no line starting with %r" % label)


def code_list(text, label):
    return [c.strip() for c in line_after(text, label).rstrip(".").split(",")]


def telling_rows(text, label):
    rows = {}
    for item in line_after(text, label).rstrip(".").split(";"):
        code, name = item.strip().split(" ", 1)
        rows[code] = name
    return rows


def arrow_pairs(sentence):
    return [tuple(p.strip() for p in pair.split("→")) for pair in sentence.rstrip(".").split(",")]


def rename_rows(text):
    """The three arrow lists share one line: renames, country renames, variants."""
    for line in text.splitlines():
        if line.startswith("Language renames:"):
            m = re.match(r"Language renames: (.*?)\. Country renames: (.*?)\. Variants: (.*?)\.$", line)
            if not m:
                fail("cannot read the renames line")
            return [arrow_pairs(g) for g in m.groups()]
    fail("no renames line")


def locale_script_rows(text):
    rows = []
    lines = text.splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("Locale-script defaults"))
    for line in lines[start + 1:]:
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells[0] in ("language", "") or set(cells[0]) <= set("-"):
            continue
        language, script, default_country, countries = cells
        if default_country == "(none)":
            default_country = ""
        rows.append((language, script, default_country, ",".join(c.strip() for c in countries.split(","))))
    return rows


def c_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 2:
        fail(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "core", "string", "locale_tables.inc")

    languages = code_list(text, "Language codes, in list order")
    countries = code_list(text, "Country and region codes, in list order")
    scripts = code_list(text, "Script codes, in list order")
    language_renames, country_renames, variants = rename_rows(text)
    locale_scripts = locale_script_rows(text)

    counts = {"languages": len(languages), "distinct languages": len(set(languages)),
              "scripts": len(scripts), "countries": len(countries),
              "language renames": len(language_renames), "country renames": len(country_renames),
              "variants": len(variants), "locale scripts": len(locale_scripts)}
    if counts != EXPECTED:
        fail("row counts %r, expected %r" % (counts, EXPECTED))

    tables = [("language", languages, read_names("language_names.txt"), "Telling language rows"),
              ("script", scripts, read_names("script_names.txt"), "Telling script rows"),
              ("country", countries, read_names("country_names.txt"), "Telling country rows")]
    for kind, codes, names, telling_label in tables:
        if set(names) != set(codes):
            fail("%s names: missing %s, unused %s" % (kind, sorted(set(codes) - set(names)), sorted(set(names) - set(codes))))
        for code, name in telling_rows(text, telling_label).items():
            if names.get(code) != name:
                fail("%s %s is named %r, the reference says %r" % (kind, code, names.get(code), name))

    out = []
    out.append("// Source rows of the locale tables. Generated by scripts/generate_locale_tables.py: do not edit.")
    out.append("// Each list ends with a row whose first column is null. Names are UTF-8.")
    out.append("// Rows: %d languages (%d distinct codes), %d scripts, %d countries." % (len(languages), len(set(languages)), len(scripts), len(countries)))
    out.append("")
    out.append("constexpr LocaleNameRow language_rows[] = {")
    lang_names = tables[0][2]
    out += ["\t{ %s, %s }," % (c_text(c), c_text(lang_names[c])) for c in languages]
    out += ["\t{ nullptr, nullptr },", "};", ""]
    out.append("// Script rows hold the name first; the table is keyed by the code.")
    out.append("constexpr LocaleNameRow script_rows[] = {")
    out += ["\t{ %s, %s }," % (c_text(tables[1][2][c]), c_text(c)) for c in scripts]
    out += ["\t{ nullptr, nullptr },", "};", ""]
    out.append("constexpr LocaleNameRow country_rows[] = {")
    out += ["\t{ %s, %s }," % (c_text(c), c_text(tables[2][2][c])) for c in countries]
    out += ["\t{ nullptr, nullptr },", "};", ""]
    for name, pairs in (("language_rename_rows", language_renames), ("country_rename_rows", country_renames), ("variant_rows", variants)):
        out.append("constexpr LocaleNameRow %s[] = {" % name)
        out += ["\t{ %s, %s }," % (c_text(a), c_text(b)) for a, b in pairs]
        out += ["\t{ nullptr, nullptr },", "};", ""]
    out.append("// (language, script, default country, supported countries separated by \",\").")
    out.append("constexpr LocaleScriptRow locale_script_rows[] = {")
    out += ["\t{ %s, %s, %s, %s }," % tuple(c_text(x) for x in row) for row in locale_scripts]
    out += ["\t{ nullptr, nullptr, nullptr, nullptr },", "};"]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
