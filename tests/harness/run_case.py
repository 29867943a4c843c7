#!/usr/bin/env python3
"""Runs one row of an end-to-end table and compares what the driver did with what the row expects.

    run_case.py --table tests/cases/T.json --case NAME --driver /path/to/driver
    run_case.py --table tests/cases/T.json --validate
    run_case.py --missing-driver NAME

The row's files are written into a fresh temporary directory, the driver runs there
(so file names in messages are the row's relative names), and the exit code, the
standard error, the standard output and the listed files are compared byte for byte.
Strings in a table stand for bytes through latin-1: "\\u0000".."\\u00ff" are 0x00..0xFF.

Keys beyond the harness contract: "timeout" (seconds, default 60), "comment" (ignored),
"prefix"/"suffix" in a big file (written before and after the repeated text), a
list of texts for "stderr_contains" (each must occur), "piped_stdin" (a generated
standard input written through a pipe while the driver runs, counted or endless),
"max_rss_mib" (the driver's peak resident memory, checked unless --no-memory-bounds)
and "heavy" (read by list_cases.py).
"""

import argparse
import difflib
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

import table

SANITIZER_MARKERS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")
SANITIZER_EXIT = 99
# A sanitizer's own exit code could pass for a verdict, so every report gets 99.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "exitcode=%d:detect_leaks=1:abort_on_error=0" % SANITIZER_EXIT,
    "LSAN_OPTIONS": "exitcode=%d" % SANITIZER_EXIT,
    "UBSAN_OPTIONS": "exitcode=%d:halt_on_error=1:print_stacktrace=1" % SANITIZER_EXIT,
}
SHOWN_LINES = 60
CHUNK = 1 << 20


def to_bytes(text):
    return text.encode("latin-1")


def escape(data):
    """Bytes as readable text: printable ASCII as is, everything else escaped; one line per LF."""
    out = []
    for b in data:
        if b == 0x0A:
            out.append("\\n\n")
        elif b == 0x5C:
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        elif b == 0x09:
            out.append("\\t")
        elif b == 0x0D:
            out.append("\\r")
        elif b == 0x1B:
            out.append("\\e")
        else:
            out.append("\\x%02x" % b)
    return "".join(out)


def shorten(lines):
    if len(lines) <= SHOWN_LINES:
        return lines
    return lines[:SHOWN_LINES] + ["... (%d more lines)\n" % (len(lines) - SHOWN_LINES)]


def show(data):
    if len(data) > 1 << 16:
        head = escape(data[:4096])
        return "%d bytes, starting with:\n%s\n" % (len(data), head)
    text = escape(data)
    return "".join("    |" + line + ("" if line.endswith("\n") else "\n")
                   for line in shorten(text.splitlines(True))) if text else "    (empty)\n"


def diff(what, expected, actual):
    if len(expected) > 1 << 16 or len(actual) > 1 << 16:
        first = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b), min(len(expected), len(actual)))
        return ("%s differs: expected %d bytes, got %d; first difference at byte %d\n"
                "  expected from there: %s\n  got from there:      %s\n"
                % (what, len(expected), len(actual), first,
                   escape(expected[first:first + 80]), escape(actual[first:first + 80])))
    exp_lines = escape(expected).splitlines(True)
    act_lines = escape(actual).splitlines(True)
    body = list(difflib.unified_diff(exp_lines, act_lines, "expected", "actual", lineterm="\n"))
    body = [line if line.endswith("\n") else line + "\n" for line in body]
    return ("%s differs (\\n, \\t, \\r, \\e and \\xHH are the bytes; '-' expected, '+' actual):\n" % what
            + "".join(shorten(body))
            + "  expected:\n" + show(expected) + "  actual:\n" + show(actual))


def path_in(workdir, name):
    """File names, like contents, are bytes through latin-1."""
    return os.path.join(os.fsencode(workdir), to_bytes(name))


