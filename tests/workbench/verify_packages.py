#!/usr/bin/env python3
"""End-to-end rows of `quorlax verify`: packages made from examples/package (with one
fault planted in each, which must make exactly the expected checks fail), the same package
in the older format versions, and small interactive and multi-pass packages written here.

  verify_packages.py --list
  verify_packages.py --case NAME --quorlax Q --source DIR --cache DIR
"""

import argparse
import json
import re
import os
import pty
import shutil
import subprocess
import sys
import tempfile

# Generous: a loaded machine must not flip a verdict; the runs go one at a time.
COMMON = ["-j", "1", "--time-cap", "20"]


def write(root, rel, text, executable=False):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if executable:
        os.chmod(path, 0o755)


def remove(root, rel):
    path = os.path.join(root, rel)
    if os.path.isdir(path):
        shutil.rmtree(path)
    else:
        os.remove(path)


def replace(root, rel, old, new):
    path = os.path.join(root, rel)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (rel, old)
    write(root, rel, text.replace(old, new))


def example(source, into):
    shutil.copytree(os.path.join(source, "examples", "package"), into, symlinks=False)


# Each planted fault: what it changes in a copy of the example, the submissions run, and the
# checks (kind, subject) that must fail, and no other.
def plant_wrong_answer_in_accepted(p):
    shutil.copy(os.path.join(p, "submissions/wrong_answer/int_sum.cpp"), os.path.join(p, "submissions/accepted/"))


def plant_rejected_input(p):
    write(p, "data/secret/group1/02.in", "2\n5000 1\n")
    write(p, "data/secret/group1/02.ans", "5001\n")


def plant_crlf_input(p):
    path = os.path.join(p, "data/secret/group1/02.in")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace("\n", "\r\n"))


def plant_accepted_invalid_input(p):
    write(p, "data/invalid_input/fine.in", "1\n5\n")


def plant_rejected_answer(p):
    write(p, "data/secret/group1/01.ans", "7 7\n")


def plant_fast_tle(p):
    shutil.copy(os.path.join(p, "submissions/accepted/sum.cpp"), os.path.join(p, "submissions/time_limit_exceeded/"))


def plant_score_off(p):
    replace(p, "data/secret/group1/test_group.yaml", "max_score: 30", "max_score: 20")
    replace(p, "data/secret/group2/test_group.yaml", "max_score: 70", "max_score: 80")


def plant_yaml_error(p):
    replace(p, "data/secret/group1/test_group.yaml", "max_score: 30", "max_score: [30")


def plant_missing_answer(p):
    remove(p, "data/secret/group1/03.ans")


def plant_unknown_language(p):
    write(p, "submissions/accepted/sum.zz", "print sum\n")


FAULTS = {
    "wrong_answer_in_accepted": (plant_wrong_answer_in_accepted, "accepted/*",
                                 [("submission", "submissions/accepted/int_sum.cpp")]),
    "input_the_validator_rejects": (plant_rejected_input, "accepted/sum.cpp",
                                    [("input", "data/secret/group1/02.in")]),
    "input_with_crlf_line_endings": (plant_crlf_input, "accepted/sum.cpp", [("input", "data/secret/group1/02.in")]),
    "invalid_input_the_validator_accepts": (plant_accepted_invalid_input, "accepted/sum.cpp",
                                            [("invalid_input", "data/invalid_input/fine.in")]),
    "answer_the_output_validator_rejects": (plant_rejected_answer, "accepted/sum.cpp",
                                            [("answer", "data/secret/group1/01.ans")]),
    "tle_submission_faster_than_the_limit": (plant_fast_tle, "{accepted/sum.cpp,time_limit_exceeded/*}",
                                             [("submission", "submissions/time_limit_exceeded/sum.cpp"),
                                              ("time_limit", "problem.yaml")]),
    "group_score_off": (plant_score_off, "wrong_answer/*",
                        [("submission", "submissions/wrong_answer/int_sum.cpp")]),
    "yaml_error_with_its_line": (plant_yaml_error, "accepted/sum.cpp",
                                 [("package", "data/secret/group1/test_group.yaml")]),
    "input_without_answer": (plant_missing_answer, "accepted/sum.cpp",
                             [("package", "data/secret/group1/03.in")]),
    "unknown_language": (plant_unknown_language, "accepted/*",
                         [("package", "submissions/accepted/sum.zz")]),
}


