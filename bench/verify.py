#!/usr/bin/env python3
"""The cost of `quorlax verify` itself: a package of small tests and a few submissions,
verified with -j 1 pinned to one core.

  python3 bench/verify.py                  # 1000 tests, 5 submissions, 5 rounds
  python3 bench/verify.py --tests 200 --rounds 3 --cpu 2

Every program of the package is a tiny C program (the submissions copy their input, the
validators accept), so what is measured is the workbench: reading the package, spawning and
reaping, the feedback folders, judging and scoring. For each round it reads the workbench's own
CPU time (user + system, from its JSON results) and that of everything it ran, and prints the
medians per submission run (the validation of the data is in the total). The programs are
built once, into the cache, before the rounds. It builds with -O2 into build-bench-workbench/.
It is not part of the test command.
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench-workbench")

COPY = "#include <stdio.h>\nint main(void) { int c; while ((c = getchar()) != EOF) putchar(c); return 0; }\n"
ACCEPT = "#include <stdio.h>\nint main(void) { while (getchar() != EOF) {} return 42; }\n"


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORLAX_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "workbench"], check=True, stdout=subprocess.DEVNULL)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def make_package(folder, tests, submissions):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    write(os.path.join(folder, "problem.yaml"), "problem_format_version: 2025-09\nname: bench\n")
    write(os.path.join(folder, "data/sample/1.in"), "1\n")
    write(os.path.join(folder, "data/sample/1.ans"), "1\n")
    for i in range(1, tests + 1):
        for suffix in (".in", ".ans"):
            write(os.path.join(folder, f"data/secret/{i:04d}{suffix}"), f"{i} {i * 7919 % 1000003} word{i}\n")
    write(os.path.join(folder, "input_validators/accept.c"), ACCEPT)
    write(os.path.join(folder, "output_validator/accept.c"), ACCEPT)
    for s in range(1, submissions + 1):
        # Each its own source, so each is its own program.
        write(os.path.join(folder, f"submissions/accepted/copy{s}.c"), f"/* {s} */\n" + COPY)


def one_round(cpu, package, cache, report):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    command = ["taskset", "-c", str(cpu), os.path.join(BUILD, "workbench", "quorlax"), "verify", "-j", "1",
               "--cache", cache, "--json", report, package]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    everything = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    with open(report) as f:
        own = json.load(f)["workbench"]["cpu"]
    return own, everything - own, wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", type=int, default=1000)
    parser.add_argument("--submissions", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=1, help="the core to pin to")
    options = parser.parse_args()
    if shutil.which("taskset") is None:
        sys.exit("bench/verify.py needs taskset (util-linux)")
    build()
    package = os.path.join(BUILD, "bench-package")
    cache = os.path.join(BUILD, "bench-verify-cache")
    make_package(package, options.tests, options.submissions)
    report = os.path.join(BUILD, "bench-verify.json")
    one_round(options.cpu, package, cache, report)  # builds the programs
    rounds = [one_round(options.cpu, package, cache, report) for _ in range(options.rounds)]
    runs = (options.tests + 1) * options.submissions
    own = statistics.median(r[0] for r in rounds) / runs * 1000
    children = statistics.median(r[1] for r in rounds) / runs * 1000
    wall = statistics.median(r[2] for r in rounds)
    print(f"{options.tests + 1} tests, {options.submissions} submissions ({runs} runs), -j 1, "
          f"pinned to core {options.cpu}, median of {options.rounds} rounds")
    print(f"  workbench CPU per run:                 {own:.3f} ms")
    print(f"  programs' CPU per run (with validators): {children:.3f} ms")
    print(f"  wall time of the verify:               {wall:.2f} s ({wall / runs * 1000:.3f} ms per run)")


if __name__ == "__main__":
    main()
