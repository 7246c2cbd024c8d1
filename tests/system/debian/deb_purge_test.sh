#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package that build_packages.sh made with apt, and purges it as a user would:
# nothing of it may stay behind. In a throw-away copy of this system: an overlay of the root folder
# whose changes live in memory, entered in mount, process and network namespaces of its own; apt
# installs from the packages already installed (no network), and when the namespace ends the
# installed package is gone: this system's own package database is never touched.
#   deb_purge_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"
# shellcheck source=tests/system/debian/package_version.sh
source "$(dirname "${BASH_SOURCE[0]}")/package_version.sh"

first=$out/first
deb=$(package_file "$first" velkaro "$version")
# Mounting an overlay of / takes the real root.
[ "$(id -u)" -eq 0 ] || { echo "skipped: the throw-away root for apt needs root"; exit 77; }
for dir in /usr /etc /var; do
    [ "$(stat -c %m "$dir")" = / ] ||
        fail "$dir is a mount of its own, which an overlay of / would not cover"
done
# The mount point of the throw-away root's memory; the mounts on it end with the namespace.
scratch=$(mktemp -d -t velkaro-purge.XXXXXX)
at_exit "rmdir '$scratch'"
before=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' velkaro 2>/dev/null || true)

# shellcheck disable=SC2016 # expanded by the inner shell
unshare --mount --pid --net --fork --kill-child --propagation private bash -euo pipefail -c '
    scratch=$1 deb=$2
    mount -t tmpfs velkaro-purge "$scratch"
    mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
    mount -t overlay velkaro-purge -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" \
        "$scratch/root"
    root=$scratch/root
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    # The package at a plain path inside.
    mkdir "$root/tmp/packages"
    cp "$deb" "$root/tmp/packages/"
    exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        bash -euo pipefail -c "$(cat)" testbed "$(basename "$deb")"
' purge "$scratch" "$deb" <<'TESTBED' || status=$?
    cd / # chroot left the working folder outside, where apt would look for the package
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/packages/$1" >/dev/null
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' velkaro)" = "ii " ] || {
        echo "FAIL: apt did not install velkaro" >&2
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
[ "${status:-0}" -eq 0 ] || fail "install and purge: status $status"
echo "ok: $(basename "$deb") installed and purged in a throw-away root; this system's velkaro: ${before:-not installed}"