def legacy_copy(p):
    """The example in the legacy layout: validation and grading keys of that version."""
    write(p, "problem.yaml", "name: Sum of a list\ntype: scoring\nvalidation: custom\n"
                             "limits:\n  time_multiplier: 5\n  time_safety_margin: 2\n  memory: 1024\n")
    os.rename(os.path.join(p, "input_validators"), os.path.join(p, "input_format_validators"))
    os.makedirs(os.path.join(p, "output_validators"))
    os.rename(os.path.join(p, "output_validator"), os.path.join(p, "output_validators", "check"))
    older_groups(p)


def draft_copy(p):
    """The example in the 2023-07 draft: type and output_validator/, but testdata.yaml."""
    replace(p, "problem.yaml", "2025-09", "2023-07-draft")
    older_groups(p)


def older_groups(p):
    for group in ("group1", "group2"):
        remove(p, f"data/secret/{group}/test_group.yaml")
    # A group scores all or nothing: the least of its tests, each worth the whole group.
    write(p, "data/secret/group1/testdata.yaml",
          "accept_score: 30\ngrader_flags: min\ninput_validator_flags: max_n=10 max_a=1000\n")
    write(p, "data/secret/group2/testdata.yaml", "accept_score: 70\ngrader_flags: min\n")
    remove(p, "submissions/submissions.yaml")


INTERACTOR = r'''import sys
inp, ans, feedback = sys.argv[1:4]
secret = int(open(inp).read())

def verdict(code, message):
    open(feedback + "judgemessage.txt", "w").write(message + "\n")
    sys.exit(code)

for question in range(1, 11):
    line = sys.stdin.readline()
    if not line.strip():
        verdict(43, "no guess")
    guess = int(line)
    if guess == secret:
        print("=", flush=True)
        if sys.stdin.read().strip():
            verdict(43, "output after the right guess")
        verdict(42, "guessed in %d" % question)
    print("<" if secret < guess else ">", flush=True)
verdict(43, "ten wrong guesses")
'''

GUESS = r'''#include <cstdio>
#include <cstdlib>
#include <cstring>
// Binary search over 1..1000; what it does after the right guess is its role.
int main(int argc, char** argv) {
    const char* role = argc > 1 ? argv[1] : "ok";
    int lo = 1, hi = 1000;
    char reply[8];
    while (lo <= hi) {
        int mid = std::strcmp(role, "wrong") == 0 ? lo : (lo + hi) / 2;
        std::printf("%d\n", mid);
        std::fflush(stdout);
        if (std::scanf("%7s", reply) != 1) return 0;
        if (reply[0] == '=') break;
        if (reply[0] == '<') hi = mid - 1; else lo = mid + 1;
    }
    if (std::strcmp(role, "crash") == 0) std::abort();
    if (std::strcmp(role, "spin") == 0) for (volatile unsigned long i = 0;; ++i) {}
    return 0;
}
'''

INPUT_VALIDATOR = r'''import sys
text = sys.stdin.read()
try:
    ok = text.endswith("\n") and 1 <= int(text) <= 1000
except ValueError:
    ok = False
sys.exit(42 if ok else 43)
'''


def interactive_package(p):
    write(p, "problem.yaml", "problem_format_version: 2025-09\nname: guess\ntype: interactive\n")
    for name, secret in (("1", 500), ("2", 1), ("3", 777)):
        folder = "sample" if name == "1" else "secret"
        write(p, f"data/{folder}/{name}.in", f"{secret}\n")
        write(p, f"data/{folder}/{name}.ans", "\n")
    write(p, "data/sample/1.interaction", ">500\n<=\n")
    write(p, "data/sample/4.in", "250\n")
    write(p, "data/sample/4.ans", "\n")
    write(p, "data/sample/4.interaction", ">500\n<<\n>250\n<=\n")
    write(p, "data/invalid_input/zero.in", "0\n")
    write(p, "input_validators/range.py", INPUT_VALIDATOR)
    write(p, "output_validator/interactor.py", INTERACTOR)
    for folder, role in (("accepted", "ok"), ("wrong_answer", "wrong"), ("run_time_error", "crash"),
                         ("time_limit_exceeded", "spin")):
        write(p, f"submissions/{folder}/guess/guess.cpp", GUESS.replace('"ok";', f'"{role}";'))


