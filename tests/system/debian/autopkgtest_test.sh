#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the package's autopkgtest (debian/tests) on the package that build_packages.sh made as
# Debian's test machines do: on a fresh testbed that holds only Debian's minimal system with apt
# (mmdebstrap's "apt" variant of this machine's release, made anew each time), entered with
# autopkgtest's unshare backend, into which apt installs the package and what its tests depend on
# from the archive. So a tool a test runs without naming its package fails here first.
#   autopkgtest_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"
# shellcheck source=tests/system/debian/package_version.sh
source "$(dirname "${BASH_SOURCE[0]}")/package_version.sh"

first=$out/first
deb=$(package_file "$first" velkaro "$version")
dsc=$first/velkaro_$version.dsc
[ -f "$dsc" ] || fail "no $(basename "$dsc") in $first"
require_commands mmdebstrap autopkgtest autopkgtest-virt-unshare newuidmap newgidmap
# The unshare backend maps the testbed's users to the caller's subordinate ids. Root has none of
# its own on most machines: it gets a range, for this test alone, in a mount namespace of its own
# (below). An ordinary user needs theirs in /etc/subuid and /etc/subgid.
if [ "$(id -u)" -ne 0 ] && ! { grep -q "^$(id -un):" /etc/subuid && grep -q "^$(id -un):" /etc/subgid; }; then
    echo "skipped: $(id -un) has no subordinate ids in /etc/subuid and /etc/subgid for the testbed"
    exit 77
fi

scratch=$(mktemp -d -t velkaro-autopkgtest.XXXXXX)
at_exit "rm -rf --one-file-system '$scratch'"
# shellcheck source=/dev/null
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
mmdebstrap --variant=apt --quiet "$suite" "$scratch/testbed.tar" >"$scratch/mmdebstrap.log" 2>&1 || {
    cat "$scratch/mmdebstrap.log" >&2
    fail "mmdebstrap could not make a Debian $suite testbed"
}

results=$out/autopkgtest
rm -rf "$results"
# -U: the testbed's package lists read anew and its packages upgraded, as Debian's CI does.
run_autopkgtest=(autopkgtest -U --output-dir "$results" "$deb" "$dsc" -- unshare -t "$scratch/testbed.tar")
status=0
if [ "$(id -u)" -eq 0 ]; then
    # A range far above every user's, in files bound over the system's for this namespace only.
    printf 'root:1879048192:65536\n' >"$scratch/subids"
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private sh -c '
        subids=$1
        shift
        mount --bind "$subids" /etc/subuid && mount --bind "$subids" /etc/subgid && exec "$@"
    ' autopkgtest "$scratch/subids" "${run_autopkgtest[@]}" >"$scratch/autopkgtest.log" 2>&1 || status=$?
else
    "${run_autopkgtest[@]}" >"$scratch/autopkgtest.log" 2>&1 || status=$?
fi
if [ "$status" -ne 0 ]; then
    tail -n 60 "$scratch/autopkgtest.log" >&2
    fail "autopkgtest on a fresh Debian $suite testbed: status $status (results: $results)"
fi
sed -n '/@@@@ summary/,$p' "$scratch/autopkgtest.log"
echo "ok: autopkgtest passed on $(basename "$deb") in a fresh Debian $suite testbed"
