#!/usr/bin/env python3
"""Runs one row of a workbench table: the quorlax program in a fresh folder, checked on
its exit code, its output, the verdicts of its JSON file and the files it wrote.

  run_case.py --list TABLE...                       the rows, one "table|row|timeout" a line
  run_case.py --table T --case ROW --quorlax Q --programs DIR --build DIR [--keep]

A row (or each of its "steps", which share one folder) holds:
  wrap             words run before quorlax and its arguments (a command that sets up a
                   private mount, then runs "$0" "$@")
  args             the arguments after "quorlax"; {programs}, {build}, {source} and {dir}
                   stand for the test programs, the build tree, the source tree and the
                   row's folder
  files            files written into the folder first (text); in a step, before that step
  copies           {"name": "{programs}/generator"}: programs copied into the folder
  executable       files of "files" to mark executable (scripts standing for programs)
  touch            files whose modification time moves forward before the step
  stdin            the standard input
  exit             the expected exit code
  stdout_contains, stdout_lacks, stderr_contains   texts, or lists of texts
  stderr           the expected standard error, exactly
  verdicts         {"test": "VERDICT"}: the verdicts of the file given to --json, in order
  points           {"test": value}: the points of the JSON file
  written          {"file": "text"}: files expected after the step, exactly
  written_contains {"file": "text"}
  absent           files that must not exist after the step
  repeat           run the step this many times, each time expecting the same
  timeout          seconds before the step is stopped (default 120)
  as_root          fields that replace the step's own when the tests run as root, where the
                   solutions run as another user
A row may also hold:
  requires         programs that must be on PATH; the row is skipped without one
  root_only        the row is skipped unless the tests run as root
  prepare          command lines run in the folder first (compiling a program of the row)
  serial           the row must not run beside another serial row (it bounds processes)
After every step, no process that the step started may be left: the runner is the reaper
of everything below it, so whatever outlives quorlax comes to it and is found by its id.
"""

import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
PR_SET_CHILD_SUBREAPER = 36


def as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


def substitute(text, places):
    for key, value in places.items():
        text = text.replace("{" + key + "}", value)
    return text


def load(table):
    with open(table, encoding="utf-8") as f:
        return json.load(f)


def list_rows(tables):
    for table in tables:
        name = os.path.splitext(os.path.basename(table))[0]
        for row in load(table)["cases"]:
            steps = row.get("steps", [row])
            total = sum(s.get("timeout", 120) * s.get("repeat", 1) for s in steps)
            print(f"{name}|{row['name']}|{total}|{'serial' if row.get('serial') else ''}")


def json_file(args):
    for i, a in enumerate(args):
        if a == "--json" and i + 1 < len(args):
            return args[i + 1]
        if a.startswith("--json="):
            return a[len("--json="):]
    return None


def write_files(files, places, folder):
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(substitute(text, places))


def children_left():
    """Processes that came to this runner as their reaper: left behind by a step."""
    found = []
    for task in os.listdir("/proc/self/task"):
        try:
            with open(f"/proc/self/task/{task}/children") as f:
                found += [int(p) for p in f.read().split()]
        except OSError:
            pass
    return found