MULTI_PASS_VALIDATOR = r'''import os, sys
inp, ans, feedback = sys.argv[1:4]
state = feedback + "state"
second = os.path.exists(state)
value = int(open(state).read()) if second else int(open(inp).read())
words = sys.stdin.read().split()
if words != [str(2 * value)]:
    open(feedback + "judgemessage.txt", "w").write("pass %d: expected %d\n" % (2 if second else 1, 2 * value))
    sys.exit(43)
if not second:
    open(state, "w").write(str(2 * value))
    open(feedback + "nextpass.in", "w").write("%d\n" % (2 * value))
sys.exit(42)
'''

DOUBLE = r'''#include <cstdio>
#include <cstdlib>
// Doubles the number; on the second pass (an even number) it plays its role.
int main() {
    long long x;
    if (std::scanf("%lld", &x) != 1) return 1;
    bool second = x % 2 == 0;
    const char* role = "ok";
    if (second && role[0] == 'w') x += 1;
    if (second && role[0] == 'c') std::abort();
    if (second && role[0] == 's') for (volatile unsigned long i = 0;; ++i) {}
    std::printf("%lld\n", 2 * x);
}
'''


def multi_pass_package(p):
    write(p, "problem.yaml", "problem_format_version: 2025-09\nname: twice\ntype: multi-pass\n"
                             "limits:\n  validation_passes: 2\n")
    for name, value in (("1", 3), ("2", 5), ("3", 21)):
        folder = "sample" if name == "1" else "secret"
        write(p, f"data/{folder}/{name}.in", f"{value}\n")
        write(p, f"data/{folder}/{name}.ans", f"{4 * value}\n")
    # Both forms of the problem give this sample: the pass's input, then what the submission wrote.
    write(p, "data/sample/1.interaction", "<3\n>6\n---\n<6\n>12\n")
    write(p, "input_validators/odd.sh", "read x\n[ $((x % 2)) -eq 1 ] && exit 42\nexit 43\n")
    write(p, "output_validator/validate.py", MULTI_PASS_VALIDATOR)
    for folder, role in (("accepted", "ok"), ("wrong_answer", "wrong"), ("run_time_error", "crash"),
                         ("time_limit_exceeded", "spin")):
        write(p, f"submissions/{folder}/double.cpp", DOUBLE.replace('"ok";', f'"{role}";'))


# The same problem, interactive: the validator says the number, the submission answers.
MULTI_PASS_INTERACTOR = r'''import os, sys
inp, ans, feedback = sys.argv[1:4]
value = int(open(inp).read())
second = os.path.exists(feedback + "state")
print(value, flush=True)
if sys.stdin.readline().split() != [str(2 * value)]:
    open(feedback + "judgemessage.txt", "w").write("expected %d\n" % (2 * value))
    sys.exit(43)
if not second:
    open(feedback + "state", "w").write("1")
    open(feedback + "nextpass.in", "w").write("%d\n" % (2 * value))
sys.exit(42)
'''


def check_multi_pass_interactions(args, package, result):
    """The sample's transcript, pass by pass, in both forms of the problem; then one a run does not give."""
    interactions = [(c["subject"], c["ok"]) for c in result["checks"] if c["kind"] == "interaction"]
    assert interactions == [("data/sample/1.interaction", True)], interactions
    replace(package, "problem.yaml", "type: multi-pass", "type: [interactive, multi-pass]")
    write(package, "output_validator/validate.py", MULTI_PASS_INTERACTOR)
    done, result = verify(args, package, ["--submissions", "accepted/*"])
    assert done.returncode == 0 and "interactive, multi-pass" in done.stdout, done.stdout + done.stderr
    assert [c["ok"] for c in result["checks"] if c["kind"] == "interaction"] == [True], result["checks"]
    write(package, "data/sample/1.interaction", "<3\n>6\n---\n<6\n>13\n")
    done, result = verify(args, package, ["--submissions", "accepted/*"])
    assert failed_checks(result) == [("interaction", "data/sample/1.interaction")], done.stdout
    assert "line 5: the sample has '>13'" in done.stdout, done.stdout


