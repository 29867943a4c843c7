#!/usr/bin/env python3
"""Runs random reads twice, with the fast paths and with the general path only, and
compares everything the runs did: exit code, every value printed, the verdict line.

    fast_paths.py <stream_ops driver> [runs]

The driver takes the general path when QUORLAX_GENERAL_READS is set. Inputs are made
with a fixed seed from number texts at and past every rule, blanks of all kinds, NUL
and 0xFF bytes; some put a token across the buffer's refill, some cut the token limit
down to the length of their tokens, and the ops give characters back between reads.
A named file (buffered), a lenient standard input and a validator's strict standard
input (whose bounds hits and read log are printed at the end) are each read; half of the
validator's runs read a line of numbers in range under names that repeat. Then runs of
real texts at the grammar's edges compare every value read, bit for bit. Last, a
validator reads tokens by patterns (plain classes and others, the texts given as C
strings and as strings) and ranged strict reals, some tokens across a refill of the
standard input's stdio buffer.
"""

import os
import random
import subprocess
import sys
import tempfile

REFILL = 1000000
NUMBERS = ["0", "-0", "00", "007", "-", "1", "-1", "42", "2147483647", "2147483648", "-2147483648",
           "-2147483649", "999999999999999999", "1000000000000000000", "9223372036854775807",
           "9223372036854775808", "-9223372036854775808", "-9223372036854775809", "18446744073709551615",
           "123456789012345678901", "9" * 23, "9" * 24, "-" + "9" * 24, "1" * 40, "1e5", "+5", "5.0", "abc",
           "x-1", "1\0", "\xff", "12\xff3"]
BLANKS = [" ", "  ", "\n", "\r\n", "\t", " \n ", "\r", "\n\n"]
LENIENT_OPS = ["seekEof", "readInt", "readLong", "readUnsignedLong", "readInteger", "readWord", "readToken",
               "readWordTo", "readLine", "curChar", "nextChar", "eof", "skipBlanks", "getLine", "itemLine",
               "unread:1:%20", "unreadChar:7", "unread:2:%0A", "chars:3", "eoln", "seekEoln", "scratchToken"]
STRICT_OPS = ["readInt", "readLong", "readWord", "readToken", "readSpace", "readEoln", "readChar:-", "curChar",
              "nextChar", "eof", "getLine", "itemLine", "unreadChar:%20", "unread:1:%0A", "readLine",
              "scratchToken", "readInt:-1:42:a", "readInt:-2147483648:2147483647:a", "readInt:0:1:~a~",
              "readInteger:-1:1:a", "readInteger:-5:5:b~", "readLong:-1:999999999999999999:b", "readInt:1:2:x1",
              "readInt:0:9:"]


# Real texts at the grammar's edges: long mantissas, the double's exponent limits,
# subnormals, signed zeros, 30 and more significant digits, halfway cases.
REALS = ["0", "-0", "+0", "-0.0", "0e0", "-0e5", "0.000000", "-0.000000", "-0.000001", "1", "-1", "+1", "1.5",
         "0.1", "0.3", "2.5e-1", "1e5", "1E5", "1e+5", "1e-5", "1.", ".5", "-.5", "+.5", "5.", "123456.789012",
         "-482372.753899", "1000000.000000", "9007199254740993", "9007199254740995", "9007199254740993.0",
         "9007199254740993.0000000000000000000001", "1.00000000000000011102230246251565404236316680908203125",
         "1.00000000000000011102230246251565404236316680908203124",
         "1.00000000000000011102230246251565404236316680908203126", "123456789012345678901234567890.5",
         "0.1234567890123456789012345678901", "1." + "3" * 40, "0." + "0" * 300 + "1", "1" + "0" * 400,
         "1" + "0" * 300 + ".0", "1" + "0" * 301 + ".0", "-1" + "0" * 300 + ".0", "1e300", "1e308", "1e309",
         "-1e309", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
         "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
         "2.4703282292062328e-324", "5e-324", "1e-320", "1e-324", "1e-400", "-1e-400", "1e99999999999",
         "1e-99999999999", "00.5", "-00", "007.25", "+-1", "-+1", "--1", "++1", "1-", "1e", "1e+", "1e+-5",
         "1e5e5", "1.2.3", ".", "-", "+", "e5", "0x10", "inf", "nan", "1\0", "1.5\xff", "12345678901234567.5",
         "0.00000000000000000001", "3.14159265358979323846264338327950288"]
