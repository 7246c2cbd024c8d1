#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the package's autopkgtest (debian/tests) with autopkgtest on the package that
# build_packages.sh made, as Debian's test machines do, but in a throw-away copy of this system:
# an overlay of the root folder whose changes live in memory, entered in mount, process and
# network namespaces of its own. autopkgtest's "null" testbed installs the package there with
# apt, from the packages already installed (no network), and the tests run; when the namespace
# ends the installed package is gone, and this system's own package database was never touched.
# There the package is then purged too, and must leave no file behind.
#   autopkgtest_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

arch=$(dpkg --print-architecture)
first=$out/first
for file in "velkaro_${version}_$arch.deb" "velkaro_$version.dsc"; do
    [ -f "$first/$file" ] || fail "no $file in $first"
done
# Mounting an overlay of / takes the real root.
[ "$(id -u)" -eq 0 ] || { echo "skipped: the throw-away root for autopkgtest needs root"; exit 77; }
for dir in /usr /etc /var; do
    [ "$(stat -c %m "$dir")" = / ] ||
        fail "$dir is a mount of its own, which an overlay of / would not cover"
done
# The mount point of the throw-away root's memory; the mounts on it end with the namespace.
scratch=$(mktemp -d -t velkaro-autopkgtest.XXXXXX)
at_exit "rmdir '$scratch'"
before=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' velkaro 2>/dev/null || true)

# shellcheck disable=SC2016 # expanded by the inner shell
unshare --mount --pid --net --fork --kill-child --propagation private bash -euo pipefail -c '
    scratch=$1 first=$2 deb=$3 dsc=$4
    mount -t tmpfs velkaro-autopkgtest "$scratch"
    mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
    mount -t overlay velkaro-autopkgtest -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" \
        "$scratch/root"
    root=$scratch/root
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    # The package and its source, at a plain path inside.
    mkdir "$root/tmp/packages"
    cp "$first/$deb" "$first/$dsc" "$first"/velkaro_*.tar.* "$root/tmp/packages/"
    exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        bash -euo pipefail -c "$(cat)" testbed "$deb" "$dsc"
' autopkgtest "$scratch" "$first" "velkaro_${version}_$arch.deb" "velkaro_$version.dsc" <<'TESTBED' || status=$?
    autopkgtest --output-dir /tmp/autopkgtest-out "/tmp/packages/$1" "/tmp/packages/$2" -- null
    # Then purged as a user would: nothing of the package may stay behind.
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' velkaro)" = "ii " ] || {
        echo "FAIL: velkaro is not installed after autopkgtest" >&2
        exit 1
    }
    files=$(dpkg-query -L velkaro)
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velkaro
    ! dpkg-query -W -f='${db:Status-Abbrev}' velkaro 2>/dev/null | grep -q . || {
        echo "FAIL: velkaro is still known to dpkg after its purge" >&2
        exit 1
    }
    left=$(while IFS= read -r file; do
        if [ -f "$file" ] || [ -L "$file" ]; then echo "$file"; fi
    done <<<"$files")
    [ -z "$left" ] || {
        echo "FAIL: files left after the purge: $left" >&2
        exit 1
    }
    echo "ok: apt-get purge velkaro removed its $(grep -c . <<<"$files") paths"
TESTBED

after=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' velkaro 2>/dev/null || true)
[ "$before" = "$after" ] || fail "the package's state on this system changed: '$before' before, '$after' after"
[ "${status:-0}" -eq 0 ] || fail "autopkgtest: status $status"
echo "ok: autopkgtest passed on velkaro $version in a throw-away root; this system's velkaro: ${before:-not installed}"
