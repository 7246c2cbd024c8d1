#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in a Debian root of another release, as on a machine of that release:
#
#   tools/debian_root.sh SUITE ROOT KEY CHECKOUT -- CMD...
#
# ROOT is made (anew when it is missing, was made for another KEY, or is older than a week) with
# mmdebstrap from this machine's own Debian mirror: the release's required packages and sudo,
# then what `./dev setup` installs, run by an ordinary user through sudo, as the README has a user
# do. KEY stands for what the root was made with (./dev passes a hash of its package list).
# CMD then runs inside ROOT, with CHECKOUT bind-mounted at its own path and its working folder,
# in a mount and PID namespace of its own entered through pivot_root: a chroot would leave the
# process in the host's root, where the kernel refuses the user namespaces that the isolated
# tests make. It runs as the caller of ./dev (VELKARO_ROOT_USER=UID:GID, which ./dev sets when it
# calls this through sudo), or as root; /tmp, /run and the home folder are new and empty each time.
# Runs of other checkouts share ROOT: each holds ROOT.lock shared while it is inside, and ROOT is
# made only under that lock held alone, in a folder of its own moved into place whole; a run that
# has to wait says so. Needs root, mmdebstrap and util-linux's unshare.
set -euo pipefail

max_age_days=7

die() {
    echo "debian_root: $*" >&2
    exit 1
}

# This machine's Debian mirror and security mirror, as apt has them configured (one-line or
# deb822 sources alike), for the main suite and for the security suite.
host_mirror() {
    local codename=$1 wanted=$2
    # shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null |
        awk -v release="$codename$wanted" '$2 == release { print $1; exit }'
}

