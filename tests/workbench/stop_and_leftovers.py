#!/usr/bin/env python3
"""Nothing the workbench started outlives it: not a child a solution leaves behind when it
ends, and not the running solutions when the workbench gets Ctrl-C (SIGINT).

  stop_and_leftovers.py --quorlax Q --programs DIR --build DIR
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def processes_running(program):
    """Process ids whose executable is the given file."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == program:
                with open(f"/proc/{pid}/stat") as f:
                    if f.read().rsplit(")", 1)[1].split()[0] != "Z":
                        found.append(int(pid))
        except OSError:
            pass
    return found


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorlax", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--build", required=True)
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="quorlax-workbench-stop-")
    failures = []
    try:
        # A private copy of the solution, so that only this test's processes are counted.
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

        done = subprocess.run([options.quorlax, "run", "--tests", tests, "--checker", checker, "-j", "1",
                               "--", solution, "orphan"], env=env, capture_output=True, timeout=60)
        if done.returncode != 0 or b"2 tests: OK 2" not in done.stdout:
            failures.append(f"orphan run: exit {done.returncode}\n{done.stdout.decode()}{done.stderr.decode()}")
        if not wait_for(lambda: not processes_running(solution), 5):
            failures.append(f"left behind after the run: {processes_running(solution)}")

        run = subprocess.Popen([options.quorlax, "run", "--tests", tests, "--checker", checker, "-j", "2",
                                "--time-limit", "60", "--", solution, "busy"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if not wait_for(lambda: len(processes_running(solution)) == 2, 30):
            failures.append(f"the two solutions did not start: {processes_running(solution)}")
        run.send_signal(signal.SIGINT)
        try:
            run.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            run.kill()
            failures.append("the workbench did not end on SIGINT")
        if run.returncode != 128 + signal.SIGINT:
            failures.append(f"exit code {run.returncode} on SIGINT, expected {128 + signal.SIGINT}")
        if not wait_for(lambda: not processes_running(solution), 5):
            failures.append(f"still running after SIGINT: {processes_running(solution)}")
        if os.listdir(scratch):
            failures.append(f"temporary folders left: {os.listdir(scratch)}")
    finally:
        for pid in processes_running(os.path.join(folder, "solution")):
            os.kill(pid, signal.SIGKILL)
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