def reap_leftovers():
    """Kills and reaps what a step left; returns the ids of those that were still running."""
    running = []
    for pid in children_left():
        try:
            with open(f"/proc/{pid}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] != "Z":
                    running.append(pid)
            os.kill(pid, 9)
        except OSError:
            pass
        try:
            os.waitpid(pid, 0)
        except ChildProcessError:
            pass
    return running


def check_step(step, places, folder, quorlax, failures, round_):
    if os.geteuid() == 0:
        step = dict(step, **step.get("as_root", {}))
    for name in as_list(step.get("touch")):
        path = os.path.join(folder, name)
        later = time.time() + 5
        os.utime(path, (later, later))
    args = [substitute(a, places) for a in step.get("args", [])]
    report = os.path.join(folder, json_file(args)) if json_file(args) else None
    if report and os.path.exists(report):
        os.remove(report)
    try:
        wrap = [substitute(w, places) for w in step.get("wrap", [])]
        done = subprocess.run(wrap + [quorlax] + args, cwd=folder, input=step.get("stdin", "").encode(),
                              capture_output=True, timeout=step.get("timeout", 120))
    except subprocess.TimeoutExpired:
        failures.append(f"run {round_}: still running after {step.get('timeout', 120)} s")
        reap_leftovers()
        return
    left = reap_leftovers()
    out = done.stdout.decode(errors="replace")
    err = done.stderr.decode(errors="replace")
    problems = []
    if left:
        problems.append(f"processes left after quorlax ended: {left}")
    if done.returncode != step["exit"]:
        problems.append(f"exit code {done.returncode}, expected {step['exit']}")
    for text in as_list(step.get("stdout_contains")):
        if substitute(text, places) not in out:
            problems.append(f"stdout lacks {text!r}")
    for text in as_list(step.get("stdout_lacks")):
        if substitute(text, places) in out:
            problems.append(f"stdout holds {text!r}")
    for text in as_list(step.get("stderr_contains")):
        if substitute(text, places) not in err:
            problems.append(f"stderr lacks {text!r}")
    if "stderr" in step and err != substitute(step["stderr"], places):
        problems.append(f"stderr is {err!r}, expected {step['stderr']!r}")
    if "verdicts" in step or "points" in step:
        try:
            with open(report, encoding="utf-8") as f:
                results = json.load(f)
            got = {t["name"]: t["verdict"] for t in results["tests"]}
            if "verdicts" in step and list(got.items()) != list(step["verdicts"].items()):
                problems.append(f"verdicts {got}, expected {step['verdicts']}")
            points = {t["name"]: t["points"] for t in results["tests"]}
            for test, value in step.get("points", {}).items():
                if points.get(test) != value:
                    problems.append(f"points of {test}: {points.get(test)}, expected {value}")
        except (OSError, ValueError, KeyError, TypeError) as e:
            problems.append(f"no readable JSON results ({e})")
    for name, text in step.get("written", {}).items():
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                content = f.read()
            if content != substitute(text, places):
                problems.append(f"{name} holds {content!r}, expected {text!r}")
        except OSError:
            problems.append(f"{name} was not written")
    for name, text in step.get("written_contains", {}).items():
        try:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                content = f.read()
            for t in as_list(text):
                if substitute(t, places) not in content:
                    problems.append(f"{name} lacks {t!r}")
        except OSError:
            problems.append(f"{name} was not written")
    for name in as_list(step.get("absent")):
        if os.path.exists(os.path.join(folder, name)):
            problems.append(f"{name} exists")
    if problems:
        failures.append(f"run {round_} of quorlax {' '.join(args)}:\n    " + "\n    ".join(problems) +
                        f"\n  stdout:\n{out}  stderr:\n{err}")


def run_row(options):
    table = load(options.table)
    rows = [r for r in table["cases"] if r["name"] == options.case]
    if len(rows) != 1:
        print(f"no row {options.case} in {options.table}")
        return 1
    row = rows[0]
    for program in as_list(row.get("requires")):
        if not shutil.which(program):
            print(f"skipped: no {program} on this machine")
            return SKIPPED
    if row.get("root_only") and os.geteuid() != 0:
        print("skipped: needs root (CI runs as root)")
        return SKIPPED
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    folder = tempfile.mkdtemp(prefix="quorlax-workbench-test-")
    # As root the solutions run as another user, who must reach the row's programs.
    os.chmod(folder, 0o755)
    places = {"programs": os.path.abspath(options.programs), "build": os.path.abspath(options.build),
              "source": os.path.abspath(options.source), "dir": folder}
    failures = []
    try:
        write_files(row.get("files", {}), places, folder)
        for name in as_list(row.get("executable")):
            os.chmod(os.path.join(folder, name), 0o755)
        for name, source in row.get("copies", {}).items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copy2(substitute(source, places), path)
        for command in row.get("prepare", []):
            done = subprocess.run([substitute(w, places) for w in command], cwd=folder, capture_output=True)
            if done.returncode != 0:
                failures.append(f"prepare {command}: exit {done.returncode}\n{done.stderr.decode(errors='replace')}")
        for step in row.get("steps", [row]) if not failures else []:
            if step is not row:
                write_files(step.get("files", {}), places, folder)
            for round_ in range(1, step.get("repeat", 1) + 1):
                check_step(step, places, folder, options.quorlax, failures, round_)
                if failures:
                    break
            if failures:
                break
    finally:
        if options.keep:
            print(f"kept {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", nargs="+")
    parser.add_argument("--table")
    parser.add_argument("--case")
    parser.add_argument("--quorlax")
    parser.add_argument("--programs")
    parser.add_argument("--build")
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--keep", action="store_true")
    options = parser.parse_args()
    if options.list:
        list_rows(options.list)
        return 0
    return run_row(options)


if __name__ == "__main__":
    sys.exit(main())
