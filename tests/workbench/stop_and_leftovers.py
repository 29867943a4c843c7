#!/usr/bin/env python3
"""Nothing the workbench started outlives it: not a child a solution leaves behind when it
ends, not the running solutions when the workbench gets Ctrl-C (SIGINT), and not the
solutions nor what they started when the workbench is killed (SIGKILL).

  stop_and_leftovers.py --quorlax Q --programs DIR --build DIR

This script is the reaper of everything below it, so a process that outlives the workbench
comes to it and is found by its id.
"""

import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36


def children_of(pid):
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return found


def descendants(pid):
    found, todo = [], children_of(pid)
    while todo:
        p = todo.pop()
        found.append(p)
        todo += children_of(p)
    return found


def running(pids):
    alive = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] != "Z":
                    alive.append(pid)
        except OSError:
            pass
    return alive


def runs(pid, program):
    try:
        return os.path.realpath(f"/proc/{pid}/exe") == program
    except OSError:
        return False


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def reap_all():
    for pid in children_of(os.getpid()):
        try:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorlax", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--build", required=True)
    options = parser.parse_args()
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    folder = tempfile.mkdtemp(prefix="quorlax-workbench-stop-")
    os.chmod(folder, 0o755)  # as root the solutions run as another user
    failures = []
    try:
        solution = os.path.join(folder, "solution")
        shutil.copy2(os.path.join(options.programs, "solution"), solution)
        tests = os.path.join(folder, "tests")
        os.makedirs(tests)
        for name in ("1", "2"):
            with open(os.path.join(tests, name + ".in"), "w") as f:
                f.write("1 2\n")
            with open(os.path.join(tests, name + ".ans"), "w") as f:
                f.write("3\n")
        scratch = os.path.join(folder, "tmp")
        os.makedirs(scratch)
        env = dict(os.environ, TMPDIR=scratch)
        checker = os.path.join(options.build, "checkers", "integers")
        base = [options.quorlax, "run", "--tests", tests, "--checker", checker]

        for how in ("setsid", "setpgid", "daemon"):
            done = subprocess.run(base + ["-j", "1", "--", solution, "escape", how], env=env, capture_output=True,
                                  timeout=60)
            if done.returncode != 0 or b"2 tests: OK 2" not in done.stdout:
                failures.append(f"escape {how}: exit {done.returncode}\n{done.stdout.decode()}{done.stderr.decode()}")
            left = running(children_of(os.getpid()))
            if left:
                failures.append(f"escape {how}: left behind after the run: {left}")
            reap_all()

        for stop in (signal.SIGINT, signal.SIGKILL):
            run = subprocess.Popen(base + ["-j", "2", "--time-limit", "60", "--", solution, "busy-escaped"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            solutions = []

            def started():
                solutions[:] = [p for p in descendants(run.pid) if runs(p, solution)]
                return len(solutions) >= 4  # two solutions, each with its child

            if not wait_for(started, 30):
                failures.append(f"{stop.name}: the solutions did not start: {solutions}")
            run.send_signal(stop)
            try:
                run.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                run.kill()
                failures.append(f"{stop.name}: the workbench did not end")
            expected = 128 + signal.SIGINT if stop == signal.SIGINT else -signal.SIGKILL
            if run.returncode != expected:
                failures.append(f"{stop.name}: exit code {run.returncode}, expected {expected}")
            if not wait_for(lambda: not running(solutions), 10):
                failures.append(f"{stop.name}: still running: {running(solutions)}")
            reap_all()
            if stop == signal.SIGINT and os.listdir(scratch):
                failures.append(f"temporary folders left: {os.listdir(scratch)}")
            shutil.rmtree(scratch, ignore_errors=True)
            os.makedirs(scratch)
    finally:
        reap_all()
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
