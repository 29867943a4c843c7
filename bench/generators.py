#!/usr/bin/env python3
"""Cost of the hack families of framework/generate/ at the size of a large test.

Builds bench/generators.cpp with g++ -std=c++17 -O2 into build-bench/, pins itself and
every run to one CPU (the last one it may use, or --cpu N), runs each row --rounds times
(default 7) and prints the median CPU time (user + system, from the process's resource
usage) and the median wall time. The first row, 10^6 draws of rnd.next(n), is the unit the
others can be read against. Not part of the test command.

    python3 bench/generators.py [--rounds N] [--cpu N] [--only SUBSTRING] [--json FILE]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (row, mode, size, what the size counts)
ROWS = [
    ("rnd.next(n), the unit", "rnd_next", 1000000, "draws"),
    ("hashCollision64", "hash_collision_64", 1000000, "letters"),
    ("hashCollision, one prime near 10^9", "hash_collision_1e9", 1000000, "letters"),
    ("hashCollision, two primes near 10^9", "hash_collision_two_1e9", 1000000, "letters"),
    ("hashCollision, one prime near 2^61", "hash_collision_2^61", 1000000, "letters"),
    ("hashCollision, two primes near 2^61", "hash_collision_two_2^61", 1000000, "letters"),
    ("isPrime of random 64-bit values", "is_prime", 1000000, "values"),
    ("randomPrime(1, 10^18)", "random_prime", 100000, "primes"),
    ("numberWithDivisorCount(1344, 10^18)", "divisor_count", 1000, "numbers"),
    ("carmichaelNumber(1, 2^64 - 1)", "carmichael", 10, "numbers"),
    ("antiHashTableKeys, maxValue 10^18", "table_keys_roomy", 1000000, "keys"),
    ("antiHashTableKeys, maxValue 10^9", "table_keys_tight", 1000000, "keys"),
    ("pointsInGeneralPosition, box 10^9", "general_position", 1000000, "points"),
    ("convexPolygon, box 10^9", "convex", 1000000, "vertices"),
    ("simplePolygon, box 10^9", "simple", 1000000, "vertices"),
    ("pointsOnLine, box 10^9", "line", 1000000, "points"),
    ("pointsOnCircle, box 10^18", "circle", 1000000, "points"),
    ("periodicString, period 1000", "periodic", 1000000, "letters"),
    ("palindrome", "palindrome", 1000000, "letters"),
    ("stringWithDistinctLetters, 13 letters", "distinct_letters", 1000000, "letters"),
    ("fibonacciWord", "fibonacci", 1000000, "letters"),
    ("deBruijnSequence(20, \"ab\")", "de_bruijn", 1048576, "letters"),
    ("deepKaryTree(n, 3)", "deep_kary", 1000000, "vertices"),
    ("queueBellmanFordWorstCase", "queue_bellman_ford", 1000000, "vertices"),
    ("staleDijkstraWorstCase", "stale_dijkstra", 1000000, "vertices"),
    ("manyShortestPaths(10^4, 10, 1)", "many_paths", 1000000, "edges"),
]


def build(build_dir):
    os.makedirs(build_dir, exist_ok=True)
    program = os.path.join(build_dir, "generators")
    command = ["g++", "-std=c++17", "-O2", "-I" + os.path.join(ROOT, "framework"),
               os.path.join(ROOT, "bench", "generators.cpp"), "-o", program]
    subprocess.run(command, check=True)
    return program


def run(program, mode, size):
    start = time.monotonic()
    proc = subprocess.Popen([program, mode, str(size)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = proc.stdout.read()
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        sys.exit("generators %s %d failed: %s" % (mode, size, err.decode(errors="replace")))
    return usage.ru_utime + usage.ru_stime, wall, out.decode().strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--only", default="")
    parser.add_argument("--json")
    args = parser.parse_args()
    cpu = args.cpu if args.cpu is not None else max(os.sched_getaffinity(0))
    program = build(os.path.join(ROOT, "build-bench"))
    os.sched_setaffinity(0, {cpu})
    print("pinned to CPU %d, %d rounds, medians; g++ -O2" % (cpu, args.rounds))
    print()
    print("| family | size | CPU s | wall s |")
    print("|---|---|---|---|")
    figures = []
    for row, mode, size, unit in ROWS:
        if args.only not in row and args.only not in mode:
            continue
        cpus, walls, digests = [], [], set()
        for _ in range(args.rounds):
            cpu_time, wall, digest = run(program, mode, size)
            cpus.append(cpu_time)
            walls.append(wall)
            digests.add(digest)
        if len(digests) != 1:
            sys.exit("%s: the output differs between runs" % row)
        figure = {"row": row, "size": size, "unit": unit, "cpu": statistics.median(cpus),
                  "wall": statistics.median(walls)}
        figures.append(figure)
        print("| %s | %s %s | %.3f | %.3f |" % (row, "{:,}".format(size).replace(",", " "), unit, figure["cpu"],
                                             figure["wall"]))
        sys.stdout.flush()
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"cpu": cpu, "rounds": args.rounds, "figures": figures}, f, indent=1)


if __name__ == "__main__":
    main()
