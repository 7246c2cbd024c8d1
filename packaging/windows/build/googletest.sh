#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds GoogleTest for 64-bit Windows from the sources that Debian's libgtest-dev installs, with
# the project's MinGW-w64 toolchain, into a cache keyed by that version, this script and the
# toolchain file.
#   packaging/windows/build/googletest.sh CACHE_DIR JOBS     prints the GoogleTest prefix as its last line
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=$1
jobs=$2
toolchain=$here/../mingw-w64-x86_64.cmake
source_dir=/usr/src/googletest

version=$(dpkg-query -W -f='${Version}' libgtest-dev)
key=$(cat <(echo "$version") "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/googletest-${version%%-*}-mingw64-$key

mkdir -p "$cache/build"
exec 9>"$cache/googletest.lock"
flock 9
# What the tests link: a prefix without them is no GoogleTest to use.
usable() { [ -f "$1/.complete" ] && [ -f "$1/lib/libgtest.a" ] && [ -f "$1/lib/libgmock.a" ]; }
if ! usable "$prefix"; then
    build=$cache/build/googletest-$key
    rm -rf "$build" "$prefix"
    trap 'rm -rf "$prefix"' EXIT # a failed or stopped build leaves no prefix behind
    # Each step must succeed: set -e does not act inside a command whose status is tested.
    if ! { cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON \
        -Dgtest_disable_pthreads=OFF &&
        cmake --build "$build" --parallel "$jobs" &&
        cmake --install "$build"; } >"$cache/build/googletest-$key.log" 2>&1; then
        tail -n 40 "$cache/build/googletest-$key.log" >&2
        exit 1
    fi
    touch "$prefix/.complete"
    usable "$prefix" || { echo "googletest.sh: the build made no libgtest.a or libgmock.a" >&2; exit 1; }
    trap - EXIT
    rm -rf "$build" "$cache/build/googletest-$key.log"
fi
echo "$prefix"