mirror_lines() {
    local suite=$1 codename uri security
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    uri=$(host_mirror "$codename" "")
    security=$(host_mirror "$codename" -security)
    # Not on Debian, or no Debian entry: Debian's own redirector.
    uri=${uri:-http://deb.debian.org/debian/}
    echo "deb $uri $suite main"
    echo "deb $uri $suite-updates main"
    [ -z "$security" ] || echo "deb $security $suite-security main"
}

# Enters ROOT in a new mount and PID namespace and runs CMD there as root, with each DIR
# bind-mounted at its own path. Called through unshare as `--inside ROOT DIR... -- CMD...`.
inside() {
    local root=$1
    shift
    local dirs=()
    while [ "$1" != -- ]; do
        dirs+=("$1")
        shift
    done
    shift
    mount --make-rprivate /
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    local fresh
    for fresh in /tmp /run /root /home; do
        mount -t tmpfs -o mode=0755 tmpfs "$root$fresh"
    done
    chmod 1777 "$root/tmp"
    # After the fresh folders, so that a checkout under /tmp or a home folder stays in sight.
    local dir
    for dir in "${dirs[@]}"; do
        mkdir -p "$root$dir"
        mount --rbind "$dir" "$root$dir"
    done
    # The old root goes below this run's own /run: other runs enter the same root at the same
    # time, and a folder of the root itself could be theirs to remove.
    mkdir -p "$root/run/user" "$root/run/old-root"
    # The host's name and name servers: the same machine, on the same network; whole, for a run
    # inside the root may be reading them.
    local file copy
    for file in resolv.conf hosts; do
        copy=$(mktemp "$root/etc/.$file.XXXXXX") || continue
        if cp /etc/$file "$copy" 2>/dev/null && chmod 0644 "$copy"; then
            mv -f "$copy" "$root/etc/$file"
        else
            rm -f "$copy"
        fi
    done
    cd "$root"
    pivot_root . run/old-root
    umount -l /run/old-root
    rmdir /run/old-root
    exec "$@"
}

# Runs CMD in ROOT as root, with DIR bound at its own path and as the working folder.
enter() {
    local root=$1 dir=$2
    shift 2
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --pid --fork --kill-child "$0" --inside "$root" "$dir" -- \
        env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" CI="${CI:-}" \
        sh -c 'cd "$1" && shift && exec "$@"' sh "$dir" "$@"
}

# Runs CMD in ROOT as the ordinary user UID:GID (made in the root when it has none of that id),
# with a home folder of its own and sudo without a password, as a desktop user has.
enter_as() {
    local root=$1 ids=$2 dir=$3
    shift 3
    local uid=${ids%:*} gid=${ids#*:}
    # shellcheck disable=SC2016 # expanded by the inner shell
    enter "$root" "$dir" sh -c '
        uid=$1 gid=$2
        shift 2
        getent group "$gid" >/dev/null || groupadd -g "$gid" "velkaro-$gid"
        name=$(getent passwd "$uid" | cut -d: -f1)
        if [ -z "$name" ]; then
            name=velkaro-$uid
            useradd -M -N -u "$uid" -g "$gid" -s /bin/bash "$name"
        fi
        # Whole or not at all: another run may be starting sudo in this root (sudo skips names
        # with a dot; a process id is no name of its own in a PID namespace).
        rule=$(mktemp /etc/sudoers.d/.velkaro-user.XXXXXX)
        echo "$name ALL=(ALL) NOPASSWD: ALL" >"$rule"
        chmod 0440 "$rule"
        mv -f "$rule" /etc/sudoers.d/velkaro-user
        home=/home/$name
        install -d -o "$uid" -g "$gid" "$home"
        exec setpriv --reuid="$uid" --regid="$gid" --init-groups \
            env HOME="$home" USER="$name" LOGNAME="$name" "$@"
    ' sh "$uid" "$gid" "$@"
}

fresh() {
    local root=$1 key=$2
    [ -f "$root/.velkaro-root" ] || return 1
    [ "$(cat "$root/.velkaro-root")" = "$key" ] || return 1
    [ -n "$(find "$root/.velkaro-root" -mtime -"$max_age_days")" ]
}

# The mount points at or below DIR in this mount namespace, one a line, from the kernel's own
# table (its octal escapes of spaces and the like undone).
mounts_under() {
    local _ point
    while read -r _ _ _ _ point _; do
        printf -v point '%b' "$point"
        case $point in "$1" | "$1"/*) echo "$point" ;; esac
    done </proc/self/mountinfo
}

# Deletes the folder DIR, never through a mount: with something mounted in it (left by a run that
# was killed, or another's), it is left as it is, and said so.
remove_tree() {
    local dir mounted
    [ -e "$1" ] || return 0
    dir=$(realpath "$1")
    mounted=$(mounts_under "$dir")
    if [ -n "$mounted" ]; then
        echo "debian_root: not deleting $dir: mounted in it: ${mounted//$'\n'/, } (unmount them first)" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# take_lock -s|-x WHAT: takes ROOT.lock shared (to be inside ROOT) or alone (to make it), first
# saying what it waits for when another run holds it.
take_lock() {
    flock -n "$1" "$lock_fd" && return
    echo "debian_root: waiting for the Debian $suite root $root: another run holds $root.lock ($2)" >&2
    flock "$1" "$lock_fd"
}

# Called with ROOT.lock held alone: no other run is inside ROOT or making it.
make_root() {
    local suite=$1 root=$2 key=$3 checkout=$4 made old=
    command -v mmdebstrap >/dev/null || die "mmdebstrap is not installed"
    local mirrors=()
    mapfile -t mirrors < <(mirror_lines "$suite")
    echo "debian_root: making a Debian $suite root in $root from ${mirrors[0]#deb }"
    # What runs that were stopped left half made.
    local left
    for left in "$root".new-* "$root".old-*; do
        [ ! -e "$left" ] || remove_tree "$left" || true
    done
    made=$(mktemp -d "$root.new-XXXXXX")
    # shellcheck disable=SC2064 # the folder's name now
    trap "remove_tree '$made'" EXIT
    chmod 0755 "$made"
    # In a mount namespace of its own: the proc, sys and dev that mmdebstrap mounts in the root
    # go with it, even when it is killed, and are never seen by another run.
    unshare --mount --propagation private \
        mmdebstrap --mode=root --variant=required --include=sudo --aptopt='Acquire::Retries "3"' --quiet \
        "$suite" "$made" "${mirrors[@]}"
    # What the README has a Debian user run, as an ordinary user whose sudo asks no password.
    enter_as "$made" 1000:1000 "$checkout" ./dev setup
    echo "$key" >"$made/.velkaro-root"
    if [ -e "$root" ]; then
        old=$(mktemp -u "$root.old-XXXXXX")
        mv -T "$root" "$old"
    fi
    mv -T "$made" "$root"
    trap - EXIT
    [ -z "$old" ] || remove_tree "$old" || true
}

if [ "${1:-}" = --inside ]; then
    shift
    inside "$@"
fi

if [ $# -lt 6 ] || [ "$5" != -- ]; then
    die "usage: debian_root.sh SUITE ROOT KEY CHECKOUT -- CMD..."
fi
suite=$1 root=$2 key=$3 checkout=$(realpath "$4")
shift 5
[ "$(id -u)" -eq 0 ] || die "needs root (./dev runs it through sudo)"
mkdir -p "$(dirname "$root")"
exec {lock_fd}>>"$root.lock"
take_lock -s "making it"
# Made anew only when no other run is inside; after making it, the lock is shared again (not at
# once: another run may take it between), and the root is checked again.
until fresh "$root" "$key"; do
    flock -u "$lock_fd"
    take_lock -x "making it, or inside it while this run needs it made"
    # Not as `fresh || make_root`: set -e does not act inside a command whose status is tested.
    if ! fresh "$root" "$key"; then make_root "$suite" "$root" "$key" "$checkout"; fi
    take_lock -s "making it"
done
if [ -n "${VELKARO_ROOT_USER:-}" ]; then
    enter_as "$root" "$VELKARO_ROOT_USER" "$checkout" "$@"
else
    enter "$root" "$checkout" "$@"
fi
