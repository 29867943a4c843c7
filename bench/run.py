#!/usr/bin/env python3
"""Benchmark of the framework's readers and ready-made checkers against their baselines.

Builds the readers, the interactors and the checkers with -O2, generates
deterministic data (full size and a tenth), pins itself and every program it
runs to one CPU, and runs each reader in its own process. Each round runs the
group's reference and then each of its readers once; a reader's ratio is the
median over the rounds of its CPU time (user + system, from the process's
resource usage) divided by the reference's in the same round. Wall times and
peak memory are shown beside. A checker runs on the data file as both output
and answer, so it must accept.

    python3 bench/run.py [--rounds N] [--only GROUP] [--cpu N] [--scale full|tenth|both]
                         [--tree PATH] [--json FILE] [--against FILE]
    python3 bench/run.py --markdown BEFORE.json [LATER.json ...]
"""
import argparse
import json
import os
import statistics
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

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
    "tokens_flags": ("tokens_flags", []),
    "tokens_flags_space": ("tokens_flags", ["-DQUORLAX_TOKENS_FLAGS=space_change_sensitive"]),
    "tokens_flags_1e-6": ("tokens_flags", ["-DQUORLAX_TOKENS_FLAGS=float_tolerance 1e-6"]),
}

# The interaction programs, built from bench/.
INTERACTION = ["interactor", "interactor_c", "solution"]

# group: (reference mode, [(mode or checker, stdin?)...], data file, count at full size, second file).
# The validator groups and the interaction feed their reference on standard input too.
GROUPS = [
    ("integers", "limit_int", [("scanf_int", False), ("cin_int", True), ("readInt", False), ("readLong", False),
                               ("readInts", False), ("seekEof_readInt", False), ("seekEof_readLong", False)],
     "ints.txt", 10_000_000, "empty.txt"),
    ("reals", "strtod_real", [("from_chars_real", False), ("scanf_real", False), ("readReal", False)], "reals.txt", 2_000_000, "empty.txt"),
    ("words", "limit_word", [("readWord", False), ("seekEof_readWord", False), ("seekEof_readToken", False),
                             ("seekEof_readWordTo", False), ("matches", False)], "words.txt", 10_000_000, "empty.txt"),
    ("lines", "limit_line", [("readLine", False)], "lines.txt", 1_000_000, "empty.txt"),
    ("validator", "getc_validator", [("validator", True), ("validator_files", True)], "validator.txt", 1_000_000,
     "empty.txt"),
    ("validator/reals", "getc_validator_reals", [("validator_reals", True)], "validator_reals.txt", 1_000_000,
     "empty.txt"),
    ("validator/tokens", "getc_validator_tokens", [("validator_tokens", True)], "validator_words.txt", 1_000_000,
     "empty.txt"),
    ("token compare", "limit_compare", [("compare", False), ("tokens_loop", False)], "ints.txt", 10_000_000,
     "ints.txt"),
    ("interaction", "interactor_c", [("interactor", False)], "round_trips.txt", 100_000, "empty.txt"),
    ("generation", "rnd_next", [("pattern_next", False), ("rnd_next_long", False)], "empty.txt", 10_000_000,
     "empty.txt"),
    ("structures", "shuffle", [("distinct", False), ("distinct_dense", False), ("tree", False), ("graph", False),
                               ("connected_graph", False)], "empty.txt", 2_000_000, "empty.txt"),
    ("checkers/ints", "limit_compare", [("tokens", False), ("tokens_icase", False), ("integers", False),
                                        ("exact", False), ("tokens_flags", False), ("tokens_flags_space", False),
                                        ("tokens_flags_1e-6", False)], "ints.txt", 10_000_000, "ints.txt"),
    ("checkers/words", "limit_compare", [("tokens", False), ("tokens_icase", False), ("tokens_flags", False)],
     "words.txt", 10_000_000, "words.txt"),
    ("checkers/sort", "limit_sort", [("unordered", False)], "ints.txt", 10_000_000, "ints.txt"),
    ("checkers/lines", "limit_compare_lines", [("lines", False)], "lines.txt", 1_000_000, "lines.txt"),
    ("checkers/reals", "strtod_compare", [("from_chars_compare", False), ("tokens", False), ("reals_1e-6", False),
                                          ("tokens_flags_1e-6", False)], "reals.txt", 2_000_000, "reals.txt"),
    ("checkers/reals text", "strtod_compare", [("from_chars_compare", False), ("reals_1e-6", False),
                                               ("tokens_flags_1e-6", False)], "reals.txt", 2_000_000,
     "reals_close.txt"),
    ("checkers/yesno", "limit_compare", [("yesno_many", False)], "yesno.txt", 10_000_000, "yesno.txt"),
]


