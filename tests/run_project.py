#!/usr/bin/env python3
"""Runs one end-to-end test project through the real `ormel` binary.

A test project is a folder under tests/projects/ holding:
  test.cfg              key = value lines:
                          args       command-line arguments (shell quoting)
                          exit_code  expected exit code (default 0)
                          cwd        folder to run in, relative to the test
                                     folder (default: the test folder)
  expected_stdout.txt   expected standard output (optional)
  expected_stderr.txt   expected standard error (optional)
  expected_files/       files the run must leave behind, compared byte for
                        byte with the same paths below the run folder
                        (optional)

In the expected texts, "{{ORMEL}}" stands for the path of the binary, and a
line of the form "{{re:PATTERN}}" matches any one line that fully matches the
regular expression PATTERN. The run never has a display: DISPLAY and
WAYLAND_DISPLAY are removed from its environment.
"""

import argparse
import difflib
import os
import re
import shlex
import subprocess
import sys


def read_config(path):
    config = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if not sep:
                raise SystemExit(f"{path}: line without '=': {raw!r}")
            config[key.strip()] = value.strip()
    return config


def lines_match(expected, actual):
    if len(expected) != len(actual):
        return False
    for want, got in zip(expected, actual):
        if want.startswith("{{re:") and want.endswith("}}"):
            if not re.fullmatch(want[5:-2], got):
                return False
        elif want != got:
            return False
    return True


def compare_text(label, expected_path, actual, ormel):
    if not os.path.exists(expected_path):
        return True
    with open(expected_path, encoding="utf-8", newline="") as f:
        expected = f.read().replace("{{ORMEL}}", ormel)
    expected_lines = expected.split("\n")
    actual_lines = actual.split("\n")
    if lines_match(expected_lines, actual_lines):
        return True
    print(f"--- {label} differs:")
    for line in difflib.unified_diff(expected_lines, actual_lines, "expected", "actual", lineterm=""):
        print(repr(line) if "\x1b" in line else line)
    return False


def compare_files(expected_root, run_dir):
    ok = True
    for folder, _, files in os.walk(expected_root):
        for name in files:
            want_path = os.path.join(folder, name)
            rel = os.path.relpath(want_path, expected_root)
            got_path = os.path.join(run_dir, rel)
            if not os.path.exists(got_path):
                print(f"--- missing output file: {rel}")
                ok = False
                continue
            with open(want_path, "rb") as a, open(got_path, "rb") as b:
                if a.read() != b.read():
                    print(f"--- output file differs: {rel}")
                    ok = False
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ormel", required=True, help="path of the ormel binary")
    parser.add_argument("--project", required=True, help="test project folder")
    options = parser.parse_args()

    project = os.path.abspath(options.project)
    ormel = os.path.abspath(options.ormel)
    config = read_config(os.path.join(project, "test.cfg"))
    run_dir = os.path.normpath(os.path.join(project, config.get("cwd", ".")))
    args = shlex.split(config.get("args", ""))
    expected_code = int(config.get("exit_code", "0"))

    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    result = subprocess.run([ormel] + args, cwd=run_dir, env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=100)
    stdout = result.stdout.decode("utf-8", errors="replace")
    stderr = result.stderr.decode("utf-8", errors="replace")

    ok = True
    if result.returncode != expected_code:
        print(f"--- exit code {result.returncode}, expected {expected_code}")
        ok = False
    ok &= compare_text("standard output", os.path.join(project, "expected_stdout.txt"), stdout, ormel)
    ok &= compare_text("standard error", os.path.join(project, "expected_stderr.txt"), stderr, ormel)
    expected_files = os.path.join(project, "expected_files")
    if os.path.isdir(expected_files):
        ok &= compare_files(expected_files, run_dir)
    if not ok:
        print("--- standard error of the run:")
        print(stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
