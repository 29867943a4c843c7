#!/usr/bin/env bash
# Runs the guess-the-number interactor against a solution, each reading what the
# other writes through a FIFO, and prints the interactor's verdict.
#
#   run.sh <interactor> [<solution>]
#
# Without <solution>, solution.cpp is compiled with c++ first.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
interactor=${1:?usage: run.sh <interactor> [<solution>]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

solution=${2:-}
if [ -z "$solution" ]; then
    c++ -std=c++17 -O2 -o "$work/solution" "$here/solution.cpp"
    solution=$work/solution
fi

mkfifo "$work/to_interactor" "$work/to_solution"
# Each side opens the FIFO the other opens first, so neither open blocks forever.
"$solution" <"$work/to_solution" >"$work/to_interactor" &
solution_pid=$!
code=0
"$interactor" "$here/input.txt" "$work/tout.txt" >"$work/to_solution" <"$work/to_interactor" \
    2>"$work/verdict.txt" || code=$?
solution_code=0
wait "$solution_pid" || solution_code=$?

echo "interactor exit code: $code"
echo "interactor verdict: $(cat "$work/verdict.txt")"
echo "solution exit code: $solution_code"
echo "test output: $(cat "$work/tout.txt" 2>/dev/null)"