REAL_LENIENT_OPS = ["readReal:bits", "readReal:bits", "readReal:bits", "readStrictReal:6:bits",
                    "readStrictReal:40:bits", "readStrictReal:0:bits", "seekEof", "readWord", "scratchToken",
                    "unreadChar:7", "unread:1:%20", "curChar"]
REAL_STRICT_OPS = ["readStrictReal:6:bits", "readStrictReal:40:bits", "readStrictReal:400:bits",
                   "readStrictReal:0:bits", "readReal:bits", "readSpace", "readEoln", "scratchToken", "readWord"]


def real_content(rng):
    parts = []
    if rng.random() < 0.2:
        parts.append(" " * (REFILL - rng.randint(1, 12)))
    for _ in range(rng.randint(1, 10)):
        parts.append(rng.choice(REALS))
        parts.append(rng.choice(BLANKS) if rng.random() < 0.9 else "")
    return "".join(parts)


def real_ops(rng, pool, stream, strict):
    chosen = []
    if rng.random() < 0.2:
        chosen.append("%s.tokenLimit:%d" % (stream, rng.randint(1, 40)))
    for _ in range(rng.randint(1, 12)):
        chosen.append(stream + "." + rng.choice(pool))
    if strict:
        chosen += ["inf.hits", "inf.getReadChars"]
    return chosen


RANGED_OPS = ["readInt:-1:42:a", "readInt:-1:42:~a", "readInteger:-1:42:a", "readLong:-1:42:a~", "readInt:-1:42:b",
              "readInt:-1:42:a1", "readInt:-1:42:", "readInt:0:42:a"]


def ranged(rng):
    """A line of numbers at and inside the ends of the ranges, read under names that repeat."""
    values = [rng.choice(["-1", "0", "1", "42"]) for _ in range(rng.randint(1, 12))]
    chosen = []
    for k in range(len(values)):
        chosen.append("inf." + rng.choice(RANGED_OPS))
        if rng.random() < 0.3:
            chosen.append("inf.scratchToken")
        chosen.append("inf.readSpace" if k + 1 < len(values) else "inf.readEoln")
    chosen += ["inf.readEof", "inf.hits", "inf.getReadChars"]
    return " ".join(values) + "\n", chosen


def content(rng):
    parts = []
    if rng.random() < 0.2:
        # A token across the refill of a named file's buffer.
        parts.append(" " * (REFILL - rng.randint(1, 12)))
    for _ in range(rng.randint(0, 12)):
        parts.append(rng.choice(NUMBERS) if rng.random() < 0.8 else "w" * rng.randint(1, 20))
        parts.append(rng.choice(BLANKS) if rng.random() < 0.9 else "")
    return "".join(parts)


def ops(rng, pool, strict):
    chosen = []
    if rng.random() < 0.3:
        chosen.append("%s.tokenLimit:%d" % ("inf" if strict else "{s}", rng.randint(1, 12)))
    for _ in range(rng.randint(1, 14)):
        chosen.append("{s}." + rng.choice(pool) if not strict else "inf." + rng.choice(pool))
    if rng.random() < 0.3:
        chosen.append("{s}.ints" if not strict else "inf.readEof")
    if strict:
        chosen.append("inf.hits")
        chosen.append("inf.getReadChars")
    return chosen


