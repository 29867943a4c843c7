#!/usr/bin/env python3
"""Checks that the tracked C and C++ sources are formatted by .clang-format.

Exits 0 when they are, 1 (listing the files) when not, and 77 (skipped) when
the tree is not a git checkout or the machine's clang-format is not the major
version the sources were formatted with: another version formats differently.
"""
import os
import re
import shutil
import subprocess
import sys

FORMATTED_WITH = 14
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    tool = shutil.which("clang-format")
    if tool is None:
        print("clang-format not found: skipped")
        return 77
    version = subprocess.run([tool, "--version"], capture_output=True, text=True).stdout
    major = re.search(r"version (\d+)", version)
    if major is None or int(major.group(1)) != FORMATTED_WITH:
        print("clang-format %s is not version %d: skipped" % (version.strip(), FORMATTED_WITH))
        return 77
    listed = subprocess.run(["git", "ls-files", "*.h", "*.c", "*.cpp"], cwd=ROOT, capture_output=True, text=True)
    if listed.returncode != 0:
        print("not a git checkout: skipped")
        return 77
    files = [f for f in listed.stdout.split("\n") if f and not f.startswith("single_include/")]
    unformatted = []
    for f in files:
        check = subprocess.run([tool, "--dry-run", "--Werror", f], cwd=ROOT, capture_output=True)
        if check.returncode != 0:
            unformatted.append(f)
    if unformatted:
        print("not formatted (run: clang-format -i FILE):")
        for f in unformatted:
            print("  " + f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
