#!/usr/bin/env python3
"""Feeds a program a big standard input, made here, and checks how it ends.

    big_stdin.py <count> <line> <exit> <stdout> <program> [<arg>...]

The standard input is <line> and a line feed, <count> times. Too big for a
table row, whose standard input is written out in the table itself.
"""

import os
import subprocess
import sys
import tempfile


def main():
    count, line, code, expected = int(sys.argv[1]), sys.argv[2].encode(), int(sys.argv[3]), sys.argv[4].encode()
    argv = [os.path.abspath(sys.argv[5])] + sys.argv[6:]
    env = dict(os.environ, LC_ALL="C", ASAN_OPTIONS="exitcode=99", UBSAN_OPTIONS="exitcode=99:halt_on_error=1")
    with tempfile.TemporaryFile() as data:
        block = (line + b"\n") * 10000
        for _ in range(count // 10000):
            data.write(block)
        data.write((line + b"\n") * (count % 10000))
        data.seek(0)
        p = subprocess.run(argv, stdin=data, capture_output=True, env=env, timeout=600)
    if p.returncode != code or p.stdout != expected or p.stderr:
        print("expected exit %d and %r on stdout, nothing on stderr; got exit %d, %r, stderr %r"
              % (code, expected, p.returncode, p.stdout, p.stderr[-2000:]))
        return 1
    print("%d lines: exit %d, %r" % (count, code, expected))
    return 0


if __name__ == "__main__":
    sys.exit(main())
