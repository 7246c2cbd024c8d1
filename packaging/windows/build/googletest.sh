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
if [ ! -f "$prefix/.complete" ]; then
    build=$cache/build/googletest-$key
    rm -rf "$build" "$prefix"
    {
        cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON \
            -Dgtest_disable_pthreads=OFF
        cmake --build "$build" --parallel "$jobs"
        cmake --install "$build"
    } >"$cache/build/googletest-$key.log" 2>&1 ||
        { tail -n 40 "$cache/build/googletest-$key.log" >&2; exit 1; }
    touch "$prefix/.complete"
    rm -rf "$build" "$cache/build/googletest-$key.log"
fi
echo "$prefix"
