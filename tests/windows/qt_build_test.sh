#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# packaging/windows/build/qt.sh from a folder whose name has a space and Chinese letters, on a
# stand-in for Qt's source that builds in seconds with the real toolchain file: every path must
# reach CMake whole; a step that fails, or a build that leaves out a library the program links,
# must end the script with an error and leave no prefix; a cached prefix that lacks one is built
# again; two runs at once build it once.
#   qt_build_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/helpers.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-qt-build.XXXXXX")
at_exit "rm -rf '$work'"
odd="$work/设计 工具"
mkdir -p "$odd/packaging"
cp -r "$here/../../packaging/windows" "$odd/packaging/"
# The stand-in source has none of the files that the patches for a Qt release mend.
rm -f "$odd"/packaging/windows/build/qt-*.patch
qt_sh="$odd/packaging/windows/build/qt.sh"
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)

# A source tree in place of Qt's, verified as qt.sh verifies Debian's: MODE "whole" installs every
# file the program needs, "broken" does not compile, "partial" installs Qt6Core.dll alone.
fake_source() { # CACHE MODE
    local tree="$work/tree-$2" src="$1/src/qt6-base-$version"
    mkdir -p "$tree/qtbase/LICENSES" "$src"
    echo "a licence" >"$tree/qtbase/LICENSES/LGPL-3.0-only.txt"
    if [ "$2" = broken ]; then echo "#error a compiler that fails" >"$tree/qtbase/core.cpp"
    else echo "int qt_core() { return 0; }" >"$tree/qtbase/core.cpp"; fi
    cat >"$tree/qtbase/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(fake_qt CXX)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows" OR NOT IS_DIRECTORY "${QT_HOST_PATH}")
    message(FATAL_ERROR "the toolchain file or the host path did not arrive: ${CMAKE_TOOLCHAIN_FILE}")
endif()
add_library(core SHARED core.cpp)
set(names bin/Qt6Core.dll)
if(NOT MODE STREQUAL "partial")
    list(APPEND names bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll plugins/platforms/qwindows.dll
        plugins/platforms/qoffscreen.dll plugins/styles/qwindowsvistastyle.dll
        plugins/styles/qmodernwindowsstyle.dll
        lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
        lib/cmake/Qt6Test/Qt6TestConfig.cmake)
endif()
foreach(name IN LISTS names)
    get_filename_component(dir "${name}" DIRECTORY)
    get_filename_component(file "${name}" NAME)
    install(FILES "$<TARGET_FILE:core>" DESTINATION "${dir}" RENAME "${file}")
endforeach()
# A slow install, for a second run to come in while it goes on: it says that it installs, and waits.
if(DEFINED ENV{FAKE_QT_INSTALLS})
    install(CODE "file(APPEND \"$ENV{FAKE_QT_INSTALLS}\" \"installing\\n\")
        execute_process(COMMAND sleep 3)")
endif()
CMAKE
    sed -i "s/^project(fake_qt CXX)/&\nset(MODE $2)/" "$tree/qtbase/CMakeLists.txt"
    tar -cJf "$src/qt6-base_fake.orig.tar.xz" -C "$tree" qtbase
    printf 'Checksums-Sha256:\n %s %s %s\n' \
        "$(sha256sum "$src/qt6-base_fake.orig.tar.xz" | cut -d' ' -f1)" \
        "$(stat -c %s "$src/qt6-base_fake.orig.tar.xz")" qt6-base_fake.orig.tar.xz \
        >"$src/qt6-base_fake.dsc"
    touch "$src/.verified"
}

# Its prefix, on the last line that qt.sh prints.
cache="$work/缓存 一"
fake_source "$cache" whole
prefix=$(bash "$qt_sh" "$cache" 2 2>"$work/log") || fail "qt.sh failed on a path with a space: $(cat "$work/log")"
prefix=$(tail -n 1 <<<"$prefix")
if [ ! -f "$prefix/bin/Qt6Widgets.dll" ] || [ ! -f "$prefix/.complete" ]; then
    fail "no usable prefix at '$prefix'"
fi
echo "ok: qt.sh builds from '$odd' into '$cache'"

rm "$prefix/bin/Qt6Gui.dll"
again=$(bash "$qt_sh" "$cache" 2 2>"$work/log") || fail "qt.sh did not build an incomplete prefix again"
if ! grep -q incomplete "$work/log" || [ ! -f "$(tail -n 1 <<<"$again")/bin/Qt6Gui.dll" ]; then
    fail "a cached prefix without Qt6Gui.dll was used as it was: $(cat "$work/log")"
fi
echo "ok: a cached prefix without a library the program links is built again"

# Two runs at once on one cache, as two checkouts' ./dev windows: the second waits for the first and
# says so, Qt is built once, and its prefix is not there until it is whole.
cache="$work/缓存 并行"
fake_source "$cache" whole
export FAKE_QT_INSTALLS="$work/installs"
bash "$qt_sh" "$cache" 2 >"$work/first.out" 2>"$work/first.log" &
first=$!
at_exit "kill $first 2>/dev/null"
wait_until 60 test -s "$FAKE_QT_INSTALLS" || fail "the first run did not come to its install: $(cat "$work/first.log")"
bash "$qt_sh" "$cache" 2 >"$work/second.out" 2>"$work/second.log" &
second=$!
at_exit "kill $second 2>/dev/null"
[ -z "$(find "$cache" -maxdepth 1 -name 'qt-*')" ] || fail "a prefix is in place while it is installed: $(ls "$cache")"
wait "$first" || fail "the first of two runs failed: $(cat "$work/first.log")"
wait "$second" || fail "the second of two runs failed: $(cat "$work/second.log")"
unset FAKE_QT_INSTALLS
grep -q "waiting for the Windows Qt in $cache: another run holds $cache/qt.lock" "$work/second.log" ||
    fail "the second run did not say what it waited for: $(cat "$work/second.log")"
[ "$(grep -c installing "$work/installs")" -eq 1 ] || fail "Qt was built $(grep -c installing "$work/installs") times"
[ "$(tail -n 1 "$work/first.out")" = "$(tail -n 1 "$work/second.out")" ] ||
    fail "two runs gave two prefixes: $(tail -n 1 "$work/first.out"), $(tail -n 1 "$work/second.out")"
echo "ok: of two runs at once, the second waits and says so; Qt is built once, and put in place whole"

for mode in broken partial; do
    cache="$work/缓存 $mode"
    fake_source "$cache" "$mode"
    if bash "$qt_sh" "$cache" 2 >"$work/out" 2>"$work/log"; then
        fail "qt.sh succeeded on a $mode build: $(cat "$work/out")"
    fi
    [ -z "$(find "$cache" -maxdepth 1 -name 'qt-*')" ] || fail "a $mode build left a prefix: $(ls "$cache")"
    echo "ok: a $mode build fails and leaves no prefix"
done
