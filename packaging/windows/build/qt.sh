#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, the same version as the host Qt
# whose moc, rcc and uic the cross build uses, and puts the licence texts of its source beside it.
# The result is cached outside the checkout, keyed by that version, this script (the configure
# line) and the toolchain file, and reused while none of them changes.
#   cmake/windows/qt.sh CACHE_DIR JOBS     prints the Qt prefix as its last line
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=$1
jobs=$2
toolchain=$here/../mingw-w64-x86_64.cmake
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream_version=${debian_version%%+*}

# Only what the program and its tests use: Core, Gui, Widgets, Test, the windows platform plugin
# and the vista style. Everything else stays out, which keeps the build within minutes.
configure_args=(-release -shared -xplatform win32-g++ -nomake examples -nomake tests
    -no-opengl -no-feature-vulkan -no-dbus -no-icu -no-feature-sql -no-feature-network
    -no-feature-printsupport -no-feature-xml -no-feature-concurrent -no-feature-tabletevent
    -no-feature-direct2d -no-feature-directwrite3
    -qt-zlib -qt-pcre -qt-harfbuzz -qt-libpng -qt-freetype -qt-doubleconversion -no-libjpeg -no-gif)

key=$(cat <(echo "$debian_version") "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream_version-mingw64-$key
log() { echo "qt.sh: $*" >&2; }

mkdir -p "$cache"
exec 9>"$cache/qt.lock"
flock 9 # another build of the same cache waits here instead of building it twice

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# A private apt configuration that adds deb-src entries for the suites the host already uses, so
# the host's own apt setup stays as it is.
fetch_source() {
    local dest=$1 apt=$cache/apt
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$dest"
    {
        { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v suite="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " "))
                    for (u in uris) print "deb-src " (key ? "[signed-by=" key "] " : "") uris[u] " " suite " " comps
                delete uris; types = suites = comps = key = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
            /^URIs:/ { for (i = 2; i <= NF; i++) uris[i] = $i }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
            /^Signed-By:/ { key = $2 }
            END { flush() }'
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
            awk -v suite="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i == suite) { $1 = "deb-src"; print; next } }'
    } | sort -u >"$apt/sources.list"
    [ -s "$apt/sources.list" ] || { log "no Debian $codename entry in the apt sources"; exit 1; }
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -qq update
    (cd "$dest" && apt-get "${opts[@]}" -qq source --download-only "qt6-base=$debian_version")
}

# Every file that the .dsc lists must match its SHA-256 there.
verify_source() {
    local dest=$1 dsc
    dsc=$(echo "$dest"/qt6-base_*.dsc)
    awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" |
        (cd "$dest" && sha256sum --quiet -c -)
}

src_dir=$cache/src/qt6-base-$debian_version
if [ ! -f "$src_dir/.verified" ]; then
    log "fetching qt6-base $debian_version source"
    rm -rf "$src_dir"
    fetch_source "$src_dir"
    verify_source "$src_dir"
    touch "$src_dir/.verified"
fi
verify_source "$src_dir"

build=$cache/build/qt-$upstream_version-mingw64-$key
rm -rf "$build" "$prefix"
mkdir -p "$build/src" "$build/out"
tar -xf "$src_dir"/qt6-base_*.orig.tar.* -C "$build/src" --strip-components=1

log "configuring (log: $build/build.log)"
start=$(date +%s)
(
    cd "$build/out"
    "$build/src/configure" -prefix "$prefix" "${configure_args[@]}" -qt-host-path /usr \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    cmake --build . --parallel "$jobs"
    cmake --install .
    cp -r "$build/src/LICENSES" "$prefix/licenses"
) >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log" >&2; log "failed; full log: $build/build.log"; exit 1; }
log "built in $(($(date +%s) - start)) s"
touch "$prefix/.complete"
rm -rf "$build"
echo "$prefix"
