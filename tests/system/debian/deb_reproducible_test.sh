#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The two builds of build_packages.sh, from clones at different paths, must
# be byte-identical: the packages, the debug symbols and the source.
#   deb_reproducible_test.sh OUT_DIR
set -euo pipefail
out=$1
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"
cd "$out"
made=$(cd first && ls ./*.deb ./*.dsc ./*.tar.*)
[ "$made" = "$(cd second-clone && ls ./*.deb ./*.dsc ./*.tar.*)" ] || fail "the builds made different files"
status=0
for file in $made; do
    file=${file#./}
    if cmp -s "first/$file" "second-clone/$file"; then
        echo "ok: $file identical ($(sha256sum <"first/$file" | cut -c1-16))"
    else
        echo "FAIL: $file differs between the builds" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "first/$file" "second-clone/$file" | head -n 150 || true
        fi
        status=1
    fi
done
exit "$status"
