#!/usr/bin/env python3
"""Builds family_digests_main.cpp with one compiler and set of flags and runs it: the
hack families must make the digests the suite keeps in every build.

    check_matrix_build.py <source-dir> <work-dir> <compiler> [flags...]

Exits with 77 (skipped) when the compiler, or the standard library the flags name, is not
installed, saying which.
"""
import os
import shutil
import subprocess
import sys


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    source_dir, work, compiler, flags = argv[1], argv[2], argv[3], argv[4:]
    if shutil.which(compiler) is None:
        print("skipped: %s is not installed" % compiler)
        return 77
    os.makedirs(work, exist_ok=True)
    if "-stdlib=libc++" in flags:
        probe = os.path.join(work, "probe.cpp")
        with open(probe, "w") as f:
            f.write("#include <string>\nint main() { return std::string(\"x\").size() == 1 ? 0 : 1; }\n")
        built = subprocess.run([compiler, "-stdlib=libc++", probe, "-o", os.path.join(work, "probe")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if built.returncode != 0 or subprocess.run([os.path.join(work, "probe")]).returncode != 0:
            print("skipped: %s cannot build and run with -stdlib=libc++ (scripts/install-deps.sh test "
                  "installs the libc++ development package)" % compiler)
            return 77
    program = os.path.join(work, "family_digests")
    command = [compiler, "-std=c++17", "-Wall", "-Wextra", "-Werror", *flags,
               "-I" + os.path.join(source_dir, "framework"),
               os.path.join(source_dir, "tests", "golden", "family_digests_main.cpp"), "-o", program]
    print(" ".join(command))
    built = subprocess.run(command)
    if built.returncode != 0:
        return 1
    return subprocess.run([program]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
