#!/usr/bin/env python3
"""Generates a fresh single header into the build tree and compares it with the committed one."""

import os
import subprocess
import sys

root, fresh = sys.argv[1], sys.argv[2]
committed = os.path.join(root, "single_include", "quorlax.h")
subprocess.run([sys.executable, os.path.join(root, "tools", "amalgamate.py"), "--output", fresh], check=True)
with open(fresh, "rb") as f:
    new = f.read()
try:
    with open(committed, "rb") as f:
        old = f.read()
except FileNotFoundError:
    old = None
if old == new:
    sys.exit(0)
if old is None:
    print("single_include/quorlax.h is missing.")
else:
    old_lines, new_lines = old.split(b"\n"), new.split(b"\n")
    line = next((i for i, (a, b) in enumerate(zip(old_lines, new_lines)) if a != b), min(len(old_lines), len(new_lines)))
    print("single_include/quorlax.h is out of date (first difference at line %d)." % (line + 1))
print("Regenerate it from the repository root with:\n    python3 tools/amalgamate.py")
sys.exit(1)