EXPECTED_KINDS = {
    "interactive": {"accepted/guess": "AC", "wrong_answer/guess": "WA", "run_time_error/guess": "RTE",
                    "time_limit_exceeded/guess": "TLE"},
    "multi_pass": {"accepted/double.cpp": "AC", "wrong_answer/double.cpp": "WA",
                   "run_time_error/double.cpp": "RTE", "time_limit_exceeded/double.cpp": "TLE"},
}


# Program forms and languages as setters write them: folders with modules, build and run
# scripts, the package's include/LANGUAGE/ files, and every language this machine may build.
# Each submission adds two numbers; TOOLS names what it needs, absent tools mean SKIPPED.
FORMS = {
    "py_modules/solve.py": "from helpers.io import pair\nprint(sum(pair()))\n",
    "py_modules/helpers/__init__.py": "",
    "py_modules/helpers/io.py": "import sys\ndef pair():\n    return map(int, sys.stdin.read().split())\n",
    "js/main.js": "const {add} = require('./lib.js');\nconst [a, b] = require('fs').readFileSync(0, 'utf8')"
                  ".trim().split(/\\s+/).map(Number);\nconsole.log(add(a, b));\n",
    "js/lib.js": "exports.add = (a, b) => a + b;\n",
    "built/build": "#!/bin/sh\ngcc -O2 -o add add.c\n",
    "built/run": "#!/bin/sh\nexec ./add\n",
    "built/add.c": '#include <stdio.h>\nint main(void){long a,b;scanf("%ld %ld",&a,&b);printf("%ld\\n",a+b);return 0;}\n',
    "with_header.cpp": '#include "adder.h"\n#include <cstdio>\nint main(){long a,b;std::scanf("%ld %ld",&a,&b);'
                       'std::printf("%ld\\n",add(a,b));}\n',
    "with_module.py": "from adder import add\nprint(add(*map(int, input().split())))\n",
    "Adder.java": "public class Adder { public static void main(String[] x) { java.util.Scanner s = "
                  "new java.util.Scanner(System.in); System.out.println(s.nextLong() + s.nextLong()); } }\n",
    "add.adb": "with Ada.Text_IO; use Ada.Text_IO;\nwith Ada.Long_Integer_Text_IO; use Ada.Long_Integer_Text_IO;\n"
               "procedure Add is\n   A, B : Long_Integer;\nbegin\n   Get (A); Get (B);\n   Put (A + B, Width => 0);\n"
               "   New_Line;\nend Add;\n",
    "ada_units/util.ads": "package Util is\n   function Plus (A, B : Long_Integer) return Long_Integer;\nend Util;\n",
    "ada_units/util.adb": "package body Util is\n   function Plus (A, B : Long_Integer) return Long_Integer is\n"
                          "   begin\n      return A + B;\n   end Plus;\nend Util;\n",
    "ada_units/solve.adb": "with Ada.Long_Integer_Text_IO; use Ada.Long_Integer_Text_IO;\nwith Util;\n"
                           "procedure Solve is\n   A, B : Long_Integer;\nbegin\n   Get (A); Get (B);\n"
                           "   Put (Util.Plus (A, B), Width => 0);\nend Solve;\n",
    "add.pl": "my ($a, $b) = split ' ', <STDIN>;\nprint $a + $b, \"\\n\";\n",
    "add.cob": "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. ADDER.\n       DATA DIVISION.\n"
               "       WORKING-STORAGE SECTION.\n       01 LINE-IN PIC X(80).\n       01 A PIC S9(12).\n"
               "       01 B PIC S9(12).\n       01 C PIC -(13)9.\n       PROCEDURE DIVISION.\n"
               "           ACCEPT LINE-IN\n           UNSTRING LINE-IN DELIMITED BY SPACE INTO A B\n"
               "           ADD A TO B GIVING C\n           DISPLAY FUNCTION TRIM(C)\n           STOP RUN.\n",
    "add.f": "      PROGRAM ADD\n      INTEGER*8 A, B\n      READ (*,*) A, B\n      WRITE (*,'(I0)') A + B\n      END\n",
    "fortran_modules/main.f90": "program main\n  use summing\n  implicit none\n  integer(8) :: a, b\n"
                                "  read(*,*) a, b\n  write(*,'(I0)') plus(a, b)\nend program main\n",
    "fortran_modules/summing.f90": "module summing\n  implicit none\ncontains\n  function plus(a, b) result(c)\n"
                                   "    integer(8), intent(in) :: a, b\n    integer(8) :: c\n    c = a + b\n"
                                   "  end function plus\nend module summing\n",
    "add.pas": "program add;\nvar a, b: int64;\nbegin\n  readln(a, b);\n  writeln(a + b);\nend.\n",
    "old.py": "#!/usr/bin/env python2\nprint sum(map(int, raw_input().split()))\n",
}
TOOLS = {"js": "node", "Adder.java": "javac", "add.adb": "gnatmake", "ada_units": "gnatmake", "add.pl": "perl", "add.cob": "cobc",
         "add.f": "gfortran", "fortran_modules": "gfortran", "add.pas": "fpc", "old.py": "python2"}


