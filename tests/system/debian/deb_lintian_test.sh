#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian, pedantic and with the informational tags, on the whole build
# (source, packages, buildinfo): any tag fails. An override must say why on
# the comment line above it.
#   deb_lintian_test.sh OUT_DIR
set -euo pipefail
out=$1
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

changes=$(echo "$out"/first/velkaro_*_"$(dpkg --print-architecture)".changes)
[ -f "$changes" ] || fail "no .changes file in $out/first"
status=0
# From its folder: lintian reads the paths it is given as Latin-1, and misses the files beside a
# .changes whose path holds other letters.
# --fail-on none: the tags below decide, and a status other than 0 is lintian's own failure.
tags=$(cd "$(dirname "$changes")" && lintian -I --pedantic --fail-on none "$(basename "$changes")" \
    2>"$out/lintian.err") || status=$?
# The package follows the Policy of Debian 13 and overrides a tag of Debian 13's lintian. Debian
# 12's lintian knows Policy up to 4.6.2, says the Standards-Version is newer than it can check,
# and does not know that tag: facts of the older release, as for every package backported to it,
# not faults.
older=$(grep -E '^(W: velkaro source: newer-standards-version|E: velkaro: alien-tag appstream-metadata-validation-failed) ' \
    <<<"$tags" || true)
if [ -n "$older" ]; then
    echo "note: this lintian predates the package's tools:"$'\n'"$older"
    tags=$(grep -v -x -F "$older" <<<"$tags" || true)
fi
if [ -n "$tags" ] || [ "$status" -ne 0 ]; then
    cat "$out/lintian.err" >&2
    fail "lintian (status $status):"$'\n'"$tags"
fi

for overrides in "$out"/first/velkaro/debian/{*.lintian-overrides,source/lintian-overrides}; do
    [ -f "$overrides" ] || continue
    awk '/^[[:space:]]*$/ { next } /^#/ { said = 1; next } !said { print FILENAME ":" FNR ": " $0; bad = 1 }
        { said = 0 } END { exit bad }' "$overrides" || fail "an override above without its reason"
done
echo "ok: lintian -I --pedantic: no tags on $(basename "$changes")"