# Patterns a validator reads tokens by: classes that are one range, classes that are not,
# classes that hold a blank, counts of zero and past the token run, and patterns that are
# not one class (blanks are written %20 in the ops); each with the letters, the lengths
# and the start of the tokens that match it.
PATTERNS = [("[a-z]{1,10}", "abcxyz", 1, 10, ""), ("[a-z]{0,3}", "az", 1, 3, ""), ("[ace]{1,5}", "ace", 1, 5, ""),
            ("[a-z0-9]{1,70}", "a9z0", 1, 70, ""), ("[!-~]{1,64}", "!~a{", 1, 64, ""),
            ("[%20a-z]{1,10}", "ab", 1, 10, ""), ("[a-z]{0}", "a", 1, 1, ""), ("[a-z]{63,70}", "q", 63, 70, ""),
            ("[a-z]*", "ab", 1, 30, ""), ("a[a-z]*", "bc", 0, 8, "a"), ("x", "x", 1, 1, ""),
            ("[0-9]{1,3}|[a-z]{2}", "ab", 2, 2, "")]
NEIGHBOURS = {"[a-z]{1,10}": ("[a-z]{1,11}", "abcxyz", 1, 11, ""), "[a-z]*": ("[a-z]+", "ab", 1, 30, ""),
              "[ace]{1,5}": ("[acf]{1,5}", "acef", 1, 5, "")}
WORDS = ["a", "x", "abc", "abcdefghijk", "a" * 62, "a" * 63, "a" * 64, "a" * 65, "a" * 70, "ab1", "A", "42", "~!",
         "\0a", "a\0", "a\xff", "\xff", "\x01", "a\x7f", "\xe9t\xe9"]
OUTSIDE = "`{@[/:A0~!\x7f\x80\xe0\x00\x01\xff"
REAL_WORDS = ["-1.000", "1.000", "0.500", "0.25", "-0.125", "0", "1", "-1", "-0.000", "1.5", "0.0001", "-0.0"]
PATTERN_OPS = ["readTokenMatching:{p}:s", "readWordMatching:{p}:t", "readWordToMatching:{p}:", "readTokenMatching:{p}:"]
REAL_RANGED_OPS = ["readStrictReal:-1:1:3:r", "readStrictDouble:-1:1:3:~r", "readStrictReal:-1:1:3:",
                   "readStrictReal:-1:1:4:r"]
LOOK_OPS = ["scratchToken", "scratchToken", "itemLine", "getLine", "curChar", "getReadChars", "getReadChars", "hits"]
STDIO_BUFFER = 4096


def word_run(rng):
    """Pattern tokens and ranged reals on a validator's standard input, each read by a
    fitting op and its blank by readSpace or readEoln, until an edge token or blank ends
    the run; a first line may put a token across a refill of stdio's buffer."""
    parts, chosen = [], []
    if rng.random() < 0.4:
        parts.append("p" * (STDIO_BUFFER - 1 - rng.randint(1, 12)) + "\n")
        chosen.append("inf.readLine")
    if rng.random() < 0.25:
        chosen.append("inf.tokenLimit:%d" % (rng.randint(1, 12) if rng.random() < 0.8 else rng.randint(13, 70)))
    patterns = [rng.choice(PATTERNS)]
    if rng.random() < 0.5:
        # A second pattern, often one whose text differs from the first in one place.
        near = NEIGHBOURS.get(patterns[0][0])
        patterns.append(near if near is not None and rng.random() < 0.5 else rng.choice(PATTERNS))
    for _ in range(rng.randint(1, 40)):
        roll = rng.random()
        if roll < 0.2:
            if rng.random() < 0.9:
                parts.append(rng.choice(REAL_WORDS))
                chosen.append("inf." + rng.choice(REAL_RANGED_OPS))
            else:
                parts.append(rng.choice(REALS))
                chosen.append("inf." + rng.choice(["readStrictReal:40:bits", "readStrictReal:0:bits"]))
        else:
            text, letters, least, most, start = rng.choice(patterns)
            if roll < 0.97:
                word = list(start + "".join(rng.choice(letters) for _ in range(rng.randint(least, most))))
                if word and rng.random() < 0.1:
                    # One byte just outside the class, or far from it.
                    word[rng.randrange(len(word))] = rng.choice(OUTSIDE)
                parts.append("".join(word))
            else:
                parts.append(rng.choice(WORDS))
            chosen.append("inf." + rng.choice(PATTERN_OPS).format(p=text))
        if rng.random() < 0.3:
            chosen.append("inf." + rng.choice(LOOK_OPS))
        blank = rng.choice([" "] * 50 + ["\n"] * 10 + ["\t", "\r\n", "  ", ""])
        parts.append(blank)
        chosen.append("inf.readEoln" if blank == "\n" or (blank != " " and rng.random() < 0.5) else "inf.readSpace")
    chosen += ["inf.readEof", "inf.hits", "inf.getReadChars"]
    return "".join(parts), chosen


