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

    python3 bench/suite_build.py --units [--config gcc] [--rounds 5] [--cpu N]

--units measures the cost of single units instead, pinned to one CPU like run.py: a few units
of this checkout that start from a precompiled header are compiled with it and without it
(the same command less the precompiled-header options), in turn, and each one's CPU time is
the median over the rounds; the ratio is the median of the ratios within a round.
"""
import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import threading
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
            print(f"suite_build.py: the build in {self.folder} failed; see {self.log.name}", file=sys.stderr)
            os._exit(1)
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
        waiters = [threading.Thread(target=build.wait) for _, build in builds]
        for waiter in waiters:
            waiter.start()
        for waiter in waiters:
            waiter.join()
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
        headers = [s for name, s in medians.items() if "quorlax_pch.hxx" in name]
        table.append({
            "tree": tree,
            "configure_s": statistics.median(r["configure_s"] for r in runs),
            "build_s": statistics.median(r["build_s"] for r in runs),
            "cpu_s": statistics.median(r["cpu_s"] for r in runs),
            "units": len(medians) - len(headers),
            "unit_s_sum": round(sum(s for name, s in medians.items() if "quorlax_pch.hxx" not in name), 1),
            "precompiled_headers": len(headers),
            "precompiled_header_s_sum": round(sum(headers), 1),
            "unit_medians": medians,
        })
    return table


# Units of different kinds: the checker program, a ready-made checker with a tolerance, one
# built for a judge, a test driver, a unit-test file.
SAMPLE_UNITS = ["checker/checker.cpp", "checkers/reals.cpp", "tests/drivers/validator_ops.cpp",
                "tests/unit/pattern_test.cpp"]
SAMPLE_JUDGED = "checkers/tokens.cpp"


def cpu_seconds(command, cwd):
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("suite_build.py: failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


def without_precompiled_header(arguments):
    plain = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-include", "-include-pch"):
            skip = True
        elif argument in ("-Winvalid-pch", "-Wno-array-bounds", "-Wno-stringop-overflow", "-Wno-stringop-overread"):
            pass
        else:
            plain.append(argument)
    return plain


def measure_units(configuration, args):
    folder = os.path.abspath(os.path.join(args.work, "units-" + configuration))
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-G", "Ninja", "-DQUORLAX_SINGLE_HEADER_TESTS=OFF",
                    "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"] + CONFIGURATIONS[configuration],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "compile_commands.json")) as f:
        commands = json.load(f)
    chosen = []
    for entry in commands:
        source = os.path.relpath(entry["file"], ROOT)
        arguments = shlex.split(entry["command"])
        uses = "-include" in arguments or "-include-pch" in arguments
        judges = [a[len("-DQUORLAX_JUDGE="):] for a in arguments if a.startswith("-DQUORLAX_JUDGE=")]
        wanted = (source in SAMPLE_UNITS and not judges) or (source == SAMPLE_JUDGED and judges == ["cms"])
        if uses and wanted and source not in [c[0].split(" ")[0] for c in chosen]:
            output = arguments.index("-o")
            arguments[output + 1] = os.path.join(folder, "sample.o")
            for drop in ("-MD",):
                if drop in arguments:
                    arguments.remove(drop)
            if "-MF" in arguments:
                i = arguments.index("-MF")
                del arguments[i:i + 2]
            if "-MT" in arguments:
                i = arguments.index("-MT")
                del arguments[i:i + 2]
            chosen.append((source + (" (QUORLAX_JUDGE=cms)" if judges else ""), arguments, entry["directory"]))
    headers = sorted(set(glob_headers(folder)))
    subprocess.run(["ninja", "-C", folder] + headers, check=True, stdout=subprocess.DEVNULL)
    rows = []
    for name, arguments, directory in chosen:
        plain = without_precompiled_header(arguments)
        times = {"plain": [], "precompiled": []}
        ratios = []
        for number in range(args.rounds):
            pair = [("plain", plain), ("precompiled", arguments)]
            if number % 2:
                pair.reverse()
            got = {kind: cpu_seconds(command, directory) for kind, command in pair}
            for kind in got:
                times[kind].append(got[kind])
            ratios.append(got["precompiled"] / got["plain"])
        rows.append({"unit": name, "plain_s": round(statistics.median(times["plain"]), 2),
                     "precompiled_s": round(statistics.median(times["precompiled"]), 2),
                     "ratio": round(statistics.median(ratios), 2)})
    shutil.rmtree(folder, ignore_errors=True)
    return rows


def glob_headers(folder):
    """The targets that make the precompiled headers, which ninja is asked to build."""
    with open(os.path.join(folder, "build.ninja")) as f:
        return [line.split(":")[0][len("build "):] for line in f
                if line.startswith("build quorlax_pch_") and line.split(":")[0].endswith("_ready")]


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
    parser.add_argument("--units", action="store_true", help="time single units with and without the precompiled header")
    parser.add_argument("--cpu", type=int, help="the CPU to pin to with --units (default: the last one allowed)")
    args = parser.parse_args()
    if args.units:
        cpus = sorted(os.sched_getaffinity(0))
        os.sched_setaffinity(0, {args.cpu if args.cpu is not None else cpus[-1]})
        os.makedirs(args.work, exist_ok=True)
        figures = {}
        for configuration in args.config or ["gcc", "clang-sanitize"]:
            figures[configuration] = measure_units(configuration, args)
            print(f"\n{configuration}, one CPU, CPU s, medians of {args.rounds} round(s)")
            print("| unit | plain | from the precompiled header | ratio |")
            print("|---|---|---|---|")
            for row in figures[configuration]:
                print(f"| {row['unit']} | {row['plain_s']} | {row['precompiled_s']} | {row['ratio']} |", flush=True)
        if args.json:
            with open(args.json, "w") as f:
                json.dump(figures, f, indent=1)
        shutil.rmtree(args.work, ignore_errors=True)
        return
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
