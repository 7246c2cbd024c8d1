#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the zip with CPack and checks that it holds the program, the two Qt plugins it loads and
# the DLLs they import, stripped, the licences, and nothing else: no test DLL, no import library,
# no build tree.
#   zip_package_test.sh BUILD_DIR ZIP
set -euo pipefail
build=$1
zip=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null) || fail "cpack failed"
[ -f "$zip" ] || fail "cpack made no $(basename "$zip")"

top=$(basename "$zip" .zip)
programs=$(printf "$top/%s\n" velkaro.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll | sort)
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
actual=$(grep -i -E '\.(exe|dll)$' <<<"$files" || true)
[ "$actual" = "$programs" ] ||
    fail "the zip holds other programs than it should:$(diff <(echo "$programs") <(echo "$actual") | grep '^[<>]')"
echo "ok: the zip holds velkaro.exe, its two Qt plugins and the DLLs they load"

for licence in LICENSE.txt licenses/VelkaroCaption/OFL.txt licenses/Qt/LGPL-3.0-only.txt \
    licenses/Qt/GPL-3.0-only.txt; do
    grep -qx "$top/$licence" <<<"$files" || fail "the zip lacks $licence"
done
others=$(grep -v -i -E '\.(exe|dll)$' <<<"$files" | grep -v -E "^$top/(LICENSE\.txt|licenses/.+\.txt)$" || true)
[ -z "$others" ] || fail "the zip holds more than the program and its licences: $others"
echo "ok: and the licences, the program's, its font's and Qt's, and nothing else"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
for file in $programs; do
    file -b "$unpacked/$file" | grep -q '^PE32+ executable.*x86-64' ||
        fail "$file is no 64-bit Windows program or DLL"
    if x86_64-w64-mingw32-objdump -h "$unpacked/$file" | grep -q '\.debug_'; then
        fail "$file is not stripped"
    fi
done
echo "ok: all of them are stripped 64-bit Windows files"