def run(driver, workdir, setup, op_list, stdin, general):
    env = dict(os.environ, QUORLAX_SETUP=setup, QUORLAX_OPS=" ".join(op_list), LC_ALL="C")
    if general:
        env["QUORLAX_GENERAL_READS"] = "1"
    else:
        env.pop("QUORLAX_GENERAL_READS", None)
    proc = subprocess.run([driver, "in", "out", "ans"], cwd=workdir, env=env, input=stdin, capture_output=True,
                          timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def main():
    driver = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(20261222)
    failures = 0
    runs_done = runs
    with tempfile.TemporaryDirectory(prefix="quorlax-fast-") as workdir:
        for i in range(runs):
            kind = ("file", "stdin", "validator")[i % 3]
            text = content(rng).encode("latin-1")
            stdin = b""
            for name in ("in", "ans"):
                with open(os.path.join(workdir, name), "wb") as f:
                    f.write(b"")
            with open(os.path.join(workdir, "out"), "wb") as f:
                f.write(text if kind == "file" else b"")
            if kind == "file":
                op_list = [o.format(s="ouf") for o in ops(rng, LENIENT_OPS, False)]
                setup = "checker"
            elif kind == "stdin":
                op_list = [o.format(s="inf") for o in ops(rng, LENIENT_OPS, False)]
                setup, stdin = "stdin", text
            elif rng.random() < 0.5:
                op_list = ops(rng, STRICT_OPS, True)
                setup, stdin = "validator", text
            else:
                line, op_list = ranged(rng)
                setup, stdin = "validator", line.encode("latin-1")
            fast = run(driver, workdir, setup, op_list, stdin, False)
            general = run(driver, workdir, setup, op_list, stdin, True)
            if fast != general:
                failures += 1
                if failures <= 5:
                    print("run %d (%s) differs: ops %s\n  input %r\n  fast    %r\n  general %r"
                          % (i, setup, " ".join(op_list), text[:200], fast, general))
        # Reals, with their own seed so that the runs above stay as they were.
        real_rng = random.Random(20270101)
        for i in range(runs // 2):
            kind = ("file", "stdin", "validator")[i % 3]
            text = real_content(real_rng).encode("latin-1")
            with open(os.path.join(workdir, "out"), "wb") as f:
                f.write(text if kind == "file" else b"")
            if kind == "file":
                setup, stdin, op_list = "checker", b"", real_ops(real_rng, REAL_LENIENT_OPS, "ouf", False)
            elif kind == "stdin":
                setup, stdin, op_list = "stdin", text, real_ops(real_rng, REAL_LENIENT_OPS, "inf", False)
            else:
                setup, stdin, op_list = "validator", text, real_ops(real_rng, REAL_STRICT_OPS, "inf", True)
            fast = run(driver, workdir, setup, op_list, stdin, False)
            general = run(driver, workdir, setup, op_list, stdin, True)
            runs_done += 1
            if fast != general:
                failures += 1
                if failures <= 5:
                    print("real run %d (%s) differs: ops %s\n  input %r\n  fast    %r\n  general %r"
                          % (i, setup, " ".join(op_list), text[:200], fast, general))
        # Pattern tokens and ranged strict reals, with their own seed as well.
        word_rng = random.Random(20270102)
        for i in range(runs):
            text, op_list = word_run(word_rng)
            stdin = text.encode("latin-1")
            fast = run(driver, workdir, "validator", op_list, stdin, False)
            general = run(driver, workdir, "validator", op_list, stdin, True)
            runs_done += 1
            if fast != general:
                failures += 1
                if failures <= 5:
                    print("word run %d differs: ops %s\n  input %r\n  fast    %r\n  general %r"
                          % (i, " ".join(op_list), stdin[:200], fast, general))
    print("%d of %d runs differ" % (failures, runs_done))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
