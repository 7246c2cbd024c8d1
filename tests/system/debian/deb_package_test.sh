#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the package that build_packages.sh made: control fields, file list,
# the copyright file's format, and the program's stripping and hardening.
#   deb_package_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"
# shellcheck source=tests/system/debian/package_version.sh
source "$(dirname "${BASH_SOURCE[0]}")/package_version.sh"
root=$(mktemp -d)
at_exit "rm -rf '$root'"

arch=$(dpkg --print-architecture)
deb=$(package_file "$out/first" velkaro "$version")

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velkaro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$(package_version "$version")" ] || fail "Version: $(field Version)"
# A backport's binary version is not its source's, which the Source field then gives.
if [ "$(field Version)" != "$version" ]; then
    [ "$(field Source)" = "velkaro ($version)" ] || fail "Source: $(field Source)"
fi
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# A library whose interface took the 64-bit time_t (Qt's core on Debian 13) has "t64" added to its
# package's name.
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins; do
    grep -qE "(^|[ ,|])$dependency(t64)?( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
# The program carries its caption font.
grep -q 'fonts-' <<<"$depends, $(field Recommends)" &&
    fail "the package asks for a font: Depends: $depends; Recommends: $(field Recommends)"
description=$(field Description)
awk 'length > 79 { exit 1 }' <<<"$description" || fail "Description has lines over 79 columns"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/velkaro ./usr/share/applications/org.velkaro.Velkaro.desktop \
    ./usr/share/metainfo/org.velkaro.Velkaro.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/org.velkaro.Velkaro.png \
    ./usr/share/man/man1/velkaro.1.gz \
    ./usr/share/doc/velkaro/changelog.gz ./usr/share/doc/velkaro/copyright; do
    grep -qx "$file" <<<"$files" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/velkaro
[ "$(head -n 1 "$root/usr/share/doc/velkaro/copyright")" = \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
    fail "the copyright file is not in the machine-readable format"
manual=$(zcat "$root/usr/share/man/man1/velkaro.1.gz")
[[ $manual == *'.TH VELKARO 1 '*"\"Velkaro $version\""* ]] || fail "the manual page is not of version $version"
changelog=$(zcat "$root/usr/share/doc/velkaro/changelog.gz")
[[ $changelog == "velkaro ($version) "* ]] || fail "the changelog's last entry is not $version"

# Captured before matching: with pipefail, a grep -q that stops reading
# early would fail the pipeline.
kind=$(file "$program")
[[ $kind == *", stripped"* ]] || fail "the packaged program is not stripped: $kind"
sections=$(readelf -S -W "$program")
grep -q ' \.comment ' <<<"$sections" && fail "the program keeps its .comment section"
build_id=$(readelf -n "$program" | awk '/Build ID:/ {print $3}')
debug_files=$(dpkg-deb -c "$(package_file "$out/first" velkaro-dbgsym "$version")")
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<<"$debug_files" ||
    fail "velkaro-dbgsym has no debug file for build id $build_id"

# The hardening flags this release's dpkg-buildflags gives for hardening=+all, and those
# debian/rules adds where dpkg is older than 1.22 (Debian 12): stack clash protection, and branch
# protection (-fcf-protection on amd64, -mbranch-protection on arm64). Checked where the build
# recorded them, in the debug symbols' producer strings; and, since CMake does not read CPPFLAGS,
# _FORTIFY_SOURCE in every compiler call.
# Asked in the clean environment the build had.
buildflags() { env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags "$@"; }
promised=$(buildflags --get CXXFLAGS)
fortify=$(buildflags --get CPPFLAGS | grep -o -e '-D_FORTIFY_SOURCE=[0-9]*' || true)
[ -n "$fortify" ] || fail "dpkg-buildflags gives no _FORTIFY_SOURCE: $(buildflags --get CPPFLAGS)"
want=()
for flag in $promised -fstack-protector-strong -fstack-clash-protection; do
    [[ $flag == -fstack-protector* || $flag == -fstack-clash-protection || $flag == -fcf-protection* ||
        $flag == -mbranch-protection=* ]] || continue
    # GCC records the level it applied: -fcf-protection as -fcf-protection=full.
    [ "$flag" = -fcf-protection ] && flag=-fcf-protection=full
    [[ " ${want[*]} " == *" $flag "* ]] || want+=("$flag")
done
case $arch in
amd64) [[ " ${want[*]} " == *" -fcf-protection=full "* ]] || want+=(-fcf-protection=full) ;;
arm64) [[ " ${want[*]} " == *" -mbranch-protection="* ]] || want+=(-mbranch-protection=standard) ;;
esac

# Two of hardening-check's items cannot say yes, on Debian 12 nor 13, whatever the flags:
# - Control flow integrity (x86's IBT and SHSTK marks): the linker marks a program only when
#   every object in it is marked, and Debian's glibc start files (Scrt1.o, crti.o, crtn.o) are
#   not; their _start, _init and _fini, which the loader reaches by indirect jumps and calls,
#   have no endbr64, so forcing the mark with -z ibt would be untrue.
# - Stack clash protection: it recognizes only the probe loop GCC emits for a stack allocation
#   of variable size (alloca), and the program has none; its fixed frames are all smaller than
#   the 4 KiB probe interval. It says "unknown", which passes.
# Its branch protection item reads arm64's BTI and PAC marks: asked for where the flags give them.
skip=(--nocfprotection)
[[ " ${want[*]} " == *" -mbranch-protection="* ]] || skip+=(--nobranchprotection)
# Debian 12's hardening-check has no branch protection item, nor its option.
usage=$(hardening-check --help 2>&1 || true)
[[ $usage == *--nobranchprotection* ]] || skip=(--nocfprotection)
hardening-check "$program" || true
hardening-check "${skip[@]}" --quiet "$program" || fail "hardening-check ${skip[*]}"
compiles=$(grep -E '/usr/bin/c\+\+ .* -c ' "$out/first/build.log" | grep -v -e ' -E ' || true)
[ -n "$compiles" ] || fail "no compiler calls in the build log"
unfortified=$(grep -v -e "$fortify" <<<"$compiles" || true)
[ -z "$unfortified" ] || fail "compiled without $fortify: $unfortified"
dpkg-deb -x "$(package_file "$out/first" velkaro-dbgsym "$version")" "$root/dbgsym"
producers=$(readelf --debug-dump=info "$root"/dbgsym/usr/lib/debug/.build-id/*/*.debug 2>/dev/null |
    sed -n 's/.*DW_AT_producer.*: \(GNU .*\)/\1 /p' | sort -u)
[ -n "$producers" ] || fail "no producer strings in the debug symbols"
while read -r producer; do
    for flag in "${want[@]}"; do
        [[ $producer == *" $flag "* ]] || fail "a unit was compiled without $flag: $producer"
    done
done <<<"$producers"
echo "ok: every unit compiled with ${want[*]} $fortify"
echo "ok: $(basename "$deb"): Depends: $depends"
