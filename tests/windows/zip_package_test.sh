#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the zip holds the program, the two Qt plugins it loads and the DLLs they import,
# stripped, its README, the licences of all of them, and nothing else: no test DLL, no import
# library, no build tree.
#   zip_package_test.sh ZIP QT_VERSION
set -euo pipefail
zip=$1
# The vista style: from Qt 6.7 in the modern windows style plugin.
style=qwindowsvistastyle
! dpkg --compare-versions "$2" ge 6.7 || style=qmodernwindowsstyle
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/helpers.sh"
[ -f "$zip" ] || fail "no $(basename "$zip"): the target packages makes it"

# What a user downloads stays within its limits (doc/windows.md, Download size): a Qt feature
# or a library that comes back in shows here.
setup=${zip%.zip}-setup.exe
for limit in "$zip 8000000" "$setup 6000000"; do
    file=${limit% *} most=${limit##* }
    size=$(stat -c %s "$file")
    [ "$size" -le "$most" ] || fail "$(basename "$file") is $size bytes, more than $most"
done
echo "ok: the zip is at most 8,000,000 bytes and the installer at most 6,000,000"

top=$(basename "$zip" .zip)
programs=$(printf "$top/%s\n" velkaro.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    platforms/qwindows.dll "styles/$style.dll" | sort)
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
actual=$(grep -i -E '\.(exe|dll)$' <<<"$files" || true)
[ "$actual" = "$programs" ] ||
    fail "the zip holds other programs than it should:$(diff <(echo "$programs") <(echo "$actual") | grep '^[<>]')"
echo "ok: the zip holds velkaro.exe, its two Qt plugins and the DLLs they load"

for licence in LICENSE.txt licenses/VelkaroCaption/OFL.txt licenses/Qt/LGPL-3.0-only.txt \
    licenses/Qt/GPL-3.0-only.txt licenses/Qt-translations/GPL-3.0-only.txt \
    licenses/Qt-translations/Qt-GPL-exception-1.0.txt licenses/Qt-translations/SOURCE.txt; do
    grep -qx "$top/$licence" <<<"$files" || fail "the zip lacks $licence"
done
others=$(grep -v -i -E '\.(exe|dll)$' <<<"$files" |
    grep -v -E "^$top/(LICENSE\.txt|README\.txt|licenses/.+\.txt|licenses/Qt/qt-[^/]+\.patch)$" || true)
[ -z "$others" ] || fail "the zip holds more than the program, its README and its licences: $others"
echo "ok: and README.txt, the licences and the changes made to Qt's source, and nothing else"

unpacked=$(mktemp -d)
at_exit "rm -rf '$unpacked'"
unzip -q "$zip" -d "$unpacked"
for file in $programs; do
    file -b "$unpacked/$file" | grep -q '^PE32+ executable.*x86-64' ||
        fail "$file is no 64-bit Windows program or DLL"
    if x86_64-w64-mingw32-objdump -h "$unpacked/$file" | grep -q '\.debug_'; then
        fail "$file is not stripped"
    fi
done
echo "ok: all of them are stripped 64-bit Windows files"

grep -q 'Keep this folder together' "$unpacked/$top/README.txt" ||
    fail "README.txt does not say that the folder must be kept together"
/usr/bin/python3 "$here/licence_test.py" "$unpacked/$top"
