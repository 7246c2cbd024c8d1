#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/debian_root.sh as three checkouts' ./dev test use it at once on one cache, with a stand-in
# for mmdebstrap that makes a small root of this machine's own programs in a few seconds and
# leaves a mount in it, as a killed mmdebstrap does:
#  - a run that comes while another makes the root waits, says so, and enters the root made;
#  - a run that needs the root made anew (another key) waits, and says so, until the run inside
#    it has left, which saw its root whole until the end;
#  - nothing that mmdebstrap mounts is seen outside it, and a folder that a stopped run left with
#    a folder mounted in it is not deleted through that mount.
#   debian_root_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
[ "$(id -u)" -eq 0 ] || { echo "skipped: making and entering a root needs root"; exit 77; }
# In a mount namespace of its own: the mount this test makes stays in it.
if [ -z "${VELKARO_ROOT_TEST_NS:-}" ]; then
    VELKARO_ROOT_TEST_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-root-test.XXXXXX")
at_exit "rm -rf --one-file-system '$work'"
cache="$work/缓存 共用"
root=$cache/debian13-root
checkout="$work/检出 一"
mkdir -p "$work/bin" "$cache" "$checkout"

# The stand-in: SUITE TARGET after the options; a root with the programs that entering it runs,
# a tmpfs on its proc, and a line in makes.log; it is making the root until the test lets it end
# (the file go-make), so that a run started meanwhile comes while it makes, however slow the machine.
cat >"$work/bin/mmdebstrap" <<'STANDIN'
#!/usr/bin/env bash
set -euo pipefail
while [[ $1 == --* ]]; do shift; done
target=$2
echo "making $target" >>"$(dirname "$0")/../makes.log"
for dir in usr/bin usr/sbin usr/lib usr/lib64 etc/sudoers.d proc sys dev tmp run root home; do mkdir -p "$target/$dir"; done
for link in bin sbin lib lib64; do ln -s "usr/$link" "$target/$link"; done
for program in env sh bash cat sleep id cut mktemp chmod mv install rmdir umount getent groupadd useradd \
    setpriv; do
    path=$(command -v "$program")
    for file in "$path" $(ldd "$path" | awk '$(NF - 1) ~ /^\// { print $(NF - 1) }'); do
        mkdir -p "$(dirname "$target/usr/${file#/usr/}")"
        cp -L "$file" "$target/usr/${file#/usr/}"
    done
done
cp /etc/login.defs /etc/nsswitch.conf "$target/etc/"
echo 'root:x:0:0:root:/root:/bin/sh' >"$target/etc/passwd"
echo 'root:*:19000:0:99999:7:::' >"$target/etc/shadow"
echo 'root:x:0:' >"$target/etc/group"
echo 'root:*::' >"$target/etc/gshadow"
mount -t tmpfs stand-in "$target/proc"
while [ ! -e "$(dirname "$0")/../go-make" ]; do sleep 0.1; done
STANDIN
chmod +x "$work/bin/mmdebstrap"
# The checkout's ./dev setup, run as an ordinary user in the root being made.
printf '#!/bin/sh\nid -u >>setup.log\n' >"$checkout/dev"
chmod +x "$checkout/dev"
install -m 0666 /dev/null "$checkout/setup.log"
export PATH="$work/bin:$PATH"

# run NAME KEY COMMAND: debian_root.sh in the background, its pid in ${pids[NAME]}.
declare -A pids
run() {
    bash "$source_dir/tools/debian_root.sh" trixie "$root" "$2" "$checkout" -- sh -c "$3" \
        >"$work/$1.log" 2>&1 &
    pids[$1]=$!
    at_exit "kill ${pids[$1]} 2>/dev/null"
}
finished() { wait "${pids[$1]}" || fail "the $1 run failed: $(cat "$work/$1.log")"; }
# says_now NAME TEXT: whether the NAME run's log says TEXT yet; says: it does, or the test fails;
# comes_to_say: it does within the helpers' patience, while the run goes on.
says_now() { grep -qF "$2" "$work/$1.log"; }
says() { says_now "$1" "$2" || fail "the $1 run did not say '$2': $(cat "$work/$1.log")"; }
comes_to_say() {
    wait_until "$patience" says_now "$1" "$2" || fail "the $1 run did not say '$2': $(cat "$work/$1.log")"
}

# The first run stays inside the root until the test lets it leave (the file leave).
run first one 'cat /.velkaro-root >first.key; while [ ! -e leave ]; do sleep 0.1; done
    cat /.velkaro-root >first-after.key'
wait_until "$patience" test -s "$work/makes.log" ||
    fail "the first run made no root: $(cat "$work/first.log")"
run second one 'cat /.velkaro-root >second.key'
making="waiting for the Debian trixie root $root: another run holds $root.lock (making it)"
comes_to_say second "$making"
touch "$work/go-make"
finished second
[ "$(cat "$checkout/second.key")" = one ] || fail "the second run entered no root of its key"
echo "ok: a run that comes while another makes the root waits, says so, and enters it when made"

wait_until "$patience" test -s "$checkout/first.key" || fail "the first run is not inside: $(cat "$work/first.log")"
# What a stopped run left: a root half made, with a folder of the host mounted in it.
mkdir -p "$root.new-LEFTxx/home/user" "$work/host folder"
echo kept >"$work/host folder/file"
mount --bind "$work/host folder" "$root.new-LEFTxx/home/user"
at_exit "umount '$root.new-LEFTxx/home/user'"
run third two 'cat /.velkaro-root >third.key'
inside="waiting for the Debian trixie root $root: another run holds $root.lock (making it, or inside it while this run needs it made)"
comes_to_say third "$inside"
touch "$checkout/leave"
finished first
finished third
[ "$(cat "$checkout/first-after.key")" = one ] || fail "the root was made anew under the run inside it"
[ "$(cat "$checkout/third.key")" = two ] || fail "the third run entered no root of its key"
[ "$(grep -c making "$work/makes.log")" -eq 2 ] || fail "made $(grep -c making "$work/makes.log") times, not twice"
[ "$(cat "$checkout/setup.log")" = $'1000\n1000' ] || fail "./dev setup ran as: $(cat "$checkout/setup.log")"
echo "ok: a run that needs the root made anew waits, says so, until the one inside has left"

says third "not deleting $root.new-LEFTxx: mounted in it: $root.new-LEFTxx/home/user"
[ "$(cat "$work/host folder/file")" = kept ] || fail "a folder mounted in a leftover root was emptied"
mounted=$(awk -v work="$work" 'index($5, work) == 1' /proc/self/mountinfo | grep -v LEFTxx || true)
[ -z "$mounted" ] || fail "mounts of the stand-in mmdebstrap are seen outside it: $mounted"
left=$(cd "$cache" && echo debian13-root.*)
[ "$left" = "debian13-root.lock debian13-root.new-LEFTxx" ] || fail "left in the cache: $left"
echo "ok: mmdebstrap's mounts stay its own, and no folder is deleted through a mount in it"
