#!/usr/bin/env python3
"""The contestant's output is a FIFO that a writer feeds in pieces, with pauses.

    fifo_output.py <checker>

The checker must read it to its end like a file (no hang, no size refusal,
since a FIFO has no size) and give the verdict the content calls for.
"""

import os
import subprocess
import sys
import tempfile
import threading
import time

PAIRS = 20000
CASES = [
    # name, words written, expected exit code, expected stderr
    ("exactly_the_words", b"a b\n" * PAIRS, 0, b"ok accepted for testing\n"),
    ("a_word_more", b"a b\n" * PAIRS + b"extra\n", 2, b"wrong output format Extra information in the output file\n"),
    ("a_word_short", b"a b\n" * (PAIRS - 1) + b"a\n", 2,
     b"wrong output format Unexpected end of file - token expected\n"),
]


def feed(path, data):
    try:
        with open(path, "wb", buffering=0) as f:
            step = 4096
            for i in range(0, len(data), step):
                f.write(data[i:i + step])
                if i % (step * 16) == 0:
                    time.sleep(0.001)
    except BrokenPipeError:
        pass


def main():
    checker = os.path.abspath(sys.argv[1])
    env = dict(os.environ, LC_ALL="C", ASAN_OPTIONS="exitcode=99", UBSAN_OPTIONS="exitcode=99:halt_on_error=1")
    failed = 0
    for name, data, code, stderr in CASES:
        with tempfile.TemporaryDirectory(prefix="quorlax-") as d:
            with open(os.path.join(d, "in"), "wb") as f:
                f.write(b"%d\n" % PAIRS)
            with open(os.path.join(d, "ans"), "wb") as f:
                f.write(b"x y\n" * PAIRS)
            os.mkfifo(os.path.join(d, "out"))
            writer = threading.Thread(target=feed, args=(os.path.join(d, "out"), data), daemon=True)
            writer.start()
            try:
                p = subprocess.run([checker, "in", "out", "ans"], cwd=d, capture_output=True, env=env, timeout=60)
            except subprocess.TimeoutExpired:
                print("%s: the checker hung on the FIFO" % name)
                failed = 1
                continue
            if p.returncode != code or p.stderr != stderr:
                print("%s: expected exit %d and %r, got exit %d and %r" % (name, code, stderr, p.returncode, p.stderr))
                failed = 1
            writer.join(10)
            if writer.is_alive():
                print("%s: the writer is still blocked" % name)
                failed = 1
    if not failed:
        print("%d FIFO runs gave their verdicts" % len(CASES))
    return failed


if __name__ == "__main__":
    sys.exit(main())