def runs(tool):
    """On PATH and working: a version manager's shim may stand there for a runtime it lacks."""
    if not shutil.which(tool):
        return False
    if tool != "python2":
        return True
    return subprocess.run([tool, "-c", "pass"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def program_forms_package(p):
    write(p, "problem.yaml", "problem_format_version: 2025-09\nname: add\nlimits:\n  memory: 1024\n")
    os.makedirs(os.path.join(p, "data/sample"))  # empty: no column, and require_pass on it holds
    write(p, "data/secret/test_group.yaml", "require_pass: sample\n")
    for name, (a, b) in (("1", (1, 2)), ("2", (3000000000, -4))):
        write(p, f"data/secret/{name}.in", f"{a} {b}\r\n")
        write(p, f"data/secret/{name}.ans", f"{a + b}\n")
    write(p, "input_validators/numbers.py", "import sys\nsys.exit(42 if len(sys.stdin.read().split()) == 2 else 43)\n")
    write(p, "include/cpp/adder.h", "inline long add(long a, long b) { return a + b; }\n")
    write(p, "include/python3/adder.py", "def add(a, b):\n    return a + b\n")
    for rel, text in FORMS.items():
        write(p, "submissions/accepted/" + rel, text, executable=rel.startswith("built/"))


def legacy_flags_package(p):
    """The default validator with validator_flags in problem.yaml and a wider tolerance in testdata.yaml."""
    write(p, "problem.yaml", "name: half\nvalidator_flags: float_tolerance 1e-9\r\nuuid: 5c0ffee\r\n")
    write(p, "data/testdata.yaml", "output_validator_flags: float_tolerance 1e-3\n")
    write(p, "data/sample/1.in", "1\n")
    write(p, "data/sample/1.ans", "0.5\n")
    write(p, "data/secret/a/1.in", "3\n")
    write(p, "data/secret/a/1.ans", "1.5\n")
    write(p, "input_format_validators/val.py", "import sys\nsys.exit(42)\n")
    write(p, "submissions/accepted/rough.py", "print(int(input()) / 2 + 1e-4)\n")
    write(p, "submissions/wrong_answer/far.py", "print(int(input()) / 2 + 1e-2)\n")


def legacy_score_package(p):
    """Legacy `validation: custom score`: the validator writes score.txt on every test, samples too."""
    write(p, "problem.yaml", "name: close\ntype: scoring\nvalidation: custom score\n")
    for name, value in (("sample/1", 4), ("secret/a/1", 5), ("secret/b/1", 6)):
        write(p, f"data/{name}.in", f"{value}\n")
        write(p, f"data/{name}.ans", f"{value}\n")
    write(p, "input_format_validators/v.py", "import sys\nsys.exit(42)\n")
    write(p, "output_validators/scorer/scorer.py",
          "import sys\nwant = int(open(sys.argv[2]).read())\ngot = int(sys.stdin.read())\n"
          "open(sys.argv[3] + '/score.txt', 'w').write(str(10 - abs(got - want)))\n"
          "sys.exit(42 if abs(got - want) <= 10 else 43)\n")
    write(p, "submissions/accepted/exact.py", "print(int(input()))\n")
    write(p, "submissions/accepted/off_by_two.py", "print(int(input()) + 2)\n")


def verify(args, package, extra, cache=None):
    report = os.path.join(os.path.dirname(package), "report.json")
    command = [args.quorlax, "verify", "--cache", cache or args.cache, "--json", report] + COMMON + extra + [package]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)
    result = None
    if os.path.exists(report):
        with open(report, encoding="utf-8") as f:
            result = json.load(f)
    return done, result


def failed_checks(result):
    return sorted((c["kind"], c["subject"]) for c in result["checks"] if not c["ok"])


def outcomes(result):
    return {s["path"]: (s["verdict"], s["score"], s["ok"]) for s in result["submissions"]}


class Skipped(Exception):
    pass


def scored_interactor(*planted):
    """The guessing interactor of a scoring problem: what it writes beside its verdict."""
    lines = "".join(f"        {line}\n" for line in planted)
    return INTERACTOR.replace("    sys.exit(code)\n", "    if secret not in (500, 250):  # the samples are pass-fail\n"
                              + lines + "    sys.exit(code)\n")


def score_files_where_the_validator_decides(args, package, work):
    """A run that crashed after the validator's scored accept keeps its own verdict and scores 0;
    a score on a rejected test is a judge error of that test, and the submission's verdict is
    still the first test in order that was not accepted."""
    interactive_package(package)
    replace(package, "problem.yaml", "type: interactive", "type: [scoring, interactive]")
    accept = "if code == 42: open(feedback + 'score.txt', 'w').write('50\\n')"
    write(package, "output_validator/interactor.py", scored_interactor(accept))
    done, result = verify(args, package, ["--submissions", "{accepted,wrong_answer,run_time_error}/*"])
    assert outcomes(result) == {"submissions/accepted/guess": ("AC", 100, True),
                                "submissions/wrong_answer/guess": ("WA", 50, True),
                                "submissions/run_time_error/guess": ("RTE", 0, True)}, done.stdout
    assert done.returncode == 0, done.stdout + done.stderr
    reject = "if code == 43: open(feedback + 'score.txt', 'w').write('7\\n')"
    write(package, "output_validator/interactor.py", scored_interactor(accept, reject))
    done, result = verify(args, package, ["--submissions", "wrong_answer/*"])
    tests = {t["name"]: (t["verdict"], t["message"]) for t in result["submissions"][0]["tests"]}
    assert tests["secret/3"] == ("JE", "score.txt on a rejected test"), tests
    assert outcomes(result) == {"submissions/wrong_answer/guess": ("WA", 50, False)}, done.stdout
    assert failed_checks(result) == [("submission", "submissions/wrong_answer/guess")], done.stdout


# Multi-pass validators that break the rules of passes, the submission run, and the message.
MULTI_PASS_JUDGE_ERRORS = [
    (("    sys.exit(43)", "    open(feedback + 'nextpass.in', 'w').write('1\\n')\n    sys.exit(43)"), "wrong_answer/*",
     "nextpass.in written by a rejecting validator"),
    (("if not second:", "if True:"), "accepted/*", "the validator asks for pass 3, but validation_passes is 2"),
]


def multi_pass_judge_errors(args, package, work):
    multi_pass_package(package)
    for (old, new), submissions, message in MULTI_PASS_JUDGE_ERRORS:
        write(package, "output_validator/validate.py", MULTI_PASS_VALIDATOR.replace(old, new))
        done, result = verify(args, package, ["--submissions", submissions])
        tests = {t["verdict"] + ": " + t["message"] for t in result["submissions"][0]["tests"]}
        assert tests == {"JE: " + message}, (tests, done.stdout)
        assert result["submissions"][0]["verdict"] == "JE" and done.returncode == 1, done.stdout


def progress_line_on_a_terminal_only(args, package, work):
    multi_pass_package(package)
    piped, _ = verify(args, package, ["--submissions", "accepted/*"])
    assert piped.returncode == 0 and "\r" not in piped.stdout and "\x1b" not in piped.stdout, repr(piped.stdout)
    master, slave = pty.openpty()
    command = [args.quorlax, "verify", "--cache", args.cache, "--submissions", "accepted/*"] + COMMON + [package]
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=slave, stderr=subprocess.DEVNULL)
    os.close(slave)
    shown = b""
    while True:
        try:
            data = os.read(master, 4096)
        except OSError:  # the terminal's other side is closed
            break
        if not data:
            break
        shown += data
    os.close(master)
    assert proc.wait(timeout=600) == 0, shown
    text = shown.decode()
    assert re.search(r"\r\x1b\[Krunning secret \d+/\d+", text), repr(text)
    assert "verify: every check passed" in text, repr(text)


