#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch DESTDIR and checks the tree against the
# freedesktop layout, and the desktop entry and metainfo with their validators.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
root=$(mktemp -d)
at_exit "rm -rf '$root'"

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
id=org.velkaro.Velkaro
for file in bin/velkaro \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/16x16/apps/$id.png" \
    "share/icons/hicolor/32x32/apps/$id.png" \
    "share/icons/hicolor/48x48/apps/$id.png" \
    "share/icons/hicolor/256x256/apps/$id.png" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man1/velkaro.1 \
    share/doc/velkaro/copyright \
    share/doc/velkaro/OFL.txt; do
    [ -f "$root/usr/$file" ] || fail "not installed: /usr/$file"
done
[ -x "$root/usr/bin/velkaro" ] || fail "/usr/bin/velkaro is not executable"
for size in 16 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "$size x $size" ||
        fail "the ${size}x$size icon has another size"
done

# Nothing but the program and its desktop files: no static libraries or test binaries.
unexpected=$(cd "$root/usr" && { find . -type f | grep -v -E '^\./(bin/velkaro|share/(applications|metainfo|icons|doc/velkaro)/|share/man/man1/velkaro\.1$)' || true; })
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=velkaro" "$desktop" || fail "Exec is not velkaro"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
# The program has no homepage: AppStream from 1.0 on warns of every desktop application without
# one, and lets that warning be lowered for such a component; earlier versions know no such tag.
lowered=()
appstream=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
dpkg --compare-versions "$appstream" ge 1.0 && lowered=(--override=url-homepage-missing=info)
appstreamcli validate --no-net --pedantic "${lowered[@]}" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate (AppStream $appstream)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo does not launch $id.desktop"
echo "ok: installed tree in the freedesktop layout, entry and metainfo valid"
