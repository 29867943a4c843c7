#!/usr/bin/env python3
"""Keeps the pages from going stale.

  list <source-dir>                       the blocks to test, one `page|kind|index` per line
  compile <source-dir> <page> <index> <compiler> <work-dir>
                                          compiles a `cpp` block that holds a `main`
  run <source-dir> <page> <index> <build-dir> <work-dir>
                                          runs a `console` block and compares its output
  names <source-dir>                      every public name has an entry in docs/reference.md
  map <source-dir>                        docs/architecture.md names every header under framework/
                                          and every source under workbench/

Pages are README.md and docs/*.md. A `console` block is a session: a line starting with
"$ " is a command (a trailing backslash continues it on the next line), the lines after it
are what it prints, standard output and standard error together, as a terminal shows them.
Commands run in a scratch directory holding a copy of examples/ and checkers/, the other
top-level entries of the tree linked in, and `build` standing for the suite's build tree.
`sh` blocks (installing, configuring, building) are never run.
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from public_names import public_names  # noqa: E402

FENCE = re.compile(r"^( *)```([A-Za-z0-9_+-]*)\s*$")
COPIED = ("examples", "checkers")
MARK = "@@quorlax-docs-command-%d@@"


def pages(source_dir):
    found = ["README.md"]
    docs = os.path.join(source_dir, "docs")
    if os.path.isdir(docs):
        found += sorted("docs/" + f for f in os.listdir(docs) if f.endswith(".md"))
    return [p for p in found if os.path.isfile(os.path.join(source_dir, p))]


def page_key(page):
    return os.path.splitext(os.path.basename(page))[0]


def blocks(path):
    """(language, first line number of the content, content lines) of every fenced block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    result = []
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        indent, language = len(m.group(1)), m.group(2)
        body = []
        j = i + 1
        while j < len(lines) and not re.match(r"^ *```\s*$", lines[j]):
            body.append(lines[j][indent:] if lines[j][:indent].strip() == "" else lines[j])
            j += 1
        result.append((language, i + 2, body))
        i = j + 1
    return result


def tested_blocks(source_dir, page):
    """The blocks of a page that are tested: ("cpp", n) for programs, ("console", n)."""
    found = []
    counts = {"cpp": 0, "console": 0}
    for language, line, body in blocks(os.path.join(source_dir, page)):
        if language == "cpp" and re.search(r"\bint\s+main\s*\(", "\n".join(body)):
            counts["cpp"] += 1
            found.append(("cpp", counts["cpp"], line, body))
        elif language == "console":
            counts["console"] += 1
            found.append(("console", counts["console"], line, body))
    return found


def find_block(source_dir, page, kind, index):
    for block in tested_blocks(source_dir, page):
        if block[0] == kind and block[1] == index:
            return block
    sys.exit("%s has no %s block %d" % (page, kind, index))


def command_list(source_dir):
    for page in pages(source_dir):
        for kind, index, _, _ in tested_blocks(source_dir, page):
            print("%s|%s|%s|%d" % (page, page_key(page), kind, index))
    return 0


def compile_block(source_dir, page, index, compiler, work_dir):
    _, _, line, body = find_block(source_dir, page, "cpp", index)
    os.makedirs(work_dir, exist_ok=True)
    source = os.path.join(work_dir, "block.cpp")
    with open(source, "w", encoding="utf-8") as f:
        # Errors then point into the page itself.
        f.write('#line %d "%s"\n' % (line, os.path.join(source_dir, page)))
        f.write("\n".join(body) + "\n")
    command = [compiler, "-std=c++17", "-Wall", "-Wextra", "-Werror", "-O0",
               "-I", os.path.join(source_dir, "framework"), source, "-o", os.path.join(work_dir, "block")]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stdout.write(done.stdout + done.stderr)
        print("the program of %s, line %d, does not compile" % (page, line))
        return 1
    print("%s, line %d: compiles" % (page, line))
    return 0


def session(body):
    """[(command, expected output lines)] of a console block."""
    steps = []
    i = 0
    while i < len(body):
        text = body[i]
        if not text.startswith("$ "):
            if steps:
                steps[-1][1].append(text)
            elif text.strip():
                raise ValueError("output before the first command: %r" % text)
            i += 1
            continue
        command = text[2:]
        while command.endswith("\\") and i + 1 < len(body):
            i += 1
            command = command + "\n" + body[i]  # bash reads backslash-newline as one line
        steps.append((command, []))
        i += 1
    return steps


def scratch_tree(source_dir, build_dir, work_dir):
    if os.path.exists(work_dir):
        shutil.rmtree(work_dir)
    os.makedirs(work_dir)
    for entry in os.listdir(source_dir):
        if entry.startswith(".") or entry.startswith("build"):
            continue
        src = os.path.join(source_dir, entry)
        if entry in COPIED:
            shutil.copytree(src, os.path.join(work_dir, entry), symlinks=True)
        else:
            os.symlink(src, os.path.join(work_dir, entry))
    os.symlink(os.path.abspath(build_dir), os.path.join(work_dir, "build"))


