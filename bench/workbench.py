#!/usr/bin/env python3
"""The workbench's own cost per test: `quorlax run` over a set of small tests with a fast
solution (cat) and the tokens checker, pinned to one core.

  python3 bench/workbench.py                 # 1000 tests, 5 rounds
  python3 bench/workbench.py --tests 200 --rounds 3 --cpu 2

For each round it reads the workbench's own CPU time (user + system of the quorlax
process, from its JSON results) and the CPU time of everything it ran (the kernel's
account of the waited-for children), and prints the medians: the workbench's CPU per
test, the solution's and checker's CPU per test, and the wall time of the whole run.
It builds with -O2 into build-bench-workbench/. It is not part of the test command.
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


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORLAX_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "workbench", "checkers_tokens"], check=True,
                   stdout=subprocess.DEVNULL)


def make_tests(folder, count):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    for i in range(1, count + 1):
        text = f"{i} {i * 7919 % 1000003} word{i}\n"
        for suffix in (".in", ".ans"):
            with open(os.path.join(folder, f"{i:04d}{suffix}"), "w") as f:
                f.write(text)


def one_round(cpu, tests, report):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    command = ["taskset", "-c", str(cpu), os.path.join(BUILD, "workbench", "quorlax"), "run", "--tests", tests,
               "--checker", os.path.join(BUILD, "checkers", "tokens"), "-j", "1", "--json", report, "--", "cat"]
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
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=1, help="the core to pin to")
    options = parser.parse_args()
    if shutil.which("taskset") is None:
        sys.exit("bench/workbench.py needs taskset (util-linux)")
    build()
    tests = os.path.join(BUILD, "bench-tests")
    make_tests(tests, options.tests)
    report = os.path.join(BUILD, "bench-results.json")
    rounds = [one_round(options.cpu, tests, report) for _ in range(options.rounds)]
    n = options.tests
    own = statistics.median(r[0] for r in rounds) / n * 1000
    children = statistics.median(r[1] for r in rounds) / n * 1000
    wall = statistics.median(r[2] for r in rounds)
    print(f"{n} tests, cat and the tokens checker, -j 1, pinned to core {options.cpu}, "
          f"median of {options.rounds} rounds")
    print(f"  workbench CPU per test:             {own:.3f} ms")
    print(f"  solution and checker CPU per test:  {children:.3f} ms")
    print(f"  wall time of the run:               {wall:.2f} s ({wall / n * 1000:.3f} ms per test)")


if __name__ == "__main__":
    main()
