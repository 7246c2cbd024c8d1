# SPDX-License-Identifier: MIT
# Sourced by the package tests: the version and file of a binary package built here.

# package_version VERSION: the version of the binary packages built from source VERSION on this
# release. On Debian 12 that of a backport (VERSION~bpo12+1), which sorts below the package built
# for Debian 13, VERSION itself, so that moving from 12 to 13 upgrades it.
package_version() {
    local release
    # shellcheck source=/dev/null
    release=$(. /etc/os-release && echo "${VERSION_ID:-}")
    if [ "$release" = 12 ]; then echo "$1~bpo12+1"; else echo "$1"; fi
}

# package_file DIR PACKAGE VERSION: the .deb of PACKAGE in DIR, built from source VERSION here.
package_file() {
    local file
    file=$1/${2}_$(package_version "$3")_$(dpkg --print-architecture).deb
    [ -f "$file" ] || fail "no $(basename "$file") in $1: $(cd "$1" && echo ./*.deb)"
    echo "$file"
}
