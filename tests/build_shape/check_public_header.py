#!/usr/bin/env python3
"""Fails unless framework/quorlax.h includes every other header under framework/."""

import os
import re
import sys

framework = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
with open(os.path.join(framework, "quorlax.h"), encoding="utf-8") as f:
    included = {os.path.normpath(m.group(1)) for m in map(include.match, f) if m}
headers = set()
for directory, _, files in os.walk(framework):
    for name in files:
        if name.endswith(".h"):
            headers.add(os.path.normpath(os.path.relpath(os.path.join(directory, name), framework)))
headers.discard("quorlax.h")
missing = sorted(headers - included)
unknown = sorted(included - headers)
for name in missing:
    print("framework/quorlax.h does not include %s" % name)
for name in unknown:
    print("framework/quorlax.h includes %s, which does not exist" % name)
sys.exit(1 if missing or unknown else 0)
