#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine lacks to build quorlax.
#
#   scripts/install-deps.sh build   # cmake, ninja, g++ and the YAML library the workbench reads
#                                   # problem packages with: enough for the checker and the examples
#   scripts/install-deps.sh test    # also clang++ with its sanitizer runtime and libc++, GoogleTest,
#                                   # python3 and script, for the tests
#
# Nothing is installed when everything is present, so it is cheap to run every time.
set -euo pipefail

what=${1:-test}
case "$what" in
    build | test) ;;
    *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

install_packages() {
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "install-deps.sh: missing $*, and there is no apt-get to install them" >&2
        exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "install-deps.sh: missing $*; run as root or install sudo" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "install-deps.sh: installing $*"
    if [ -z "${updated:-}" ]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
        updated=1
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

missing=()
need_command() {  # need_command <command> <package>
    command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
# Headers and a library again: only dpkg knows.
if ! dpkg -s libyaml-cpp-dev >/dev/null 2>&1 && [ ! -f /usr/include/yaml-cpp/yaml.h ]; then
    missing+=(libyaml-cpp-dev)
fi
if [ "$what" = test ]; then
    need_command clang++ clang
    need_command python3 python3
    need_command script bsdutils
    # The GoogleTest headers and libraries come only with the package, so ask dpkg for it.
    if ! dpkg -s libgtest-dev >/dev/null 2>&1 && [ ! -f /usr/include/gtest/gtest.h ]; then
        missing+=(libgtest-dev)
    fi
fi
if [ ${#missing[@]} -ne 0 ]; then
    install_packages "${missing[@]}"
fi

clang_links() {  # clang_links <flags...>: whether clang++ builds a program with them
    local dir
    dir=$(mktemp -d)
    echo '#include <string>
int main() { return std::string().size(); }' >"$dir/probe.cpp"
    local result=0
    clang++ "$@" "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 || result=1
    rm -rf "$dir"
    return $result
}
clang_sanitizers_link() { clang_links -fsanitize=address,undefined; }

# Debian ships clang's sanitizer runtime in a package clang only recommends.
if [ "$what" = test ] && ! clang_sanitizers_link; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    install_packages "libclang-rt-$major-dev" || install_packages libclang-rt-dev
    if ! clang_sanitizers_link; then
        echo "install-deps.sh: clang++ cannot link programs built with -fsanitize=address,undefined" >&2
        exit 1
    fi
fi

# The generators' golden test also builds with libc++; without it that build is skipped.
if [ "$what" = test ] && ! clang_links -stdlib=libc++ && command -v apt-get >/dev/null 2>&1; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    install_packages "libc++-$major-dev" "libc++abi-$major-dev" || install_packages libc++-dev libc++abi-dev ||
        echo "install-deps.sh: no libc++ development package; the golden build with libc++ will be skipped" >&2
fi