def ensure_gnu_time():
    if os.path.exists("/usr/bin/time"):
        return
    install = ["apt-get", "install", "-y", "time"]
    if os.geteuid() != 0 and shutil.which("sudo"):
        install = ["sudo"] + install
    subprocess.check_call(install)


def missing_checkers(tree):
    """The checkers the measured tree does not have (ones newer than it): their rows are left out."""
    return {name for name, (source, _) in CHECKERS.items()
            if not os.path.exists(os.path.join(tree, "checkers", source + ".cpp"))}


def build(groups, tree, build_dir):
    os.makedirs(build_dir, exist_ok=True)
    cxx = os.environ.get("CXX", "g++")
    framework = ["-I", os.path.join(tree, "framework")]
    bench = os.path.join(ROOT, "bench")
    targets = [("gen_data", os.path.join(bench, "gen_data.cpp"), []),
               ("readers", os.path.join(bench, "readers.cpp"), framework)]
    targets += [(name, os.path.join(bench, name + ".cpp"), framework) for name in INTERACTION]
    wanted = {mode for group in groups for mode, _ in group[2] if mode in CHECKERS} - missing_checkers(tree)
    for name in sorted(wanted):
        source, flags = CHECKERS[name]
        targets.append((name, os.path.join(tree, "checkers", source + ".cpp"), framework + flags))
    newest = newest_source(tree)
    jobs = []
    for name, src, extra in targets:
        out = os.path.join(build_dir, name)
        if not os.path.exists(out) or os.path.getmtime(out) < newest:
            jobs.append((name, subprocess.Popen([cxx, "-std=c++17", "-O2", *extra, src, "-o", out])))
    for name, job in jobs:
        if job.wait() != 0:
            sys.exit("building %s failed" % name)


def newest_source(tree):
    newest = 0.0
    for top in (os.path.join(tree, "framework"), os.path.join(tree, "checkers"), os.path.join(ROOT, "bench")):
        for dirpath, _, files in os.walk(top):
            for f in files:
                newest = max(newest, os.path.getmtime(os.path.join(dirpath, f)))
    return newest


def generate(build_dir, scale):
    d = os.path.join(build_dir, "data-%d" % scale)
    # empty.txt is written last; a directory from before a data file was added lacks that file.
    needed = {"empty.txt"} | {g[3] for g in GROUPS} | {g[5] for g in GROUPS}
    if not all(os.path.exists(os.path.join(d, f)) for f in needed):
        os.makedirs(d, exist_ok=True)
        if os.path.exists(os.path.join(d, "empty.txt")):
            os.remove(os.path.join(d, "empty.txt"))
        subprocess.check_call([os.path.join(build_dir, "gen_data"), d, str(scale)])
    return d


def wait_for(proc, what, errors):
    """Reaps proc; returns the CPU seconds (user + system) of it and its children."""
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        with open(errors, "rb") as f:
            message = f.read().decode("latin-1").strip()
        sys.exit("%s failed with %d: %s" % (what, proc.returncode, message))
    return usage.ru_utime + usage.ru_stime


def timed(program, report):
    # GNU time execs the program from a small process, so the peak it reports
    # is the program's own (a fork of this interpreter would count ours); the
    # CPU time is that process's resource usage, which includes the program's.
    return ["/usr/bin/time", "-f", "%M", "-o", report, *program]


def peak_of(report):
    with open(report) as f:
        return int(f.read().split()[-1]) * 1024


def run_one(mode, count, path, second, use_stdin, build_dir, cwd):
    """Runs one reader; returns (CPU seconds, wall seconds, peak bytes)."""
    report = os.path.join(build_dir, "time.out")
    errors = os.path.join(build_dir, "stderr.out")
    if mode in CHECKERS:
        # The checker's command line: input (not read), output, answer.
        program = [os.path.join(build_dir, mode), os.path.join(cwd, "empty.txt"), path, second]
    else:
        program = [os.path.join(build_dir, "readers"), mode, str(count), path, second]
    stdin = open(path, "rb") if use_stdin else subprocess.DEVNULL
    with open(errors, "wb") as err:
        start = time.perf_counter()
        proc = subprocess.Popen(timed(program, report), stdin=stdin, stdout=subprocess.DEVNULL, stderr=err, cwd=cwd)
        cpu = wait_for(proc, mode, errors)
        wall = time.perf_counter() - start
    if use_stdin:
        stdin.close()
    return cpu, wall, peak_of(report)