def run_block(source_dir, page, index, build_dir, work_dir):
    _, _, line, body = find_block(source_dir, page, "console", index)
    steps = session(body)
    scratch_tree(source_dir, build_dir, work_dir)
    script = ["__quorlax_status=0"]
    for k, (command, _) in enumerate(steps):
        script.append("printf '\\n%s\\n'" % (MARK % k))
        script.append("(exit $__quorlax_status)")
        script.append("{ %s\n} 2>&1" % command)
        script.append("__quorlax_status=$?")
    done = subprocess.run(["bash", "-c", "\n".join(script)], cwd=work_dir, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120,
                          env=dict(os.environ, LC_ALL="C"))
    output = done.stdout.decode("utf-8", errors="backslashreplace")
    pieces = re.split(r"\n@@quorlax-docs-command-\d+@@\n", output)
    failures = 0
    for k, (command, expected) in enumerate(steps):
        got = pieces[k + 1] if k + 1 < len(pieces) else ""
        want = "\n".join(expected)
        if got.rstrip("\n") != want.rstrip("\n"):
            failures += 1
            print("%s, line %d: `%s` printed:" % (page, line, command))
            print(got.rstrip("\n"))
            print("-- but the page shows:")
            print(want.rstrip("\n"))
            print()
    if failures:
        return 1
    print("%s, line %d: %d commands print what the page shows" % (page, line, len(steps)))
    return 0


def code_text(markdown):
    """The text of the code spans and fenced blocks of a page."""
    parts = []
    in_fence = False
    for text in markdown.split("\n"):
        if re.match(r"^ *```", text):
            in_fence = not in_fence
            continue
        if in_fence:
            parts.append(text)
        else:
            parts.extend(re.findall(r"`([^`]+)`", text))
    return "\n".join(parts)


def read_allow_list(path):
    """{name or Class::*: reason}; a line is `name: reason` (a colon and a blank after the
    name, whose own colons come in pairs); `#` starts a comment line."""
    entries = {}
    problems = []
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            name, _, reason = text.partition(": ")
            if not reason.strip():
                problems.append("%s:%d: `%s` has no reason" % (os.path.basename(path), number, name.strip()))
            entries[name.strip()] = reason.strip()
    return entries, problems


def allowed(name, entries):
    if name in entries:
        return True
    return "::" in name and name.split("::")[0] + "::*" in entries


def check_names(source_dir):
    with open(os.path.join(source_dir, "single_include", "quorlax.h"), encoding="utf-8",
              errors="surrogateescape") as f:
        names = public_names(f.read())
    with open(os.path.join(source_dir, "docs", "reference.md"), encoding="utf-8") as f:
        code = code_text(f.read())
    words = set(re.findall(r"~?[A-Za-z_][A-Za-z0-9_]*", code))
    entries, problems = read_allow_list(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "undocumented_names.txt"))
    missing = []
    for name in names:
        if allowed(name, entries):
            continue
        if name.split("::")[-1] not in words:
            missing.append(name)
    classes = {n.split("::")[0] for n in names if "::" in n}
    for entry in entries:
        exists = entry.split("::")[0] in classes if entry.endswith("::*") else entry in names
        if not exists:
            problems.append("undocumented_names.txt: `%s` is not a public name any more" % entry)
    for name in missing:
        problems.append("%s has no entry in docs/reference.md (add one, or, if a setter never "
                        "uses it, a line with the reason in tests/docs/undocumented_names.txt)" % name)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("%d public names: each has an entry or a reason" % len(names))
    return 0


def check_map(source_dir):
    with open(os.path.join(source_dir, "docs", "architecture.md"), encoding="utf-8") as f:
        page = f.read()
    # The list, not a passing mention elsewhere on the page, is what must be whole.
    start = page.find("## Every file")
    if start < 0:
        print("docs/architecture.md has no section \"## Every file\"")
        return 1
    named = set(re.findall(r"`([^`\s]+)`", page[start:]))
    missing = []
    for top, suffixes, shown in (("framework", (".h",), lambda rel: rel),
                                 ("workbench", (".h", ".cpp"), lambda rel: "workbench/" + rel)):
        base = os.path.join(source_dir, top)
        for folder, _, files in os.walk(base):
            for name in files:
                if not name.endswith(suffixes):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), base).replace(os.sep, "/")
                if shown(rel) not in named:
                    missing.append("%s/%s is not named in the file list of docs/architecture.md (as `%s`)" % (top, rel, shown(rel)))
    for line in sorted(missing):
        print(line)
    if missing:
        return 1
    print("docs/architecture.md names every file of framework/ and workbench/")
    return 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    command, source_dir = argv[1], os.path.abspath(argv[2])
    if command == "list":
        return command_list(source_dir)
    if command == "compile":
        return compile_block(source_dir, argv[3], int(argv[4]), argv[5], argv[6])
    if command == "run":
        return run_block(source_dir, argv[3], int(argv[4]), argv[5], argv[6])
    if command == "names":
        return check_names(source_dir)
    if command == "map":
        return check_map(source_dir)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
