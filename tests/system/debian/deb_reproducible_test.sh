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
# shellcheck disable=SC2086 # one name a word
identical_builds first second-clone ${made//.\//}