def run_interaction(mode, path, build_dir, cwd):
    """Runs an interactor against the solution over two pipes; the figures are the interactor's."""
    report = os.path.join(build_dir, "time.out")
    errors = os.path.join(build_dir, "stderr.out")
    to_solution_r, to_solution_w = os.pipe()
    to_interactor_r, to_interactor_w = os.pipe()
    interactor = [os.path.join(build_dir, mode), path, os.path.join(cwd, "interaction.out")]
    with open(errors, "wb") as err, open(os.path.join(build_dir, "solution.err"), "wb") as solution_err:
        start = time.perf_counter()
        solution = subprocess.Popen([os.path.join(build_dir, "solution")], stdin=to_solution_r,
                                    stdout=to_interactor_w, stderr=solution_err, cwd=cwd)
        proc = subprocess.Popen(timed(interactor, report), stdin=to_interactor_r, stdout=to_solution_w, stderr=err,
                                cwd=cwd)
        for fd in (to_solution_r, to_solution_w, to_interactor_r, to_interactor_w):
            os.close(fd)
        cpu = wait_for(proc, mode, errors)
        wait_for(solution, "solution of " + mode, os.path.join(build_dir, "solution.err"))
        wall = time.perf_counter() - start
    return cpu, wall, peak_of(report)


def pin(cpu):
    allowed = sorted(os.sched_getaffinity(0))
    if cpu is None:
        cpu = allowed[-1]
    elif cpu not in allowed:
        sys.exit("CPU %d is not among the allowed CPUs %s" % (cpu, allowed))
    # Inherited by every program started from here on.
    os.sched_setaffinity(0, {cpu})
    return cpu


