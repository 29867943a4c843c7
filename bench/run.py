#!/usr/bin/env python3
"""Benchmark of the framework's readers and ready-made checkers against their baselines.

Builds bench/readers.cpp and the checkers with -O2, generates deterministic
data (full size and a tenth), runs every reader in its own process, alternating
the readers of a group for several rounds, and prints the median time, the
peak memory and the ratio of each to the group's reference reader. A checker
runs on the data file as both output and answer, so it must accept.

    python3 bench/run.py [--rounds N] [--only GROUP]
"""
import argparse
import os
import statistics
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")

# The checker rows: program name -> (source in checkers/, extra flags).
CHECKERS = {
    "tokens": ("tokens", []),
    "tokens_icase": ("tokens_icase", []),
    "lines": ("lines", []),
    "integers": ("integers", []),
    "reals_1e-6": ("reals", ["-DQUORLAX_EPS=1e-6"]),
    "yesno_many": ("yesno_many", []),
    "unordered": ("unordered", []),
    "exact": ("exact", []),
}

# group: (reference mode, [(mode or checker, stdin?)...], data file, count at full size, second file)
GROUPS = [
    ("integers", "limit_int", [("scanf_int", False), ("cin_int", True), ("readInt", False), ("readLong", False),
                               ("readInts", False)], "ints.txt", 10_000_000, "empty.txt"),
    ("reals", "strtod_real", [("scanf_real", False), ("readReal", False)], "reals.txt", 2_000_000, "empty.txt"),
    ("words", "limit_word", [("readWord", False), ("matches", False)], "words.txt", 10_000_000, "empty.txt"),
    ("lines", "limit_line", [("readLine", False)], "lines.txt", 1_000_000, "empty.txt"),
    ("validator", "getc_validator", [("validator", True), ("validator_files", True)], "validator.txt", 1_000_000,
     "empty.txt"),
    ("token compare", "limit_compare", [("compare", False)], "ints.txt", 10_000_000, "ints.txt"),
    ("generation", "rnd_next", [("pattern_next", False), ("rnd_next_long", False)], "empty.txt", 10_000_000,
     "empty.txt"),
    ("structures", "shuffle", [("distinct", False), ("distinct_dense", False), ("tree", False), ("graph", False),
                               ("connected_graph", False)], "empty.txt", 2_000_000, "empty.txt"),
    ("checkers/ints", "limit_compare", [("tokens", False), ("tokens_icase", False), ("integers", False),
                                        ("exact", False)], "ints.txt", 10_000_000, "ints.txt"),
    ("checkers/words", "limit_compare", [("tokens", False), ("tokens_icase", False)], "words.txt", 10_000_000,
     "words.txt"),
    ("checkers/sort", "limit_sort", [("unordered", False)], "ints.txt", 10_000_000, "ints.txt"),
    ("checkers/lines", "limit_compare_lines", [("lines", False)], "lines.txt", 1_000_000, "lines.txt"),
    ("checkers/reals", "strtod_compare", [("reals_1e-6", False)], "reals.txt", 2_000_000, "reals.txt"),
    ("checkers/yesno", "limit_compare", [("yesno_many", False)], "yesno.txt", 10_000_000, "yesno.txt"),
]


def ensure_gnu_time():
    if os.path.exists("/usr/bin/time"):
        return
    install = ["apt-get", "install", "-y", "time"]
    if os.geteuid() != 0 and shutil.which("sudo"):
        install = ["sudo"] + install
    subprocess.check_call(install)


def build(groups):
    os.makedirs(BUILD, exist_ok=True)
    cxx = os.environ.get("CXX", "g++")
    framework = ["-I", os.path.join(ROOT, "framework")]
    targets = [("gen_data", os.path.join(ROOT, "bench", "gen_data.cpp"), []),
               ("readers", os.path.join(ROOT, "bench", "readers.cpp"), framework)]
    wanted = {mode for group in groups for mode, _ in group[2] if mode in CHECKERS}
    for name in sorted(wanted):
        source, flags = CHECKERS[name]
        targets.append((name, os.path.join(ROOT, "checkers", source + ".cpp"), framework + flags))
    newest = newest_source()
    jobs = []
    for name, src, extra in targets:
        out = os.path.join(BUILD, name)
        if not os.path.exists(out) or os.path.getmtime(out) < newest:
            jobs.append((name, subprocess.Popen([cxx, "-std=c++17", "-O2", *extra, src, "-o", out])))
    for name, job in jobs:
        if job.wait() != 0:
            sys.exit("building %s failed" % name)


