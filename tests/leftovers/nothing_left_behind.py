#!/usr/bin/env python3
"""The suite leaves nothing in the temporary folder: nothing at all in the folder of its
own that its tests were given as TMPDIR, and nothing new named like this project's own
(quorlax...) in the system's, against what ctest saw there before the first test.

  nothing_left_behind.py SNAPSHOT PRIVATE

A new entry in the system's folder may belong to a run still ending beside this one
(another build's suite, a workbench run by hand), so each is given a while to go first.
"""

import os
import sys
import time

PREFIX = "quorlax"
GRACE_SECONDS = 20


def entries(folder, prefix=PREFIX):
    try:
        return {name for name in os.listdir(folder) if name.startswith(prefix)}
    except OSError:
        return set()


def size_of(path):
    total = 0
    for root, _, files in os.walk(path):
        for name in files:
            try:
                total += os.lstat(os.path.join(root, name)).st_size
            except OSError:
                pass
    return total if os.path.isdir(path) else os.lstat(path).st_size


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    folder, before = lines[0], {line for line in lines[1:] if line}
    private = sys.argv[2]
    end = time.monotonic() + GRACE_SECONDS
    while True:
        left = [os.path.join(folder, name) for name in sorted(entries(folder) - before)]
        left += [os.path.join(private, name) for name in sorted(entries(private, ""))]
        if not left or time.monotonic() > end:
            break
        time.sleep(0.5)
    if not left:
        print(f"nothing in {private}, nothing new named {PREFIX}* in {folder}")
        return 0
    for path in left:
        try:
            print(f"left behind: {path} ({size_of(path)} bytes)")
        except OSError:
            print(f"left behind: {path}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
