#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine lacks to build quorlax.
#
#   scripts/install-deps.sh build   # cmake, ninja and g++: enough for the checker and the examples
#   scripts/install-deps.sh test    # also clang++, GoogleTest, python3 and script, for the tests
#
# Nothing is installed when everything is present, so it is cheap to run every time.
set -euo pipefail

what=${1:-test}
case "$what" in
    build | test) ;;
    *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=()
need_command() {  # need_command <command> <package>
    command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
if [ "$what" = test ]; then
    need_command clang++ clang
    need_command python3 python3
    need_command script bsdutils
    # The GoogleTest headers and libraries come only with the package, so ask dpkg for it.
    if ! dpkg -s libgtest-dev >/dev/null 2>&1 && [ ! -f /usr/include/gtest/gtest.h ]; then
        missing+=(libgtest-dev)
    fi
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps.sh: missing ${missing[*]}, and there is no apt-get to install them" >&2
    exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps.sh: missing ${missing[*]}; run as root or install sudo" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "install-deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