def newest_source():
    newest = 0.0
    for top in ("framework", "bench", "checkers"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                newest = max(newest, os.path.getmtime(os.path.join(dirpath, f)))
    return newest


def generate(scale):
    d = os.path.join(BUILD, "data-%d" % scale)
    # empty.txt is written last; a directory from before a data file was added lacks that file.
    needed = {"empty.txt"} | {g[3] for g in GROUPS} | {g[5] for g in GROUPS}
    if not all(os.path.exists(os.path.join(d, f)) for f in needed):
        os.makedirs(d, exist_ok=True)
        subprocess.check_call([os.path.join(BUILD, "gen_data"), d, str(scale)])
    return d


def run_one(mode, count, path, second, use_stdin, cwd):
    # GNU time execs the reader from a small process, so the peak it reports
    # is the reader's own (a fork of this interpreter would count ours).
    report = os.path.join(BUILD, "time.out")
    if mode in CHECKERS:
        # The checker's command line: input (not read), output, answer.
        program = [os.path.join(BUILD, mode), os.path.join(cwd, "empty.txt"), path, second]
    else:
        program = [os.path.join(BUILD, "readers"), mode, str(count), path, second]
    args = ["/usr/bin/time", "-f", "%e %M", "-o", report, *program]
    stdin = open(path, "rb") if use_stdin else subprocess.DEVNULL
    start = time.perf_counter()
    proc = subprocess.run(args, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=cwd)
    elapsed = time.perf_counter() - start
    if use_stdin:
        stdin.close()
    if proc.returncode != 0:
        sys.exit("%s failed with %d: %s" % (mode, proc.returncode, proc.stderr.decode("latin-1").strip()))
    with open(report) as f:
        peak_kb = f.read().split()[-1]
    return elapsed, int(peak_kb) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default=None)
    opts = parser.parse_args()
    if opts.only and opts.only not in [g[0] for g in GROUPS]:
        parser.error("unknown group %r; the groups: %s" % (opts.only, ", ".join(g[0] for g in GROUPS)))
    groups = [g for g in GROUPS if not opts.only or opts.only == g[0]]
    ensure_gnu_time()
    build(groups)
    print("cores: %d" % os.cpu_count())
    for scale in (1, 10):
        data = generate(scale)
        print("\n== %s data ==" % ("full" if scale == 1 else "1/10"))
        print("%-15s %-19s %10s %10s %8s %9s" % ("group", "reader", "median s", "peak MB", "ratio", "mem ratio"))
        for group, reference, modes, fname, full_count, second in groups:
            path = os.path.join(data, fname)
            second_path = os.path.join(data, second)
            count = full_count // scale
            readers = [(reference, group == "validator")] + modes
            times = {m: [] for m, _ in readers}
            peaks = {m: 0 for m, _ in readers}
            for _ in range(opts.rounds):
                for mode, use_stdin in readers:
                    t, peak = run_one(mode, count, path, second_path, use_stdin, data)
                    times[mode].append(t)
                    peaks[mode] = max(peaks[mode], peak)
            ref = statistics.median(times[reference])
            for mode, _ in readers:
                med = statistics.median(times[mode])
                print("%-15s %-19s %10.3f %10.1f %8.2f %9.2f" % (group, mode, med, peaks[mode] / 1e6, med / ref,
                                                                 peaks[mode] / max(peaks[reference], 1)))
            if group == "validator":
                size = os.path.getsize(path)
                for mode, _ in modes:
                    print("%-15s %-19s %s bytes of peak memory per input byte above %s" % (
                        "", mode, "%.2f" % ((peaks[mode] - peaks[reference]) / size), reference))


if __name__ == "__main__":
    main()
