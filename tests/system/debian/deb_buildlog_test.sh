#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# blhc, Debian's build log checker, on the package builds' logs: every compilation and link gets
# the release's hardening flags, as the log shows them (the build is parallel; each command is
# printed whole, as Ninja does). Any line it prints fails.
#   deb_buildlog_test.sh OUT_DIR
set -euo pipefail
out=$1
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

require_commands blhc
for log in "$out"/first/build.log "$out"/second-clone/build.log; do
    [ -f "$log" ] || fail "no build log $log"
    grep -q -- '-D_FORTIFY_SOURCE=' "$log" || fail "$log shows no compiler command"
    found=$(blhc "$log") || fail "blhc on $log:"$'\n'"$found"
done
echo "ok: blhc finds every compiler flag in both build logs"
