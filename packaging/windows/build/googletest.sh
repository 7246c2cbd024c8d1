#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds GoogleTest for 64-bit Windows from the sources that Debian's libgtest-dev installs, with
# the project's MinGW-w64 toolchain, into a cache keyed by that version, this script and the
# toolchain file.
#   packaging/windows/build/googletest.sh CACHE_DIR JOBS     prints the GoogleTest prefix as its last line
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$1"
cache=$(cd "$1" && pwd) # the prefix is written into GoogleTest's CMake files: a whole path
jobs=$2
toolchain=$here/../mingw-w64-x86_64.cmake
source_dir=/usr/src/googletest

version=$(dpkg-query -W -f='${Version}' libgtest-dev)
key=$(cat <(echo "$version") "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/googletest-${version%%-*}-mingw64-$key

# What the tests link: a prefix without them is no GoogleTest to use.
usable() { [ -f "$1/.complete" ] && [ -f "$1/lib/libgtest.a" ] && [ -f "$1/lib/libgmock.a" ]; }
# A prefix is moved into place only whole, so one that is usable is used without waiting; runs of
# other checkouts that share the cache wait for the one building it, and say so.
if ! usable "$prefix"; then
    mkdir -p "$cache/build"
    exec 9>>"$cache/googletest.lock"
    if ! flock -n 9; then
        echo "googletest.sh: waiting for GoogleTest in $cache: another run holds $cache/googletest.lock" >&2
        flock 9
    fi
fi
if ! usable "$prefix"; then
    # Installed aside (DESTDIR), and moved to the prefix once it holds what the tests link.
    build=$cache/build/googletest-$key
    staged=$build/staged$prefix
    rm -rf --one-file-system "$build" "$prefix"
    # Each step must succeed: set -e does not act inside a command whose status is tested.
    if ! { cmake -S "$source_dir" -B "$build/out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON \
        -Dgtest_disable_pthreads=OFF &&
        cmake --build "$build/out" --parallel "$jobs" &&
        DESTDIR=$build/staged cmake --install "$build/out"; } >"$cache/build/googletest-$key.log" 2>&1; then
        tail -n 40 "$cache/build/googletest-$key.log" >&2
        exit 1
    fi
    touch "$staged/.complete"
    usable "$staged" || { echo "googletest.sh: the build made no libgtest.a or libgmock.a" >&2; exit 1; }
    mv -T "$staged" "$prefix"
    rm -rf --one-file-system "$build" "$cache/build/googletest-$key.log"
fi
echo "$prefix"