def submissions_as_another_user(args, package, work):
    if os.geteuid() != 0:
        raise Skipped("needs root (CI runs as root)")
    multi_pass_package(package)
    write(package, "submissions/accepted/not_root.sh", 'read x\n[ "$(id -u)" != 0 ] || exit 1\necho $((2 * x))\n')
    # Built below the test's own folder, which only root may enter: the runs need their copy.
    cache = os.path.join(work, "private-cache")
    done, result = verify(args, package, ["--user", "nobody", "--submissions", "accepted/not_root.sh"], cache)
    assert done.returncode == 0, done.stdout + done.stderr
    assert outcomes(result) == {"submissions/accepted/not_root.sh": ("AC", None, True)}, done.stdout
    done, result = verify(args, package, ["--submissions", "accepted/not_root.sh"], cache)
    assert outcomes(result) == {"submissions/accepted/not_root.sh": ("RTE", None, False)}, done.stdout


def groups_whose_required_groups_failed_are_not_run(args, package, work):
    example(args.source, package)
    write(package, "submissions/wrong_answer/zero.py", "print(0)\n")
    done, result = verify(args, package, ["--submissions", "wrong_answer/zero.py"])
    names = [t["name"] for t in result["submissions"][0]["tests"]]
    assert names == ["sample/1", "secret/group1/01", "secret/group1/02", "secret/group1/03"], names
    assert re.search(r"submissions/wrong_answer/zero.py +WA 0.\d\ds +0 WA 0.\d\ds +not run +0\n", done.stdout), done.stdout
    assert outcomes(result) == {"submissions/wrong_answer/zero.py": ("WA", 0, True)}, done.stdout


