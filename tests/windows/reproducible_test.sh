#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program and its two packages from two clones of the last commit at different
# paths, with the same cached Qt, and compares them: the zip and the installer must be
# byte-identical. Only the program is built (no tests), which keeps each build to about a minute.
#   reproducible_test.sh SOURCE_DIR OUT_DIR WINDOWS_PREFIXES PACKAGE_NAME QT_TRANSLATIONS_SOURCE
#       HOST_EXPLANATION_CHARACTERS
# (the last two: what the windows preset takes for the translation and the caption font)
set -euo pipefail
source_dir=$1 out=$2 prefixes=$3 name=$4
source "$(dirname "${BASH_SOURCE[0]}")/../system/helpers.sh"
commit=$(git -C "$source_dir" rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH VELKARO_WINDOWS_PREFIXES=$prefixes VELKARO_WINDOWS_QT_TRANSLATIONS=$5 \
    VELKARO_WINDOWS_EXPLANATION_CHARACTERS=$6
jobs=$((($(nproc) + 1) / 2))

rm -rf "$out"
mkdir -p "$out"
build() { # CLONE
    local clone=$out/$1
    git clone -q --no-checkout "$source_dir" "$clone"
    git -C "$clone" checkout -q "$commit"
    (cd "$clone" && cmake --preset windows -DVELKARO_BUILD_TESTS=OFF >/dev/null &&
        cmake --build --preset windows -j "$jobs" >/dev/null &&
        cmake --build --preset windows --target packages >/dev/null) >"$out/$1.log" 2>&1 ||
        { tail -n 30 "$out/$1.log" >&2; fail "the build in $clone failed"; }
}
start=$(date +%s)
build first &
first=$!
build second-clone-at-another-path &
second=$!
wait "$first"
wait "$second"
echo "ok: built twice in $(($(date +%s) - start)) s"

status=0
identical_builds "$out/first/build/windows" "$out/second-clone-at-another-path/build/windows" \
    "$name.zip" "$name-setup.exe" || status=1
[ "$status" -ne 0 ] || rm -rf "$out"
exit "$status"
