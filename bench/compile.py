#!/usr/bin/env python3
"""Compile time of small programs with the framework, against an ordinary contest solution.

Each program is compiled with g++ -std=c++17 -O2 to an object file (no link), pinned to
one CPU like run.py, and its CPU time (user + system of the compiler and its children)
taken from the resource usage; a round compiles every program once, and each figure is
the median over the rounds. The reference is a hello world with <bits/stdc++.h>; each
program's ratio is the median, over the rounds, of its time over the reference's in
the same round.

    python3 bench/compile.py [--rounds N] [--cpu N] [--tree PATH] [--json FILE]
    python3 bench/compile.py --markdown BEFORE.json [LATER.json ...]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MINIMAL_CHECKER = """#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    int a = ouf.readInt(), b = ans.readInt();
    if (a != b) quitf(ResultWrongAnswer, "expected %d, found %d", b, a);
    quitf(ResultOk, "%d", a);
}
"""

EMPTY_MAIN = """#include "quorlax.h"

int main() {}
"""

HELLO = """#include <bits/stdc++.h>

int main() { std::cout << "hello" << std::endl; }
"""

REFERENCE = "hello_bits_stdc++"


def programs(tree, work):
    """(name, source, include directory, extra flags) in the order of the table."""
    sources = {}
    for name, text in (("minimal_checker", MINIMAL_CHECKER), ("empty_main", EMPTY_MAIN), ("hello", HELLO)):
        path = os.path.join(work, name + ".cpp")
        with open(path, "w") as f:
            f.write(text)
        sources[name] = path
    single = os.path.join(tree, "single_include")
    framework = os.path.join(tree, "framework")
    return [
        (REFERENCE, sources["hello"], None, []),
        ("minimal_checker_single", sources["minimal_checker"], single, []),
        ("minimal_checker_framework", sources["minimal_checker"], framework, []),
        ("checker.cpp", os.path.join(tree, "checker", "checker.cpp"), framework, []),
        ("empty_main_single", sources["empty_main"], single, []),
        ("minimal_checker_syntax_only", sources["minimal_checker"], single, ["-fsyntax-only"]),
    ]


def compile_once(cxx, source, include, extra, out):
    command = [cxx, "-std=c++17", "-O2", *(["-I", include] if include else []), *extra, "-c", source, "-o", out]
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    errors = proc.stderr.read().decode("latin-1")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("compiling %s failed:\n%s" % (source, errors))
    return usage.ru_utime + usage.ru_stime


def pin(cpu):
    allowed = sorted(os.sched_getaffinity(0))
    if cpu is None:
        cpu = allowed[-1]
    elif cpu not in allowed:
        sys.exit("CPU %d is not among the allowed CPUs %s" % (cpu, allowed))
    os.sched_setaffinity(0, {cpu})
    return cpu


def markdown(files):
    figures = []
    for name in files:
        with open(name) as f:
            figures.append(json.load(f))
    head = ["program"]
    for fig in figures:
        head += ["CPU s (%s)" % fig.get("commit", "?"), "ratio"]
    if len(figures) >= 2:
        head.append("change")
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for row in figures[-1]["rows"]:
        cells = ["`%s`" % row["program"]]
        seconds = []
        for fig in figures:
            rows = {r["program"]: r for r in fig["rows"]}
            r = rows.get(row["program"])
            cells += ["%.2f" % r["cpu"] if r else "", "%.2f" % r["ratio"] if r else ""]
            seconds.append(r["cpu"] if r else None)
        if len(figures) >= 2:
            known = seconds[0] is not None and seconds[-1] is not None
            cells.append("%+.0f%%" % ((seconds[-1] / seconds[0] - 1) * 100) if known else "")
        print("| " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=None, help="the CPU to pin to (default: the last allowed one)")
    parser.add_argument("--tree", default=ROOT, help="the checkout whose headers are measured")
    parser.add_argument("--json", default=None, help="write the figures to this file")
    parser.add_argument("--markdown", nargs="+", metavar="FILE", help="print files written by --json as a table")
    opts = parser.parse_args()
    if opts.markdown:
        markdown(opts.markdown)
        return
    cxx = os.environ.get("CXX", "g++")
    tree = os.path.abspath(opts.tree)
    cpu = pin(opts.cpu)
    version = subprocess.run([cxx, "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    commit = subprocess.run(["git", "-C", tree, "describe", "--always", "--dirty"], capture_output=True,
                            text=True).stdout.strip()
    print("tree: %s\ncommit: %s\ncompiler: %s" % (tree, commit or "unknown", version))
    print("pinned to CPU %d of %d; load average at start %.2f %.2f %.2f" % ((cpu, os.cpu_count()) + os.getloadavg()))
    results = {"tree": tree, "commit": commit, "compiler": version, "cpu": cpu, "rounds": opts.rounds,
               "load_start": os.getloadavg(), "rows": []}
    with tempfile.TemporaryDirectory(prefix="quorlax-compile-") as work:
        table = programs(tree, work)
        times = {name: [] for name, _, _, _ in table}
        out = os.path.join(work, "out.o")
        for _ in range(opts.rounds):
            for name, source, include, extra in table:
                times[name].append(compile_once(cxx, source, include, extra, out))
    reference = times[REFERENCE]
    print("\n%-30s %8s %7s   (medians of %d rounds)" % ("program", "cpu s", "ratio", opts.rounds))
    for name, _, _, _ in table:
        cpu_s = statistics.median(times[name])
        ratio = statistics.median(a / b for a, b in zip(times[name], reference))
        print("%-30s %8.2f %7.2f" % (name, cpu_s, ratio))
        results["rows"].append({"program": name, "cpu": cpu_s, "ratio": ratio, "runs": times[name]})
    results["load_end"] = os.getloadavg()
    print("\nload average at the end %.2f %.2f %.2f" % os.getloadavg())
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