SCENARIOS = {f.__name__: f for f in (score_files_where_the_validator_decides, multi_pass_judge_errors,
                                     progress_line_on_a_terminal_only, submissions_as_another_user,
                                     groups_whose_required_groups_failed_are_not_run)}


def run_case(args, name, work):
    package = os.path.join(work, "package")
    if name in SCENARIOS:
        SCENARIOS[name](args, package, work)
        return
    if name == "example":
        example(args.source, package)
        done, result = verify(args, package, [])
        assert done.returncode == 0, done.stdout + done.stderr
        assert result["ok"] and not failed_checks(result), failed_checks(result)
        got = {path: (v, s) for path, (v, s, _) in outcomes(result).items()}
        want = {"submissions/accepted/sum.cpp": ("AC", 100), "submissions/accepted/sum.py": ("AC", 100),
                "submissions/wrong_answer/int_sum.cpp": ("WA", 30),
                "submissions/run_time_error/fixed_array.py": ("RTE", 30),
                "submissions/time_limit_exceeded/prefix_sums.py": ("TLE", 30)}
        assert got == want, got
        assert "submission " in done.stdout and "group1" in done.stdout, done.stdout
        assert result["time_limit"]["source"] == "derived" and result["time_limit"]["upper"] is not None
        # A second run builds nothing; --data and --repeat narrow and repeat the runs.
        again, some = verify(args, package, ["--submissions", "accepted/*", "--data", "secret/group1", "--repeat", "2"])
        assert "(4 from the cache)" in again.stdout, again.stdout
        assert again.returncode == 0, again.stdout + again.stderr
        names = {t["name"] for s in some["submissions"] for t in s["tests"]}
        assert names == {"secret/group1/01", "secret/group1/02", "secret/group1/03"}, names
        return
    if name in FAULTS:
        plant, submissions, expected = FAULTS[name]
        example(args.source, package)
        plant(package)
        done, result = verify(args, package, ["--submissions", submissions])
        assert done.returncode == 1, done.stdout + done.stderr
        assert failed_checks(result) == sorted(expected), (failed_checks(result), done.stdout)
        if name == "input_with_crlf_line_endings":
            assert "(the file has CR LF line endings)" in done.stdout, done.stdout
        if name == "yaml_error_with_its_line":
            assert re.search(r"FAIL package data/secret/group1/test_group.yaml:\d+: YAML error", done.stdout), done.stdout
        return
    if name == "older_format_versions":
        example(args.source, package)
        _, current = verify(args, package, [])
        for convert in (legacy_copy, draft_copy):
            copy = os.path.join(work, convert.__name__)
            example(args.source, copy)
            convert(copy)
            done, older = verify(args, copy, [])
            assert done.returncode == 0, done.stdout + done.stderr
            assert outcomes(older) == outcomes(current), (convert.__name__, outcomes(older), outcomes(current))
            if convert is legacy_copy:  # the legacy limit comes from accepted submissions only
                assert re.search(r"lower bound [0-9.]+ s from submissions/accepted/", done.stdout), done.stdout
        return
    if name in EXPECTED_KINDS:
        (interactive_package if name == "interactive" else multi_pass_package)(package)
        done, result = verify(args, package, [])
        got = {s["path"][len("submissions/"):]: s["verdict"] for s in result["submissions"]}
        assert got == EXPECTED_KINDS[name], (got, done.stdout)
        assert done.returncode == 0, done.stdout + done.stderr
        if name == "interactive":
            assert sorted(c["subject"] for c in result["checks"] if c["kind"] == "interaction") == [
                "data/sample/1.interaction", "data/sample/4.interaction"], result["checks"]
            # A sample transcript that a run does not give.
            write(package, "data/sample/4.interaction", ">500\n<>\n>750\n<=\n")
            done, result = verify(args, package, ["--submissions", "accepted/*"])
            assert failed_checks(result) == [("interaction", "data/sample/4.interaction")], done.stdout
            assert "line 2: the sample has '<>'" in done.stdout, done.stdout
        else:
            check_multi_pass_interactions(args, package, result)
        return
    if name == "program_forms":
        program_forms_package(package)
        done, result = verify(args, package, [])
        got = {s["path"][len("submissions/accepted/"):]: s["verdict"] for s in result["submissions"]}
        want = {}
        for top in {rel.split("/")[0] for rel in FORMS}:
            tool = TOOLS.get(top)
            want[top] = "AC" if tool is None or runs(tool) else "SKIPPED"
        assert got == want, (got, done.stdout)
        assert done.returncode == 0, done.stdout + done.stderr
        assert "sample" not in done.stdout.split("\nsubmission ")[1].splitlines()[0], done.stdout
        assert sorted(os.listdir(work)) == ["package", "report.json"], os.listdir(work)  # no build files left here
        # A program built beside the include files is named as the package has it.
        write(package, "submissions/accepted/broken.cpp", '#include "adder.h"\nint main() { return add(1); }\n')
        done, result = verify(args, package, ["--submissions", "accepted/broken.cpp"])
        assert "\nbroken.cpp:2:" in done.stdout and ".partial-" not in done.stdout, done.stdout
        return
    if name == "legacy_score_validator":
        legacy_score_package(package)
        done, result = verify(args, package, [])
        assert outcomes(result) == {"submissions/accepted/exact.py": ("AC", 20, True),
                                    "submissions/accepted/off_by_two.py": ("AC", 16, True)}, done.stdout
        assert done.returncode == 0, done.stdout + done.stderr
        return
    if name == "legacy_validator_flags":
        legacy_flags_package(package)
        done, result = verify(args, package, [])
        assert outcomes(result) == {"submissions/accepted/rough.py": ("AC", None, True),
                                    "submissions/wrong_answer/far.py": ("WA", None, True)}, done.stdout
        assert done.returncode == 0, done.stdout + done.stderr
        return
    raise SystemExit("unknown case " + name)


CASES = ["example", "older_format_versions", "interactive", "multi_pass", "program_forms",
         "legacy_validator_flags", "legacy_score_validator"] + sorted(FAULTS) + sorted(SCENARIOS)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--case")
    parser.add_argument("--quorlax")
    parser.add_argument("--source")
    parser.add_argument("--cache")
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    work = tempfile.mkdtemp(prefix="quorlax-verify-test-")
    here = os.getcwd()
    os.chdir(work)  # a leftover check running beside this one sees the folder in use
    try:
        run_case(args, args.case, work)
    except AssertionError as e:
        print("FAILED:", e, file=sys.stderr)
        return 1
    except Skipped as e:
        print("skipped:", e)
        return 77
    finally:
        os.chdir(here)
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
