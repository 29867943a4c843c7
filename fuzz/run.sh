#!/bin/sh
# Builds the fuzz targets with libFuzzer, ASan and UBSan, and runs each for the
# given number of seconds, all at once, starting from fuzz/corpus/<target>/.
#
#   fuzz/run.sh <seconds> [target...]      (default: every target)
#
# A target with a dictionary in fuzz/dictionaries/<target>.dict gets it.
# The build, the growing corpora, the logs and any crash inputs go to
# $QUORLAX_FUZZ_BUILD (default build-fuzz/). Exits with 1 when a target found
# something, with 77 when clang cannot build fuzzers here.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh <seconds> [target...]}
shift
targets=${*:-"checker tokens_checker ready_checkers validator pattern test_results options"}
build=${QUORLAX_FUZZ_BUILD:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$build"

# The same switches as every sanitizer build of the project: no recovery, and
# an exit code of its own for a report.
flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -DQUORLAX_FUZZ_EXIT -I$root/framework"
if ! "$cxx" -x c -O1 -c "$root/fuzz/harness/counters.c" -o "$build/counters.o" 2>"$build/build.log" ||
   ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
     "$cxx" -x c++ -fsanitize=fuzzer,address,undefined - -o "$build/probe" 2>>"$build/build.log"; then
    echo "fuzz: $cxx cannot build libFuzzer targets here; see $build/build.log"
    exit 77
fi

for t in $targets; do
    rm -f "$build/$t"
    # shellcheck disable=SC2086
    $cxx $flags "$root/fuzz/targets/$t.cpp" "$build/counters.o" -o "$build/$t" 2>"$build/build-$t.log" &
done
wait
for t in $targets; do
    [ -x "$build/$t" ] || {
        echo "fuzz: building $t failed; see $build/build-$t.log"
        exit 1
    }
done

export ASAN_OPTIONS="exitcode=99:abort_on_error=0:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="exitcode=99:halt_on_error=1:print_stacktrace=1"
for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    cp -n "$root/fuzz/corpus/$t/"* "$build/corpus/$t/" 2>/dev/null
    # A dictionary offers long runs, and an input of 40 MiB costs seconds under
    # the fuzzer's instrumentation on a busy machine: such a target has longer
    # before its input counts as a hang.
    dict=
    timeout=20
    if [ -f "$root/fuzz/dictionaries/$t.dict" ]; then
        dict="-dict=$root/fuzz/dictionaries/$t.dict"
        timeout=60
    fi
    (
        cd "$build/artifacts/$t" &&
        # shellcheck disable=SC2086
        "$build/$t" -max_total_time="$seconds" -timeout="$timeout" -max_len=8192 -print_final_stats=1 $dict \
            -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$build/$t.log" 2>&1
        echo $? >"$build/$t.status"
    ) &
done
wait

failed=0
for t in $targets; do
    status=$(cat "$build/$t.status")
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log")
    last=$(grep -E '^#[0-9]+' "$build/$t.log" | tail -n 1)
    cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
    corp=$(echo "$last" | sed -n 's/.*corp: \([0-9]*\).*/\1/p')
    if [ "$status" = 0 ]; then
        echo "fuzz: $t: ok, ${execs:-?} executions, cov ${cov:-?}, ft ${ft:-?}, corpus ${corp:-?}"
    else
        echo "fuzz: $t: FOUND SOMETHING (status $status); log $build/$t.log, inputs in $build/artifacts/$t/"
        failed=1
    fi
done
exit $failed
