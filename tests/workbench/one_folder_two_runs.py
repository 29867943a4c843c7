#!/usr/bin/env python3
"""Two runs on one folder: the second is told at once that the first holds it (--generated,
--outputs); and the first, stopped with Ctrl-C while its generator runs, leaves no half-made
test behind.

  one_folder_two_runs.py --quorlax Q --build DIR
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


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
    parser.add_argument("--build", required=True)
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="quorlax-workbench-folders-")
    failures = []
    first = None
    try:
        with open(os.path.join(folder, "slow.sh"), "w") as f:
            f.write("#!/bin/sh\nexec sleep 60\n")
        os.chmod(os.path.join(folder, "slow.sh"), 0o755)
        with open(os.path.join(folder, "tests.txt"), "w") as f:
            f.write("slow.sh > 01\n")
        checker = os.path.join(options.build, "checkers", "integers")

        def run(generated, outputs):
            return [options.quorlax, "run", "--tests", "tests.txt", "--generated", generated, "--outputs", outputs,
                    "--reference", "cat", "--checker", checker, "--", "cat"]

        first = subprocess.Popen(run("made", "outs"), cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        making = os.path.join(folder, "made", "01.making")
        if not wait_for(lambda: os.path.exists(making), 30):
            failures.append("the first run's generator did not start")
        for generated, outputs, held in (("made", "elsewhere", "--generated made"), ("made2", "outs", "--outputs outs")):
            second = subprocess.run(run(generated, outputs), cwd=folder, capture_output=True, timeout=30)
            expected = (f"quorlax run: another quorlax run is using {held}; wait for it to end or give another "
                        "folder\n").encode()
            if second.returncode != 2 or second.stderr != expected:
                failures.append(f"second run on {held}: exit {second.returncode}, stderr {second.stderr!r}")

        first.send_signal(signal.SIGINT)
        try:
            first.wait(timeout=30)
        except subprocess.TimeoutExpired:
            failures.append("the first run did not stop on SIGINT")
        if first.returncode != 130:
            failures.append(f"the first run ended with {first.returncode}, expected 130")
        if os.path.exists(making):
            failures.append("made/01.making is left behind")
    finally:
        if first and first.poll() is None:
            first.kill()
            first.wait()
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
