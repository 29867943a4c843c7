#!/usr/bin/env python3
"""Build time of the test suite, from a clean tree, in the configurations of scripts/test.sh.

Each checkout (--tree, default this one) is configured into a fresh build folder and built
with `cmake --build -j JOBS`, as `scripts/test.sh` builds it (single-header twins included).
The figures per build: the wall time of configuring and of building, the CPU time (user +
system of every compiler, from the resource usage of the build), and from ninja's log each
unit's own time, so that a change in the units' cost is seen apart from the schedule.

    python3 bench/suite_build.py --tree ../before --tree . [--config gcc] [--jobs 4]
                                 [--rounds 2] [--together] [--work DIR] [--json FILE]

Without --together the checkouts are built one after the other, alternating their order from
round to round; with it they are built at the same time (each with JOBS jobs), so that a
loaded machine slows both alike. The build folders are removed afterwards unless --keep.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CONFIGURATIONS = {
    "gcc": ["-DCMAKE_CXX_COMPILER=g++", "-DQUORLAX_WERROR=ON", "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"],
    "clang-sanitize": ["-DCMAKE_CXX_COMPILER=clang++", "-DQUORLAX_WERROR=ON", "-DQUORLAX_SANITIZE=ON",
                       "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                       "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"],
}


class Build:
    """One clean build of one checkout in one configuration."""

    def __init__(self, tree, configuration, folder, jobs):
        self.tree = tree
        self.configuration = configuration
        self.folder = folder
        self.jobs = jobs
        self.log = open(folder + ".log", "w")

    def configure(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        start = time.monotonic()
        subprocess.run(["cmake", "-S", self.tree, "-B", self.folder, "-G", "Ninja", "-DQUORLAX_SINGLE_HEADER_TESTS=ON"]
                       + CONFIGURATIONS[self.configuration], check=True, stdout=self.log, stderr=self.log)
        self.configure_seconds = time.monotonic() - start

    def start(self):
        self.started = time.monotonic()
        self.process = subprocess.Popen(["cmake", "--build", self.folder, "-j", str(self.jobs)],
                                        stdout=self.log, stderr=self.log)

    def wait(self):
        _, status, usage = os.wait4(self.process.pid, 0)
        self.build_seconds = time.monotonic() - self.started
        self.process.returncode = os.waitstatus_to_exitcode(status)
        if self.process.returncode != 0:
            sys.exit(f"suite_build.py: the build in {self.folder} failed; see {self.log.name}")
        self.cpu_seconds = usage.ru_utime + usage.ru_stime
        self.units = units(self.folder)


def units(folder):
    """Each object's and precompiled header's own wall time in seconds, from ninja's log."""
    found = {}
    with open(os.path.join(folder, ".ninja_log")) as f:
        for line in f:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            if output.endswith(".o"):
                found[output] = (int(end) - int(start)) / 1000
    return found


def run_round(trees, configuration, args, order):
    builds = []
    for index in order:
        label = f"{index}-{configuration}"
        builds.append((index, Build(trees[index], configuration, os.path.join(args.work, label), args.jobs)))
    for _, build in builds:
        build.configure()
    if args.together:
        for _, build in builds:
            build.start()
        for _, build in builds:
            build.wait()
    else:
        for _, build in builds:
            build.start()
            build.wait()
    results = {}
    for index, build in builds:
        results[index] = {"configure_s": round(build.configure_seconds, 1), "build_s": round(build.build_seconds, 1),
                          "cpu_s": round(build.cpu_seconds, 1), "units": build.units}
        if not args.keep:
            shutil.rmtree(build.folder, ignore_errors=True)
            os.remove(build.log.name)
    return results


def summary(trees, rounds):
    """Per tree: medians over the rounds, and the units' own times split as plain units,
    units that start from a precompiled header, and the precompiled headers themselves."""
    table = []
    for index, tree in enumerate(trees):
        runs = [r[index] for r in rounds]
        every_unit = {}
        for run in runs:
            for name, seconds in run["units"].items():
                every_unit.setdefault(name, []).append(seconds)
        medians = {name: statistics.median(times) for name, times in every_unit.items()}
        headers = [s for name, s in medians.items() if "quorlax_pch_" in name]
        table.append({
            "tree": tree,
            "configure_s": statistics.median(r["configure_s"] for r in runs),
            "build_s": statistics.median(r["build_s"] for r in runs),
            "cpu_s": statistics.median(r["cpu_s"] for r in runs),
            "units": len(medians) - len(headers),
            "unit_s_sum": round(sum(s for name, s in medians.items() if "quorlax_pch_" not in name), 1),
            "precompiled_headers": len(headers),
            "precompiled_header_s_sum": round(sum(headers), 1),
            "unit_medians": medians,
        })
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", action="append", help="a checkout to build (repeat; default: this one)")
    parser.add_argument("--config", action="append", choices=sorted(CONFIGURATIONS),
                        help="configuration (repeat; default: both)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--together", action="store_true", help="build the checkouts at the same time")
    parser.add_argument("--work", default=os.path.join(ROOT, "build-suite-bench"))
    parser.add_argument("--keep", action="store_true", help="keep the build folders")
    parser.add_argument("--json", help="write the figures to this file")
    args = parser.parse_args()
    trees = [os.path.abspath(t) for t in (args.tree or [ROOT])]
    configurations = args.config or ["gcc", "clang-sanitize"]
    os.makedirs(args.work, exist_ok=True)

    figures = {"jobs": args.jobs, "together": args.together, "trees": trees, "configurations": {}}
    for configuration in configurations:
        rounds = []
        for number in range(args.rounds):
            order = list(range(len(trees)))
            if number % 2 == 1:
                order.reverse()
            rounds.append(run_round(trees, configuration, args, order))
            print(f"{configuration} round {number + 1}: " + ", ".join(
                f"{trees[i]}: build {r['build_s']} s, CPU {r['cpu_s']} s" for i, r in sorted(rounds[-1].items())),
                flush=True)
        figures["configurations"][configuration] = summary(trees, rounds)

    for configuration, table in figures["configurations"].items():
        print(f"\n{configuration}, {args.jobs} jobs, medians of {args.rounds} round(s)")
        print("| tree | configure s | build s | CPU s | units | units' own s | precompiled headers | their s |")
        print("|---|---|---|---|---|---|---|---|")
        for row in table:
            print(f"| {row['tree']} | {row['configure_s']} | {row['build_s']} | {row['cpu_s']} | {row['units']} | "
                  f"{row['unit_s_sum']} | {row['precompiled_headers']} | {row['precompiled_header_s_sum']} |")
        if len(table) >= 2:
            first, last = table[0]["unit_medians"], table[-1]["unit_medians"]
            common = sorted(set(first) & set(last))
            ratios = sorted(last[name] / first[name] for name in common if first[name] > 0)
            if ratios:
                print(f"per unit, last tree / first: median {statistics.median(ratios):.2f} over {len(ratios)} units "
                      f"(quartiles {ratios[len(ratios) // 4]:.2f}, {ratios[3 * len(ratios) // 4]:.2f})")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)
    if not args.keep:
        shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