def write_files(workdir, row):
    for name, content in row.get("files", {}).items():
        path = path_in(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(to_bytes(content))
    for name, layout in row.get("big_files", {}).items():
        path = path_in(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        unit = to_bytes(layout["repeat"])
        count = layout["count"]
        with open(path, "wb") as f:
            f.write(to_bytes(layout.get("prefix", "")))
            if unit:
                per_chunk = max(1, CHUNK // len(unit))
                block = unit * per_chunk
                while count >= per_chunk:
                    f.write(block)
                    count -= per_chunk
                f.write(unit * count)
            f.write(to_bytes(layout.get("suffix", "")))


def shell_quote(arg):
    return b"'" + arg.replace(b"'", b"'\\''") + b"'"


def feed(pipe, layout):
    """Writes a generated stream into the driver's standard input until it ends or the driver closes it."""
    try:
        pipe.write(to_bytes(layout.get("prefix", "")))
        unit = to_bytes(layout["repeat"])
        block = unit * max(1, CHUNK // len(unit))
        per_block = len(block) // len(unit)
        count = None if layout.get("endless", False) else layout["count"]
        while count is None or count >= per_block:
            pipe.write(block)
            if count is not None:
                count -= per_block
        pipe.write(unit * count)
        pipe.write(to_bytes(layout.get("suffix", "")))
    except (BrokenPipeError, ValueError):
        pass
    finally:
        try:
            pipe.close()
        except BrokenPipeError:
            pass


def collect(pipe, into):
    into.append(pipe.read())


def run_piped(cmd, workdir, env, layout, timeout):
    """Runs cmd with a generated standard input; returns (exit code, stderr, stdout, peak KiB) or None."""
    proc = subprocess.Popen(cmd, cwd=workdir, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, start_new_session=True)
    out, err = [], []
    threads = [threading.Thread(target=feed, args=(proc.stdin, layout)),
               threading.Thread(target=collect, args=(proc.stdout, out)),
               threading.Thread(target=collect, args=(proc.stderr, err))]
    for t in threads:
        t.daemon = True
        t.start()
    timer = threading.Timer(timeout, lambda: os.killpg(proc.pid, signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(proc.pid, 0)
    timed_out = not timer.is_alive()
    timer.cancel()
    proc.returncode = os.waitstatus_to_exitcode(status)
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    for t in threads[1:]:
        t.join()
    if timed_out:
        return None
    code = proc.returncode if proc.returncode >= 0 else 128 - proc.returncode
    return code, err[0], out[0], usage.ru_maxrss


def run_driver(driver, row, workdir, iodir):
    """Returns (exit code, stderr or terminal bytes, stdout bytes, peak KiB or None), or None on timeout."""
    env = dict(os.environ)
    env.update(SANITIZER_ENV)
    env["LC_ALL"] = "C"
    env.update(row.get("env", {}))
    stdin_path = os.path.join(iodir, "stdin")
    with open(stdin_path, "wb") as f:
        f.write(to_bytes(row.get("stdin", "")))
    argv = [os.fsencode(driver)] + [to_bytes(a) for a in row.get("args", [])]
    timeout = row.get("timeout", table.DEFAULT_TIMEOUT)
    if "piped_stdin" in row:
        return run_piped([os.fsencode(driver)] + [to_bytes(a) for a in row.get("args", [])], workdir, env,
                         row["piped_stdin"], timeout)
    stdout_path = os.path.join(iodir, "stdout")
    if row.get("tty", False):
        # Standard error goes to a pseudo-terminal; output translation is turned off so the
        # terminal's bytes are the program's bytes.
        inner = b"stty -onlcr 2>/dev/null; exec %s <%s >%s" % (
            b" ".join(shell_quote(a) for a in argv), shell_quote(os.fsencode(stdin_path)),
            shell_quote(os.fsencode(stdout_path)))
        cmd = [b"script", b"-q", b"-e", b"-c", inner, b"/dev/null"]
        stdin = subprocess.DEVNULL
    else:
        cmd = argv
        stdin = open(stdin_path, "rb")
    try:
        proc = subprocess.Popen(cmd, cwd=workdir, env=env, stdin=stdin, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, start_new_session=True)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            return None
    finally:
        if stdin is not subprocess.DEVNULL:
            stdin.close()
    code = proc.returncode if proc.returncode >= 0 else 128 - proc.returncode
    if row.get("tty", False):
        with open(stdout_path, "rb") as f:
            return code, out + err, f.read(), None
    return code, err, out, None


def check(row, result, workdir, memory_bounds):
    code, err, out, peak_kib = result
    problems = []
    if memory_bounds and "max_rss_mib" in row and peak_kib is not None and peak_kib > row["max_rss_mib"] * 1024:
        problems.append("peak memory: expected at most %d MiB, got %.1f MiB" % (row["max_rss_mib"], peak_kib / 1024))
    found = [m for m in SANITIZER_MARKERS if m.encode() in err]
    if found or code == SANITIZER_EXIT:
        problems.append("sanitizer report (exit code %d, markers: %s):\n%s"
                        % (code, ", ".join(found) or "none", err.decode("latin-1")[-20000:]))
    if code != row["exit"]:
        problems.append("exit code: expected %d, got %d" % (row["exit"], code))
    if "stderr" in row and to_bytes(row["stderr"]) != err:
        problems.append(diff("stderr" + (" (terminal)" if row.get("tty") else ""), to_bytes(row["stderr"]), err))
    for text in table.contained(row):
        if to_bytes(text) not in err:
            problems.append("stderr does not contain:\n%s  stderr:\n%s" % (show(to_bytes(text)), show(err)))
    expected_out = row.get("stdout", "")
    if expected_out is not None and to_bytes(expected_out) != out:
        problems.append(diff("stdout", to_bytes(expected_out), out))
    for name, content in row.get("written", {}).items():
        path = path_in(workdir, name)
        if not os.path.isfile(path):
            problems.append("file %s: expected to be written, but it does not exist" % name)
            continue
        with open(path, "rb") as f:
            actual = f.read()
        if actual != to_bytes(content):
            problems.append(diff("file " + name, to_bytes(content), actual))
    for name in row.get("absent", []):
        if os.path.lexists(path_in(workdir, name)):
            problems.append("file %s: expected not to exist, but it does" % name)
    return problems


def find_row(path, name):
    for row_name, _, _, row in table.load(path):
        if row_name == name:
            return row
    raise table.TableError("no row named %s in %s" % (name, path))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--table")
    parser.add_argument("--case")
    parser.add_argument("--driver")
    parser.add_argument("--validate", action="store_true")
    parser.add_argument("--missing-driver")
    parser.add_argument("--no-memory-bounds", action="store_true",
                        help="do not check max_rss_mib (sanitizer builds, whose shadow memory would count)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary directory and print its path")
    opts = parser.parse_args()

    if opts.missing_driver:
        print("driver %s is not built: add it to tests/drivers/CMakeLists.txt" % opts.missing_driver)
        return 1
    try:
        if opts.validate:
            table.load(opts.table)
            print("table is valid")
            return 0
        row = find_row(opts.table, opts.case)
    except table.TableError as e:
        print("%s: %s" % (opts.table, e))
        return 1
    driver = os.path.abspath(opts.driver)
    if not os.access(driver, os.X_OK):
        print("driver %s is not built (did the build fail?)" % driver)
        return 1

    root = tempfile.mkdtemp(prefix="quorlax-case-")
    try:
        workdir = os.path.join(root, "work")
        iodir = os.path.join(root, "io")
        os.mkdir(workdir)
        os.mkdir(iodir)
        write_files(workdir, row)
        result = run_driver(driver, row, workdir, iodir)
        if result is None:
            print("FAILED: %s %s timed out after %s s" % (os.path.basename(driver), " ".join(row.get("args", [])),
                                                          row.get("timeout", table.DEFAULT_TIMEOUT)))
            return 1
        problems = check(row, result, workdir, not opts.no_memory_bounds)
    finally:
        if opts.keep:
            print("case directory kept: %s" % root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    command = " ".join(shlex.quote(a) for a in [os.path.basename(driver)] + row.get("args", []))
    if problems:
        print("FAILED: %s%s" % (command, " (stderr on a terminal)" if row.get("tty") else ""))
        for p in problems:
            print("- " + p.rstrip("\n"))
        return 1
    print("ok: %s -> exit %d" % (command, result[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
