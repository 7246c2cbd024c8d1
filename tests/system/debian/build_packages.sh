#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages with dpkg-buildpackage -us -uc, twice, side by
# side, from two fresh clones of the last commit at paths of different
# lengths. dpkg-buildpackage writes next to the source tree, so each clone
# has a folder of its own: OUT_DIR/first/ and OUT_DIR/second-clone/.
#   build_packages.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$1
out=$2
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

commit=$(git -C "$source" rev-parse HEAD)
if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
    echo "note: the packages are built from commit ${commit:0:12}; uncommitted changes are not in them"
fi
# Both builds stamp the last commit's time on the packages' files and on
# the files in Qt's resource table.
epoch=$(git -C "$source" log -1 --format=%ct)
rm -rf "$out"
mkdir -p "$out"
# dpkg-buildflags drops its -ffile-prefix-map where the build path holds a character it would
# have to quote (a space, a letter beyond ASCII), and the path then lands in the debug symbols:
# below such a folder the clones are built in a scratch folder of a plain name, and what the
# builds made is moved here.
builds=$out
if [[ $out =~ [^-+:.0-9a-zA-Z~/_] ]]; then
    builds=$(mktemp -d /tmp/velkaro-deb.XXXXXX)
    at_exit "rm -rf '$builds'"
fi

build() {
    local dir=$builds/$1
    mkdir -p "$dir"
    # Shared objects: the commit need not be on a branch.
    git clone -q --shared --no-checkout "$source" "$dir/velkaro"
    git -C "$dir/velkaro" checkout -q --detach "$commit"
    # A clean environment, as on a build daemon: nothing of the caller's reaches the
    # build, and the tools are the system's.
    if ! (cd "$dir/velkaro" && env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$dir" LC_ALL=C.UTF-8 \
        SOURCE_DATE_EPOCH="$epoch" DEB_BUILD_OPTIONS=parallel=3 \
        dpkg-buildpackage -us -uc) >"$dir/build.log" 2>&1; then
        tail -n 40 "$dir/build.log"
        fail "dpkg-buildpackage in $dir/velkaro (log: $dir/build.log)"
    fi
    if [ "$builds" != "$out" ]; then
        # The packages, their logs and the package's debian/ folder (lintian's overrides).
        mkdir -p "$out/$1/velkaro"
        find "$dir" -mindepth 1 -maxdepth 1 ! -name velkaro -exec mv -t "$out/$1" {} +
        mv "$dir/velkaro/debian" "$out/$1/velkaro/"
    fi
}

build first &
first=$!
build second-clone &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
[ "$status" -eq 0 ] || exit 1
echo "ok: built $(cd "$out/first" && echo *.deb) from ${commit:0:12} in $out/first and $out/second-clone"
