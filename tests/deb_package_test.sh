#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb with CPack and checks its control fields and file list.
#   deb_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$out/velkaro_${version}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velkaro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins; do
    grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
description=$(field Description)
awk 'length > 79 { exit 1 }' <<<"$description" || fail "Description has lines over 79 columns"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/velkaro ./usr/share/applications/org.velkaro.Velkaro.desktop \
    ./usr/share/metainfo/org.velkaro.Velkaro.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/org.velkaro.Velkaro.png \
    ./usr/share/doc/velkaro/copyright; do
    grep -qx "$file" <<<"$files" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/velkaro" | grep -q 'stripped' && ! file "$out/root/usr/bin/velkaro" | grep -q 'not stripped' ||
    fail "the packaged program is not stripped"
echo "ok: $(basename "$deb"): $(field Depends)"
