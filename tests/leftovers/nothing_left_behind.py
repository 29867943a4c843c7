#!/usr/bin/env python3
"""The suite leaves nothing in the temporary folder: nothing at all in the folder of its
own that its tests were given as TMPDIR, and nothing new named like this project's own
(quorlax...) in the system's, against what ctest saw there before the first test.

  nothing_left_behind.py SNAPSHOT PRIVATE

A new entry in the system's folder may belong to a run still going on beside this one
(another build's suite, a workbench run by hand): one that some process still works in, or
that goes within a while, is not counted.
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


def in_use(paths):
    """The paths some running process has open, runs from, or works in."""
    used = set()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        links = [f"/proc/{pid}/cwd", f"/proc/{pid}/exe"]
        try:
            links += [f"/proc/{pid}/fd/{fd}" for fd in os.listdir(f"/proc/{pid}/fd")]
        except OSError:
            pass
        for link in links:
            try:
                target = os.readlink(link)
            except OSError:
                continue
            for path in paths:
                if target == path or target.startswith(path + "/"):
                    used.add(path)
    return used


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
        new = [os.path.join(folder, name) for name in sorted(entries(folder) - before)]
        busy = in_use(new)
        left = [path for path in new if path not in busy]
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
