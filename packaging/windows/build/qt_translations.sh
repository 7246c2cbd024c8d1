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
# shellcheck source=packaging/windows/build/debian_source.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian_source.sh"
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

# Through a private apt configuration in this run's own folder, and checked against the .dsc.
download_debian_source "$work/apt" "$package" "$version" "$work/download" ||
    { log "could not fetch $package $version"; exit 1; }
verify_debian_source "$work/download" "$package" || { log "$package $version does not match its .dsc"; exit 1; }
dsc=$(echo "$work/download/${package}_"*.dsc)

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
