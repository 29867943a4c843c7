#!/usr/bin/env python3
"""The amalgamation script stops on what it cannot inline faithfully, and merges a small tree as intended.

Each directory under the fixtures is a header tree; the name says what it holds, and
<name>.expected, when present, is the exact output that tree must give.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

script, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
refusals = {
    "include_inside_condition": "include inside a preprocessor condition",
    "include_cycle": "include cycle: framework/a/first.h -> framework/a/second.h -> framework/a/first.h",
    "pragma_once_not_first": "framework/late.h: line 1 must be \"#pragma once\"",
}
failures = []
with tempfile.TemporaryDirectory(prefix="quorlax-") as tmp:
    for name in sorted(os.listdir(fixtures)):
        tree = os.path.join(fixtures, name)
        if not os.path.isdir(tree):
            continue
        # Run on a copy named framework/ so messages read as they would on the real tree.
        framework = os.path.join(tmp, name, "framework")
        shutil.copytree(tree, framework)
        output = os.path.join(tmp, name, "out.h")
        run = subprocess.run([sys.executable, script, "--framework", framework, "--output", output],
                             cwd=os.path.join(tmp, name), capture_output=True, text=True)
        if name in refusals:
            # A copy inside the source tree (a build's own temporary folder) is shown from the
            # tree's root: the path up to framework/ is not what is checked.
            said = re.sub(r"[^\s:>]*?(?=framework/)", "", run.stderr)
            if run.returncode == 0 or refusals[name] not in said or os.path.exists(output):
                failures.append("%s: expected a refusal with %r and no output, got exit %d, stderr %r"
                                % (name, refusals[name], run.returncode, run.stderr))
            continue
        with open(os.path.join(fixtures, name + ".expected"), "rb") as f:
            expected = f.read()
        if run.returncode != 0:
            failures.append("%s: refused: %s" % (name, run.stderr))
            continue
        with open(output, "rb") as f:
            actual = f.read()
        if actual != expected:
            failures.append("%s: output differs:\n%s" % (name, actual.decode()))
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
