#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, the same version as the host Qt
# whose moc, rcc and uic the cross build uses, and puts the licence texts of its source beside it.
# The result is cached outside the checkout, keyed by that version, this script (the configure
# line), the toolchain file and the patches for that version, and reused while none of them changes.
#   cmake/windows/qt.sh CACHE_DIR JOBS     prints the Qt prefix as its last line
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=packaging/windows/build/debian_source.sh
source "$here/debian_source.sh"
mkdir -p "$1"
cache=$(cd "$1" && pwd) # the prefix is written into Qt's files: a whole path
jobs=$2
toolchain=$here/../mingw-w64-x86_64.cmake
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream_version=${debian_version%%+*}

# Only what the program and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platform plugins and the vista style, and of these only the features the program draws on. The
# rest stays out of the DLLs, which keeps the download small and the build within minutes. Qt's
# own configure script is not used: it splits its arguments at spaces, so a toolchain file in a
# folder such as "设计 工具" did not reach CMake whole; CMake takes each argument as it is.
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Built for size (-Os), each function and datum in a section of its own, and the sections
    # nothing reaches dropped at link time: a third off the DLLs, the program the same. (MinGW's
    # linker keeps the unwind data of every function, and so every function: what it drops is
    # unreferenced data.) PCRE2 without its just-in-time compiler: QRegularExpression matches
    # with PCRE2's interpreter, as it does where the JIT is unavailable; the program has none.
    -DFEATURE_optimize_size=ON
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -DPCRE2_DISABLE_JIT"
    "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
    "-DCMAKE_SHARED_LINKER_FLAGS=-Wl,--gc-sections" "-DCMAKE_MODULE_LINKER_FLAGS=-Wl,--gc-sections"
    "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--gc-sections")
# Features the program never uses. Some stay all the same: the vista style casts to QGroupBox,
# QMessageBox, QTreeView, QListView, QTableView, QToolButton, QTabBar, QScrollBar, QSlider and
# QHeaderView, draws spin boxes and tab widgets and includes qinputdialog.h without asking whether
# they were built; Widgets' own compatibility code includes qtoolbar.h and qmenubar.h (a toolbar
# needs a main window); the tests read the program's icon file with the ico image plugin, which
# is not shipped.
unused_features=(
    # Widgets: views, dialogs, main-window parts and controls that no window of the program has,
    # and style sheets, which it does not use
    treewidget listwidget tablewidget columnview datawidgetmapper undoview commandlinkbutton
    datetimeedit calendarwidget fontcombobox lcdnumber dial keysequenceedit splashscreen
    splitter toolbox textbrowser syntaxhighlighter dockwidget
    statusbar statustip mdiarea sizegrip graphicsview graphicseffect scroller
    completer fscompleter formlayout colordialog filedialog fontdialog progressdialog
    errormessage wizard style_stylesheet
    # Gui: documents, formats and services the program neither reads, writes nor offers
    textmarkdownreader textmarkdownwriter textodfwriter pdf movie picture systemtrayicon
    desktopservices sessionmanager filesystemmodel whatsthis undocommand undostack undogroup
    imageformat_ppm imageformat_xbm
    # Core: data it has none of
    mimetype timezone gestures sharedmemory systemsemaphore filesystemwatcher
    sortfilterproxymodel identityproxymodel transposeproxymodel concatenatetablesproxymodel
    hijricalendar islamiccivilcalendar jalalicalendar xmlstream)
# From Qt 6.7 the vista style comes in the modern windows style plugin, beside the windows 11
# style, which gives menus and combo box lists a drop shadow, a graphics effect (which needs
# graphics view): both stay. It includes qcommandlinkbutton.h and reads the application's style
# sheet without asking whether they were built (seen in 6.8.2): they stay too, unless the
# release's qt-VERSION-windows11-style-without-style-sheets.patch gives those lines the
# features' conditions.
style_plugin=qwindowsvistastyle
if dpkg --compare-versions "$upstream_version" ge 6.7; then
    style_plugin=qmodernwindowsstyle
    kept=(graphicsview graphicseffect)
    [ -f "$here/qt-$upstream_version-windows11-style-without-style-sheets.patch" ] ||
        kept+=(commandlinkbutton style_stylesheet)
    unused_features=(" ${unused_features[*]} ")
    for feature in "${kept[@]}"; do
        unused_features=("${unused_features[@]/ $feature / }")
    done
    read -r -a unused_features <<<"${unused_features[*]}"
