#!/usr/bin/env python3
"""Randomized properties of whole runs on hostile data, with a fixed seed.

    hostile_properties.py checker <checker> <tokens_checker>
    hostile_properties.py validator <validator_example>
    hostile_properties.py blanks <ready-made checker>...

checker: whatever the output holds, a checker with a sound input and answer
ends with exit code 0, 1, 2 or 7 (never 3, never a signal) and exactly one
verdict line on stderr, or, with a result file, only the line that points to it.
validator: whatever standard input holds, the example validator ends with exit
code 0 and nothing on stderr, or with exit code 3 and one failure line.
blanks: a ready-made checker fed a sound output and then a long run of blanks
through a pipe, whose size is not known in advance, accepts when the whole
stays within the file-size limit and ends with the file-size verdict past it,
in either case with one verdict line and within the timeout.
A sanitizer report (exit code 99) always fails.
"""

import os
import random
import subprocess
import sys
import tempfile

SEED = 20261222
RUNS = 300
ENV = dict(os.environ, LC_ALL="C",
           ASAN_OPTIONS="exitcode=99:detect_leaks=1", LSAN_OPTIONS="exitcode=99",
           UBSAN_OPTIONS="exitcode=99:halt_on_error=1:print_stacktrace=1")

PIECES = [b"0", b"-0", b"+1", b"1e308", b"1e309", b"-1e-320", b"nan", b"inf", b"0x1F", b"00", b"1.", b".5",
          b"9223372036854775807", b"9223372036854775808", b"-9223372036854775809", b"2147483648",
          b"18446744073709551616", b"3.14159", b"1,5", b"hello", b"HELLO", b"a", b"zz", b"x" * 300,
          b"\xef\xbb\xbf", b"\x00", b"\xff", b"\x80", b"\r", b"\r\n", b"\n", b"\t", b" ", b"  ", b"~", b"%s%n%d"]

# (input, answer) pairs the checkers accept as sound.
CHECKER_DATA = [(b"0\n", b""), (b"1\n", b"a b\n"), (b"2\n", b"x y\nz w\n"), (b"3\n", b"1 2 3 4 5 6\n")]
TOKENS_DATA = [
    (b"0\n", b"1 2 3\n0.5\n"),
    (b"1\n", b"42 3.14159 hello\nsome free text\n-1 0 1\n2.5\n"),
    (b"2\n", b"-7 1e3 ab\n\n9223372036854775807 -0.000001 zz\na  b\tc\n1 2 3\n-0.125\n"),
]
VALID_INPUTS = [b"2\n3\n1 -2 3\n1\n5\n", b"1\n1\n1000000000\n", b"1\n2\n-1000000000 0\n"]


def mutate(rng, base):
    data = bytearray(base)
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(5)
        pos = rng.randint(0, len(data))
        if kind == 0 and data:
            del data[rng.randrange(len(data))]
        elif kind == 1:
            data[pos:pos] = rng.choice(PIECES)
        elif kind == 2 and data:
            data[rng.randrange(len(data))] = rng.randrange(256)
        elif kind == 3:
            cut = rng.randint(0, len(data))
            data[cut:] = data[cut:cut + rng.randint(0, 8)]
        else:
            data[pos:pos] = data[max(0, pos - 8):pos]
    return bytes(data)


def hostile(rng, answer):
    kind = rng.randrange(3)
    if kind == 0:
        return mutate(rng, answer)
    if kind == 1:
        return b"".join(rng.choice(PIECES) + rng.choice([b" ", b"\n", b""]) for _ in range(rng.randint(0, 12)))
    return bytes(rng.randrange(256) for _ in range(rng.randint(0, 64)))


CODES = {}


def run(argv, cwd, stdin=b""):
    try:
        p = subprocess.run(argv, cwd=cwd, input=stdin, capture_output=True, env=ENV, timeout=60)
    except subprocess.TimeoutExpired:
        return None
    CODES[p.returncode] = CODES.get(p.returncode, 0) + 1
    return p


def problem(p, what, data):
    code = "timeout" if p is None else p.returncode
    err = b"" if p is None else p.stderr[-2000:]
    return "%s\n  exit: %s\n  data: %r\n  stderr: %r" % (what, code, data[:300], err)