def markdown(files):
    """Prints the full-size rows of figures written by --json as one table, the files' ratios side by side."""
    figures = []
    for name in files:
        with open(name) as f:
            figures.append(json.load(f))
    head = ["group", "reader"]
    # One file shows the tenth's ratios too; more show the full size side by side.
    tenths = len(figures) == 1
    for fig in figures:
        head += ["CPU s (%s)" % fig.get("commit", "?"), "ratio"] + (["1/10 ratio"] if tenths else [])
    if len(figures) >= 2:
        head.append("change")
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    keys = [(r["group"], r["reader"]) for r in figures[-1]["rows"] if r["scale"] == 1]
    for fig in figures[:-1]:
        keys += [(r["group"], r["reader"]) for r in fig["rows"] if r["scale"] == 1 and (r["group"], r["reader"])
                 not in keys]
    for group, reader in keys:
        cells = [group, "`%s`" % reader]
        ratios = []
        for fig in figures:
            rows = {(r["scale"], r["group"], r["reader"]): r for r in fig["rows"]}
            full, tenth = rows.get((1, group, reader)), rows.get((10, group, reader))
            # A row added to a file later names the commit it was measured at.
            if full and full.get("commit", fig.get("commit")) != fig.get("commit"):
                cells[1] += " (at %s)" % full["commit"]
            cells += ["%.3f" % full["cpu"] if full else "", "%.2f" % full["ratio"] if full else ""]
            if tenths:
                cells.append("%.2f" % tenth["ratio"] if tenth else "")
            ratios.append(full["ratio"] if full else None)
        if len(figures) >= 2:
            # The change is the last file's against the first's.
            known = ratios[0] is not None and ratios[-1] is not None
            cells.append("%+.0f%%" % ((ratios[-1] / ratios[0] - 1) * 100) if known else "")
        print("| " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--only", default=None, help="one group")
    parser.add_argument("--cpu", type=int, default=None, help="the CPU to pin to (default: the last allowed one)")
    parser.add_argument("--scale", choices=["full", "tenth", "both"], default="both")
    parser.add_argument("--tree", default=ROOT, help="the checkout whose framework and checkers are measured")
    parser.add_argument("--json", default=None, help="write the figures to this file")
    parser.add_argument("--against", default=None, help="a file written by --json: show its ratios beside")
    parser.add_argument("--markdown", nargs="+", metavar="FILE",
                        help="print files written by --json as a table (one, or several side by side, the change being the last against the first) and stop")
    opts = parser.parse_args()
    if opts.markdown:
        markdown(opts.markdown)
        return
    if opts.only and opts.only not in [g[0] for g in GROUPS]:
        parser.error("unknown group %r; the groups: %s" % (opts.only, ", ".join(g[0] for g in GROUPS)))
    tree = os.path.abspath(opts.tree)
    absent = missing_checkers(tree)
    groups = [(g[0], g[1], [m for m in g[2] if m[0] not in absent]) + g[3:] for g in GROUPS
              if not opts.only or opts.only == g[0]]
    build_dir = os.path.join(ROOT, "build-bench" if tree == ROOT else "build-bench-" + os.path.basename(tree))
    before = {}
    if opts.against:
        with open(opts.against) as f:
            before = {(r["scale"], r["group"], r["reader"]): r["ratio"] for r in json.load(f)["rows"]}
    ensure_gnu_time()
    build(groups, tree, build_dir)
    cpu = pin(opts.cpu)
    print("tree: %s" % tree)
    print("pinned to CPU %d of %d; load average at start %.2f %.2f %.2f" % ((cpu, os.cpu_count()) + os.getloadavg()))
    commit = subprocess.run(["git", "-C", tree, "describe", "--always", "--dirty"], capture_output=True,
                            text=True).stdout.strip()
    print("commit: %s" % (commit or "unknown"))
    if absent:
        print("left out, not in that tree: %s" % ", ".join(sorted(absent)))
    results = {"tree": tree, "commit": commit, "cpu": cpu, "rounds": opts.rounds, "load_start": os.getloadavg(), "rows": []}
    scales = {"full": [1], "tenth": [10], "both": [1, 10]}[opts.scale]
    for scale in scales:
        data = generate(build_dir, scale)
        print("\n== %s data: ratios of CPU time, medians of %d pairs ==" % ("full" if scale == 1 else "1/10",
                                                                           opts.rounds))
        header = "%-19s %-21s %8s %8s %8s %7s %7s %7s" % ("group", "reader", "cpu s", "wall s", "peak MB", "ratio",
                                                          "wall r", "mem r")
        print(header + ("  %7s %7s" % ("before", "change") if before else ""))
        for group, reference, modes, fname, full_count, second in groups:
            path = os.path.join(data, fname)
            second_path = os.path.join(data, second)
            count = full_count // scale
            ref_stdin = group.startswith("validator")
            readers = [(reference, ref_stdin)] + modes
            runs = {m: [] for m, _ in readers}
            for _ in range(opts.rounds):
                for mode, use_stdin in readers:
                    if group == "interaction":
                        runs[mode].append(run_interaction(mode, path, build_dir, data))
                    else:
                        runs[mode].append(run_one(mode, count, path, second_path, use_stdin, build_dir, data))
            ref = runs[reference]
            ref_peak = max(r[2] for r in ref)
            for mode, _ in readers:
                own = runs[mode]
                cpu_s = statistics.median(r[0] for r in own)
                wall_s = statistics.median(r[1] for r in own)
                peak = max(r[2] for r in own)
                ratio = statistics.median(a[0] / max(b[0], 1e-6) for a, b in zip(own, ref))
                wall_ratio = statistics.median(a[1] / b[1] for a, b in zip(own, ref))
                line = "%-19s %-21s %8.3f %8.3f %8.1f %7.2f %7.2f %7.2f" % (
                    group, mode, cpu_s, wall_s, peak / 1e6, ratio, wall_ratio, peak / max(ref_peak, 1))
                old = before.get((scale, group, mode))
                if old is not None:
                    line += "  %7.2f %+6.0f%%" % (old, (ratio / old - 1) * 100)
                print(line)
                results["rows"].append({"scale": scale, "group": group, "reader": mode, "cpu": cpu_s,
                                        "wall": wall_s, "peak": peak, "ratio": ratio, "wall_ratio": wall_ratio})
            if group.startswith("validator"):
                size = os.path.getsize(path)
                for mode, _ in modes:
                    peak = max(r[2] for r in runs[mode])
                    print("%-19s %-21s %.2f bytes of peak memory per input byte above %s" % (
                        "", mode, (peak - ref_peak) / size, reference))
    results["load_end"] = os.getloadavg()
    print("\nload average at the end %.2f %.2f %.2f" % os.getloadavg())
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
