#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the two Windows packages from the install tree of a Windows build: the portable zip and
# the installer (NSIS), both byte-for-byte the same for the same commit wherever it is built.
# Every time in them, the files' and the PE headers' that strip writes, is SOURCE_DATE_EPOCH,
# the last commit's time unless it is set already.
#   make_packages.sh BUILD_DIR VERSION COMPANY COPYRIGHT DESCRIPTION [SETUP_EXE]
# writes BUILD_DIR/velkaro-VERSION-win64.zip and BUILD_DIR/velkaro-VERSION-win64-setup.exe.
# With SETUP_EXE, it writes only an installer there, of the install tree made before, labelled
# VERSION: the tests make a later version of it so.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$1 version=$2 company=$3 copyright=$4 description=$5 setup=${6:-}
stage=$build/package

make_installer() { # TREE OUTFILE
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$1" -DFILES="$stage/files.nsh" \
        -DOUTFILE="$2" -DICON="$source_dir/assets/velkaro.ico" \
        -DCOMPANY="$company" -DCOPYRIGHT="$copyright" -DDESCRIPTION="$description" \
        -DUNINSTALLER_RECORD="$here/uninstaller_record.py" \
        "$source_dir/packaging/windows/installer.nsi" >"$stage/makensis.log" ||
        { cat "$stage/makensis.log" >&2; exit 1; }
}
if [ -n "$setup" ]; then
    make_installer "$(dirname "$(echo "$stage"/velkaro-*-win64/velkaro.exe)")" "$setup"
    exit 0
fi
name=velkaro-$version-win64

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || {
        echo "make_packages.sh: not a git checkout: set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH

tree=$stage/$name
rm -rf "$stage"
mkdir -p "$stage"
cmake --install "$build" --prefix "$tree" --strip >/dev/null
# The same modes and times whatever the umask and the clock.
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
find "$tree" -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
mapfile -t files < <(cd "$tree" && find . -type f -printf '%P\n' | LC_ALL=C sort)

# The zip: its files in a fixed order, no extra fields (owner, Unix times); a zip's times are
# local, so UTC.
rm -f "$build/$name.zip"
(cd "$stage" && printf "$name/%s\n" "${files[@]}" | TZ=UTC zip -q -X -D -9 -@ "$build/$name.zip")
# Every member deflated again with zopfli, the strongest deflate that any unzip reads: 4 % smaller
# than zip -9. The same bytes each time; names, order and headers as zip wrote them.
command -v advzip >/dev/null || { echo "make_packages.sh: no advzip: install advancecomp (./dev windows does)" >&2; exit 1; }
advzip -q -z -4 "$build/$name.zip"

# The installer installs and removes exactly these files.
{
    echo '!macro InstallFiles'
    folder=.
    for file in "${files[@]}"; do
        dir=$(dirname "$file")
        if [ "$dir" != "$folder" ]; then
            folder=$dir
            if [ "$dir" = . ]; then echo "    SetOutPath \"\$INSTDIR\""; else echo "    SetOutPath \"\$INSTDIR\\${dir//\//\\}\""; fi
        fi
        echo "    File \"$tree/$file\""
    done
    echo '!macroend'
    # MACRO, inserted once for each file with its path under the install folder.
    echo '!macro ForEachFile MACRO'
    for file in "${files[@]}"; do echo "    !insertmacro \${MACRO} \"${file//\//\\}\""; done
    echo '!macroend'
    echo '!macro RemoveFiles'
    for file in "${files[@]}"; do echo "    Delete \"\$INSTDIR\\${file//\//\\}\""; done
    # Every folder, each before the one it is in.
    for file in "${files[@]}"; do
        dir=$(dirname "$file")
        while [ "$dir" != . ]; do echo "$dir"; dir=$(dirname "$dir"); done
    done | LC_ALL=C sort -ru | while read -r dir; do echo "    RMDir \"\$INSTDIR\\${dir//\//\\}\""; done
    echo '!macroend'
} >"$stage/files.nsh"
make_installer "$tree" "$build/$name-setup.exe"
touch -d "@$SOURCE_DATE_EPOCH" "$build/$name.zip" "$build/$name-setup.exe"
echo "make_packages.sh: made $name.zip and $name-setup.exe"