fi
for feature in "${unused_features[@]}"; do cmake_args+=("-DFEATURE_$feature=OFF"); done

# What the program and its tests link and load: a prefix without one of them is no Qt to use.
required_files=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
    "plugins/styles/$style_plugin.dll" lib/cmake/Qt6/Qt6Config.cmake
    lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake lib/cmake/Qt6Test/Qt6TestConfig.cmake licenses)
usable() {
    local file
    [ -f "$1/.complete" ] || return 1
    for file in "${required_files[@]}"; do [ -e "$1/$file" ] || return 1; done
}

# Mends for faults of one Qt release's source, named by the version they were seen in and applied
# to that version alone.
shopt -s nullglob
patches=("$here/qt-$upstream_version-"*.patch)
shopt -u nullglob

key=$(cat <(echo "$debian_version") "${BASH_SOURCE[0]}" "$toolchain" "${patches[@]}" | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream_version-mingw64-$key
log() { echo "qt.sh: $*" >&2; }

# A prefix is moved into place only whole, so one that is usable is used without waiting.
if usable "$prefix"; then
    echo "$prefix"
    exit 0
fi
# Runs of other checkouts share the cache: the first builds, the others wait for it and say so.
mkdir -p "$cache"
exec 9>>"$cache/qt.lock"
if ! flock -n 9; then
    log "waiting for the Windows Qt in $cache: another run holds $cache/qt.lock (building it or its source)"
    flock 9
fi
if usable "$prefix"; then
    echo "$prefix"
    exit 0
fi
[ ! -e "$prefix" ] || log "$prefix is incomplete; building it again"

# Fetched and verified aside, then moved into place whole.
src_dir=$cache/src/qt6-base-$debian_version
if [ ! -f "$src_dir/.verified" ]; then
    log "fetching qt6-base $debian_version source"
    mkdir -p "$cache/src"
    fetched=$(mktemp -d "$src_dir.new-XXXXXX")
    # shellcheck disable=SC2064 # the folder's name now
    trap "rm -rf --one-file-system '$fetched'" EXIT
    download_debian_source "$cache/apt" qt6-base "$debian_version" "$fetched"
    verify_debian_source "$fetched" qt6-base
    touch "$fetched/.verified"
    rm -rf --one-file-system "$src_dir"
    mv -T "$fetched" "$src_dir"
    trap - EXIT
fi
verify_debian_source "$src_dir" qt6-base

# Installed into a folder aside (DESTDIR: every path Qt writes into its files is the prefix's own),
# and moved to the prefix only once it holds what the program needs.
build=$cache/build/qt-$upstream_version-mingw64-$key
staged=$build/staged$prefix
rm -rf --one-file-system "$build" "$prefix"
mkdir -p "$build/src" "$build/out"
tar -xf "$src_dir"/qt6-base_*.orig.tar.* -C "$build/src" --strip-components=1
for patch_file in "${patches[@]}"; do
    log "applying $(basename "$patch_file")"
    patch -s -p1 -d "$build/src" <"$patch_file"
done

# Each step must succeed: set -e does not act inside a command whose status is tested.
build_qt() {
    cmake -S "$build/src" -B "$build/out" "${cmake_args[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" &&
        cmake --build "$build/out" --parallel "$jobs" &&
        DESTDIR=$build/staged cmake --install "$build/out" &&
        cp -r "$build/src/LICENSES" "$staged/licenses" &&
        if [ ${#patches[@]} -gt 0 ]; then mkdir "$staged/patches" && cp "${patches[@]}" "$staged/patches/"; fi
}

log "configuring and building (log: $build/build.log)"
start=$(date +%s)
if ! build_qt >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log" >&2
    log "failed; full log: $build/build.log"
    exit 1
fi
touch "$staged/.complete"
if ! usable "$staged"; then
    for file in "${required_files[@]}"; do [ -e "$staged/$file" ] || log "the build made no $file"; done
    log "failed; full log: $build/build.log"
    exit 1
fi
mv -T "$staged" "$prefix"
log "built in $(($(date +%s) - start)) s"
rm -rf --one-file-system "$build"
echo "$prefix"
