#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program loads Qt plugins from its own folder only. A folder above it that holds
# lib\libQt6Core.a looks like a Qt installation to Qt 6.4, which then loads the plugins under
# its plugins folder; a style plugin planted there (planted_plugin/, built here with the Qt of
# the Windows build) must not run in the unpacked zip's program. It does run when the program
# is pointed at it on purpose (QT_PLUGIN_PATH), which shows that it would be seen if loaded.
#   planted_plugin_test.sh PROGRAM_FOLDER WINDOWS_PREFIXES TOOLCHAIN_FILE
set -euo pipefail
folder=$1 prefixes=$2 toolchain=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/x11_helpers.sh"
source "$here/wine_env.sh"
keep_host_out
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-planted.XXXXXX")
at_exit "rm -rf '$work'"

if ! { cmake -S "$here/planted_plugin" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefixes" -DQT_HOST_PATH=/usr &&
    cmake --build "$work/build"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    fail "the planted plugin did not build"
fi

root=$work/root
mkdir -p "$root/lib" "$root/plugins/styles"
echo "not a library" >"$root/lib/libQt6Core.a"
cp "$work/build/planted_style.dll" "$root/plugins/styles/"
cp -r "$folder" "$root/Velkaro"

start_xvfb 1024 768
make_wine_prefix "$work"
marker=$root/planted-loaded
PLANTED_MARKER=$(winepath -w "$marker" 2>/dev/null)
export PLANTED_MARKER
cd "$root/Velkaro"

# run_program: starts velkaro.exe, waits for its window, and ends it.
run_program() {
    wine velkaro.exe &
    local program=$!
    wait_for_windows 1 60 >/dev/null
    kill "$program"
    wait_until "$patience" ended "$program" || fail "velkaro.exe does not end"
}

run_program
[ ! -e "$marker" ] || fail "velkaro.exe loaded the style plugin planted in ..\\plugins\\styles"
echo "ok: the style plugin planted beside ..\\lib\\libQt6Core.a is not loaded"

WINEQT_PLUGIN_PATH=$(winepath -w "$root/plugins" 2>/dev/null) run_program
[ -e "$marker" ] || fail "the planted plugin did not run even from QT_PLUGIN_PATH: the test sees nothing"
echo "ok: the same plugin runs when QT_PLUGIN_PATH names its folder"
