#!/usr/bin/env bash
# Builds and runs every test in the configurations CI uses:
#   gcc             g++, warnings as errors
#   clang-sanitize  clang++, warnings as errors, AddressSanitizer and UndefinedBehaviorSanitizer
# Each build also runs every end-to-end row against the single header.
#
#   scripts/test.sh                        # both configurations
#   scripts/test.sh clang-sanitize         # only the named ones
#   scripts/test.sh --fast [configuration] # a developer's loop: gcc unless named, no single-header twins
#
# Build trees: build-ci-<configuration>/ in the repository root, build-fast-<configuration>/
# for --fast. QUORLAX_JOBS sets the parallel jobs (default: every core).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test

jobs=${QUORLAX_JOBS:-$(nproc)}
fast=0
if [ "${1:-}" = --fast ]; then
    fast=1
    shift
fi
configurations=("$@")
if [ ${#configurations[@]} -eq 0 ]; then
    if [ $fast -eq 1 ]; then
        configurations=(gcc)
    else
        configurations=(gcc clang-sanitize)
    fi
fi

failed=()
for configuration in "${configurations[@]}"; do
    case "$configuration" in
        # Optimized as judges build; debug information only where a report uses it (a sanitizer's
        # stack trace needs file and line, nothing more), since it is a quarter of the build.
        gcc) flags=(-DCMAKE_CXX_COMPILER=g++ -DQUORLAX_WERROR=ON
                    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG") ;;
        clang-sanitize) flags=(-DCMAKE_CXX_COMPILER=clang++ -DQUORLAX_WERROR=ON -DQUORLAX_SANITIZE=ON
                               -DCMAKE_BUILD_TYPE=RelWithDebInfo
                               "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG") ;;
        *) echo "test.sh: unknown configuration $configuration (gcc, clang-sanitize)" >&2; exit 2 ;;
    esac
    if [ $fast -eq 1 ]; then
        build="$root/build-fast-$configuration"
        flags+=(-DQUORLAX_SINGLE_HEADER_TESTS=OFF)
    else
        build="$root/build-ci-$configuration"
        flags+=(-DQUORLAX_SINGLE_HEADER_TESTS=ON)
    fi
    echo "==== $configuration: $build"
    start=$(date +%s)
    if cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" && cmake --build "$build" -j "$jobs"; then
        built=$(date +%s)
        if ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600; then
            result=passed
        else
            result=FAILED
        fi
        echo "==== $configuration: $result (build $((built - start)) s, tests $(($(date +%s) - built)) s)"
    else
        result=FAILED
        echo "==== $configuration: FAILED to build"
    fi
    if [ $result != passed ]; then
        failed+=("$configuration")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "test.sh: failed: ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all configurations passed"
