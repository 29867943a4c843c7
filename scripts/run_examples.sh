#!/usr/bin/env bash
# Builds the checker and the examples, runs each on its bundled test in examples/ and prints
# what it reported: exit code, standard error, standard output and any file it wrote; then
# runs the workbench walk-through of docs/workbench.md and verifies examples/package.
# A verdict other than "accepted" is still a successful run of this script; a program that
# is missing or killed by a signal is not. The last line says what ran and how it went.
# QUORLAX_JOBS sets the parallel build jobs (default: every core).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build

build="$root/build-examples"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORLAX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${QUORLAX_JOBS:-$(nproc)}"

status=0
ran=()      # what ran, for the closing line
broken=()   # what did not go as expected
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

show() {  # show <label> <file>: the file's bytes, indented, or nothing when empty
    if [ -s "$2" ]; then
        echo "  $1:"
        sed 's/^/    | /' "$2"
        [ -z "$(tail -c 1 "$2")" ] || echo "    (no line feed at the end)"
    fi
}

# run_example <example> <program> [<argument>...]
#   Runs the built <program> in a scratch copy of examples/<example>/ with the arguments.
#   STDIN=<file> before the call feeds that file of the example to the standard input.
run_example() {
    local example=$1 program=$2
    shift 2
    local binary="$build/examples/$program"
    [ -x "$binary" ] || binary="$build/$program"
    echo "== $example: $program $*"
    ran+=("$example")
    if [ ! -x "$binary" ]; then
        echo "  program $program was not built"
        broken+=("$example (not built)")
        status=1
        return
    fi
    local dir="$scratch/$example"
    rm -rf "$dir"
    cp -r "$root/examples/$example" "$dir"
    find "$dir" -type f | sort >"$scratch/before"
    local code=0
    (cd "$dir" && "$binary" "$@" <"${STDIN:-/dev/null}" >"$scratch/stdout" 2>"$scratch/stderr") || code=$?
    echo "  exit code: $code"
    show stderr "$scratch/stderr"
    show stdout "$scratch/stdout"
    find "$dir" -type f | sort | comm -13 "$scratch/before" - | while read -r written; do
        show "wrote ${written#"$dir"/}" "$written"
    done
    if [ "$code" -ge 128 ]; then
        echo "  killed by signal $((code - 128))"
        broken+=("$example (signal $((code - 128)))")
        status=1
    fi
}

# The bundled tests, one line per run.
run_example checker checker input.txt output.txt answer.txt
run_example checker checker input.txt output.txt answer.txt result.xml -olvex
STDIN=input.txt run_example validator validator --testOverviewLogFileName log.txt --testMarkupFileName markup.txt --testCase 2 --testCaseFileName case2.txt
echo "== interactor: run.sh against solution.cpp, through two FIFOs"
ran+=(interactor)
"$root/examples/interactor/run.sh" "$build/examples/interactor" | sed 's/^/  /' || {
    broken+=("interactor (run.sh)")
    status=1
}
STDIN=results.txt run_example scorer scorer
"${CXX:-c++}" -std=c++17 -O2 -I "$root/framework" "$root/examples/generator/gen.cpp" -o "$build/examples/gen" || rm -f "$build/examples/gen"; run_example generator gen -n 10 -type tree
run_example tree_generator tree_generator -n 8 -type deep -depth 3
run_example graph_generator graph_generator -n 6 -m 8 -type connected -weights 100

# The workbench walk-through: the sh blocks of its first section, as a reader would paste them.
echo "== workbench: the walk-through of docs/workbench.md"
awk '/^## A whole problem/ { on = 1; next } on && /^## / { exit } on && /^```sh$/ { block = 1; next }
     block && /^```$/ { block = 0; next } block' "$root/docs/workbench.md" >"$scratch/walkthrough.sh"
echo 'rm -rf "$work"' >>"$scratch/walkthrough.sh"
ran+=("the workbench walk-through")
(cd "$root" && bash -euo pipefail "$scratch/walkthrough.sh") 2>&1 | sed 's/^/  /' || {
    echo "  the walk-through failed"
    broken+=("the workbench walk-through")
    status=1
}

# A whole problem package, checked as its judges will use it (docs/packages.md).
echo "== package: quorlax verify examples/package"
ran+=("quorlax verify examples/package")
"$build/workbench/quorlax" verify --cache "$build/verify-cache" "$root/examples/package" 2>&1 | sed 's/^/  /' || {
    echo "  the package did not verify"
    broken+=("quorlax verify examples/package")
    status=1
}

# Steps added above this line; the closing line stays last.
summary=$(printf '%s\n' "${ran[@]}" | awk '!seen[$0]++' | paste -sd, - | sed 's/,/, /g')
if [ $status -eq 0 ]; then
    echo "run_examples.sh: all ${#ran[@]} runs went as expected ($summary); the verdicts above other than accepted are the examples' own"
else
    failed=$(printf '%s, ' "${broken[@]}")
    echo "run_examples.sh: ${#broken[@]} of ${#ran[@]} runs did not go as expected: ${failed%, }"
fi
exit $status