def check_checkers(checker, tokens):
    rng = random.Random(SEED)
    failures = []
    with tempfile.TemporaryDirectory(prefix="quorlax-") as d:
        for i in range(RUNS):
            program, pairs = (checker, CHECKER_DATA) if i % 2 == 0 else (tokens, TOKENS_DATA)
            inp, answer = rng.choice(pairs)
            out = hostile(rng, answer)
            for name, content in (("in", inp), ("ans", answer), ("out", out)):
                with open(os.path.join(d, name), "wb") as f:
                    f.write(content)
            args = [program, "in", "out", "ans"]
            result_file = rng.random() < 0.2
            if os.path.exists(os.path.join(d, "res")):
                os.remove(os.path.join(d, "res"))
            if result_file:
                args += ["res"] + (["-olvex"] if rng.random() < 0.5 else [])
            p = run(args, d)
            if p is None or p.returncode < 0 or p.returncode == 99:
                failures.append(problem(p, "%s: a signal, a hang or a sanitizer report" % os.path.basename(program), out))
            elif p.returncode not in (0, 1, 2, 7):
                failures.append(problem(p, "%s: exit code %d for the contestant's output"
                                        % (os.path.basename(program), p.returncode), out))
            elif result_file:
                if p.stderr != b"\nSee file to check exit message\n" or not os.path.isfile(os.path.join(d, "res")):
                    failures.append(problem(p, "the console does not point to the result file", out))
            elif p.stderr.count(b"\n") != 1 or not p.stderr.endswith(b"\n") or p.stdout:
                failures.append(problem(p, "not exactly one verdict line", out))
    return failures


def check_validator(validator):
    rng = random.Random(SEED + 1)
    failures = []
    with tempfile.TemporaryDirectory(prefix="quorlax-") as d:
        for _ in range(RUNS):
            data = mutate(rng, rng.choice(VALID_INPUTS)) if rng.random() < 0.8 else hostile(rng, b"")
            p = run([validator], d, data)
            if p is None or p.returncode < 0 or p.returncode == 99:
                failures.append(problem(p, "a signal, a hang or a sanitizer report", data))
            elif p.returncode == 0:
                if p.stderr or p.stdout:
                    failures.append(problem(p, "a passing validator printed something", data))
            elif p.returncode == 3:
                if p.stderr.count(b"\n") != 1 or not p.stderr.startswith(b"FAIL ") or not p.stderr.endswith(b"\n"):
                    failures.append(problem(p, "a failing validator did not print one FAIL line", data))
            else:
                failures.append(problem(p, "exit code %d is neither 0 nor 3" % p.returncode, data))
    return failures


FILE_SIZE_LIMIT = 134217728
# The ready-made checkers by program name: (answer, a sound output without blanks after it).
SOUND_OUTPUTS = {"tokens": (b"a b\n", b"a b"), "tokens_flags": (b"a b\n", b"A\x0bb"), "integers": (b"1 2\n", b"1 2"),
                 "unordered": (b"1 2\n", b"2 1"), "yesno": (b"YES\n", b"yes"), "lines": (b"a\n", b"a"),
                 "reals": (b"1.5\n", b"1.5"), "yesno_many": (b"YES NO\n", b"yes no")}


def check_blanks(programs):
    rng = random.Random(SEED + 2)
    failures = []
    with tempfile.TemporaryDirectory() as d:
        for name in ("in", "ans"):
            open(os.path.join(d, name), "wb").close()
        for program in programs:
            kind = os.path.basename(program)
            kind = kind[:-len("_single")] if kind.endswith("_single") else kind
            answer, output = SOUND_OUTPUTS[kind]
            with open(os.path.join(d, "ans"), "wb") as f:
                f.write(answer)
            # Line feeds only for lines, whose trailing empty lines are blanks too.
            blanks = b"\n" if kind == "lines" else b" \n\t\r"
            for total in (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT + 1, FILE_SIZE_LIMIT + rng.randint(2, 1 << 21)):
                run_of = total - len(output)
                data = output + bytes(rng.choice(blanks) for _ in range(4096)) * (run_of // 4096)
                data += blanks[:1] * (total - len(data))
                p = run([program, "in", "/dev/stdin", "ans"], d, data)
                what = "%s with %d bytes through a pipe" % (kind, total)
                over = total > FILE_SIZE_LIMIT
                if p is None or p.returncode < 0 or p.returncode == 99:
                    failures.append(problem(p, what + ": a signal, a hang or a sanitizer report", data))
                elif over and (p.returncode != 2 or p.stderr != b"wrong output format File size exceeds %d bytes\n"
                                % FILE_SIZE_LIMIT):
                    failures.append(problem(p, what + ": not the file-size verdict", data))
                elif not over and (p.returncode != 0 or p.stderr.count(b"\n") != 1):
                    failures.append(problem(p, what + ": not accepted", data))
    return failures


def main():
    if sys.argv[1] == "blanks":
        failures = check_blanks([os.path.abspath(a) for a in sys.argv[2:]])
    elif sys.argv[1] == "checker":
        failures = check_checkers(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]))
    else:
        failures = check_validator(os.path.abspath(sys.argv[2]))
    for f in failures[:10]:
        print(f)
    if failures:
        print("%d of %d runs broke a property" % (len(failures), RUNS))
        return 1
    print("%d runs, every property held; exit codes: %s"
          % (RUNS, ", ".join("%d x%d" % (c, n) for c, n in sorted(CODES.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
