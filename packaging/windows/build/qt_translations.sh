#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches Debian's own qt6-translations source, the release of the host's qt6-translations-l10n
# (whose qtbase_zh_CN.qm the Linux program loads), checks it against the SHA-256 sums of its .dsc,
# unpacks it with Debian's changes, and caches it: the Windows build compiles the program's Qt
# translation from its .ts files with lrelease, and ships its licence.
#   packaging/windows/build/qt_translations.sh CACHE_DIR    prints the unpacked source as its last line
# The source is unpacked aside and moved into place whole, under a lock, so a run never sees another
# run's half-made copy; a copy without its mark of completion is made again.
set -euo pipefail
cache=$1
log() { echo "qt_translations.sh: $*" >&2; }

binary=qt6-translations-l10n
if ! fields=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$binary" 2>/dev/null); then
    log "$binary is not installed: its version names the source to fetch"
    exit 1
fi
read -r package version <<<"$fields"
key=$(cat <(echo "$package $version") "${BASH_SOURCE[0]}" | sha256sum | cut -c1-12)
source_dir=$cache/$package-$version-$key

mkdir -p "$cache"
exec 9>"$cache/$package.lock"
if ! flock -n 9; then
    log "waiting for another run to finish with $cache/$package.lock"
    flock 9
fi

usable() { [ -f "$1/.complete" ] && [ -f "$1/translations/qtbase_zh_CN.ts" ]; }
if usable "$source_dir"; then
    echo "$source_dir"
    exit 0
fi

work=$(mktemp -d "$cache/$package-$version.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
log "fetching $package $version source"

# A private apt configuration, in this run's own folder, with deb-src entries for the suites the host
# already uses, so the host's own apt setup stays as it is.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$work/download"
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
opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
apt-get "${opts[@]}" -qq update
(cd "$work/download" && apt-get "${opts[@]}" -qq source --download-only "$package=$version")

# Every file that the .dsc lists must match its SHA-256 there.
dsc=$(echo "$work/download/${package}_"*.dsc)
[ -f "$dsc" ] || { log "apt fetched no .dsc of $package $version"; exit 1; }
awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" |
    (cd "$work/download" && sha256sum --quiet -c -) || { log "$package $version does not match its .dsc"; exit 1; }

# Unpacked as Debian builds it: the upstream tarball with Debian's patches applied.
# Its signature check says only that the key is unknown: the .dsc came through the signed
# Sources index, and its files were checked above.
if ! dpkg-source -q -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1; then
    cat "$work/unpack.log" >&2
    log "could not unpack $dsc"
    exit 1
fi
for file in translations/qtbase_zh_CN.ts LICENSES/GPL-3.0-only.txt LICENSES/Qt-GPL-exception-1.0.txt \
    debian/copyright debian/changelog; do
    [ -f "$work/src/$file" ] || { log "$package $version has no $file"; exit 1; }
done
touch "$work/src/.complete"
rm -rf --one-file-system "$source_dir"
mv "$work/src" "$source_dir"
echo "$source_dir"
