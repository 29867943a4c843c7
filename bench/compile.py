#!/usr/bin/env python3
"""Compile time of small programs with the framework, against an ordinary contest solution.

Each program is compiled with g++ -std=c++17 -O2 to an object file (no link), pinned to
one CPU like run.py, and its CPU time (user + system of the compiler and its children)
taken from the resource usage; a round compiles every program once, and each figure is
the median over the rounds. The reference is a hello world with <bits/stdc++.h>; each
program's ratio is the median, over the rounds, of its time over the reference's in
the same round (each tree's reference is its own, the same program).

    python3 bench/compile.py [--rounds N] [--cpu N] [--tree PATH ...] [--json FILE]
    python3 bench/compile.py --markdown FILE [LATER.json ...]

With several --tree options every round compiles each tree's programs in turn, so that
checkouts before and after a change are measured in one run; the table shows them side by
side, the change being the last tree's time against the first's.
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

MINIMAL_VALIDATOR = """#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    int n = inf.readInt(1, 100000, "n");
    inf.readEoln();
    for (int i = 0; i < n; i++) {
        if (i > 0) inf.readSpace();
        inf.readInt(-1000000000, 1000000000, "a_i");
    }
    inf.readEoln();
    inf.readEof();
}
"""

MINIMAL_INTERACTOR = """#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    int secret = inf.readInt(), queries = 0;
    while (true) {
        int guess = ouf.readInt(1, 1000000000, "guess");
        queries++;
        if (guess == secret) break;
        std::cout << (guess < secret ? "<" : ">") << std::endl;
    }
    tout << queries << std::endl;
    quitf(ResultOk, "%d queries", queries);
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
    for name, text in (("minimal_checker", MINIMAL_CHECKER), ("minimal_validator", MINIMAL_VALIDATOR),
                       ("minimal_interactor", MINIMAL_INTERACTOR), ("empty_main", EMPTY_MAIN), ("hello", HELLO)):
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
        ("minimal_validator_single", sources["minimal_validator"], single, []),
        ("minimal_interactor_single", sources["minimal_interactor"], single, []),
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
    """One column pair per tree of each file, the change being the last against the first."""
    columns = []
    for name in files:
        with open(name) as f:
            fig = json.load(f)
        for tree in fig["trees"]:
            columns.append((tree["commit"] or "?", {r["program"]: r for r in tree["rows"]}))
    head = ["program"]
    for commit, _ in columns:
        head += ["CPU s (%s)" % commit, "ratio"]
    if len(columns) >= 2:
        head.append("change")
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for program in columns[-1][1]:
        cells = ["`%s`" % program]
        seconds = []
        for _, rows in columns:
            r = rows.get(program)
            cells += ["%.2f" % r["cpu"] if r else "", "%.2f" % r["ratio"] if r else ""]
            seconds.append(r["cpu"] if r else None)
        if len(columns) >= 2:
            known = seconds[0] is not None and seconds[-1] is not None
            cells.append("%+.0f%%" % ((seconds[-1] / seconds[0] - 1) * 100) if known else "")
        print("| " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=None, help="the CPU to pin to (default: the last allowed one)")
    parser.add_argument("--tree", action="append", default=None,
                        help="a checkout whose headers are measured; repeat it to measure several in one run")
    parser.add_argument("--json", default=None, help="write the figures to this file")
    parser.add_argument("--markdown", nargs="+", metavar="FILE", help="print files written by --json as a table")
    opts = parser.parse_args()
    if opts.markdown:
        markdown(opts.markdown)
        return
    cxx = os.environ.get("CXX", "g++")
    trees = [os.path.abspath(t) for t in (opts.tree or [ROOT])]
    cpu = pin(opts.cpu)
    version = subprocess.run([cxx, "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    print("compiler: %s" % version)
    print("pinned to CPU %d of %d; load average at start %.2f %.2f %.2f" % ((cpu, os.cpu_count()) + os.getloadavg()))
    results = {"compiler": version, "cpu": cpu, "rounds": opts.rounds, "load_start": os.getloadavg(), "trees": []}
    with tempfile.TemporaryDirectory(prefix="quorlax-compile-") as work:
        tables = []
        for k, tree in enumerate(trees):
            own = os.path.join(work, str(k))
            os.makedirs(own)
            tables.append(programs(tree, own))
        times = [{name: [] for name, _, _, _ in table} for table in tables]
        out = os.path.join(work, "out.o")
        for _ in range(opts.rounds):
            for table, spent in zip(tables, times):
                for name, source, include, extra in table:
                    spent[name].append(compile_once(cxx, source, include, extra, out))
    for tree, table, spent in zip(trees, tables, times):
        commit = subprocess.run(["git", "-C", tree, "describe", "--always", "--dirty"], capture_output=True,
                                text=True).stdout.strip()
        print("\ntree: %s (commit %s)" % (tree, commit or "unknown"))
        print("%-30s %8s %7s   (medians of %d rounds)" % ("program", "cpu s", "ratio", opts.rounds))
        reference = spent[REFERENCE]
        rows = []
        for name, _, _, _ in table:
            cpu_s = statistics.median(spent[name])
            ratio = statistics.median(a / b for a, b in zip(spent[name], reference))
            print("%-30s %8.2f %7.2f" % (name, cpu_s, ratio))
            rows.append({"program": name, "cpu": cpu_s, "ratio": ratio, "runs": spent[name]})
        results["trees"].append({"tree": tree, "commit": commit, "rows": rows})
    results["load_end"] = os.getloadavg()
    print("\nload average at the end %.2f %.2f %.2f" % os.getloadavg())
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
