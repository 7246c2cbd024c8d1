# SPDX-License-Identifier: MIT
# Shared by the X server tests (sourced): a private Xvfb, and the built
# program's windows as the X server sees them; with helpers.sh.

# shellcheck source=tests/system/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"

# start_xvfb WIDTH HEIGHT: a new X server on a free display, as DISPLAY.
start_xvfb() {
    screen_w=$1 screen_h=$2
    local display_fd display_number
    exec {display_fd}<> <(:)
    # -noreset: the server resets when its last client leaves, and a client connecting then (a
    # window manager while a poll's xprop has just gone) is refused.
    Xvfb -displayfd "$display_fd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset \
        >/dev/null 2>&1 &
    xvfb=$!
    at_exit "kill $xvfb 2>/dev/null"
    read -r -t 10 -u "$display_fd" display_number || fail "Xvfb did not start"
    export DISPLAY=":$display_number"
}

# start_window_manager COMMAND...: starts it on $DISPLAY (its pid in $manager) and waits until it
# has taken over the screen.
start_window_manager() {
    local log
    log=$(mktemp)
    at_exit "rm -f '$log'"
    "$@" >"$log" 2>&1 &
    manager=$!
    at_exit "kill $manager 2>/dev/null"
    wait_until 20 window_manager_running || fail "$1 did not start: $(cat "$log")"
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Prints the ids of the mapped windows titled "Velkaro", framed or not, of
# the program built for Linux or for Windows (under Wine).
velkaro_windows() {
    xwininfo -root -tree | awk '/"Velkaro": \("velkaro(\.exe)?"/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
    done
    return 0
}

# Waits until exactly $1 windows are mapped, for at most $2 seconds (10);
# prints their ids.
wait_for_windows() {
    local ids
    wait_until "${2:-10}" windows_mapped "$1" ||
        fail "expected $1 mapped Velkaro window(s), found: ${ids:-none}"
    printf '%s\n' "$ids"
}
# Waits, as wait_for_windows does (for at most $2 seconds), until two windows are mapped, one of
# them window $1; prints the other's id.
other_window() {
    local ids id
    ids=$(wait_for_windows 2 "${2:-10}") || exit 1
    for id in $ids; do [ "$id" = "$1" ] || echo "$id"; done
}
windows_mapped() { # COUNT; sets ids
    ids=$(velkaro_windows)
    [ "$(printf '%s' "$ids" | grep -c .)" -eq "$1" ]
}

# window_titled PATTERN [SECONDS]: prints the id of the first visible window whose title matches
# PATTERN as soon as there is one; false after SECONDS (30).
window_titled() {
    local titled
    wait_until "${2:-30}" visible_window_titled "$1" || return 1
    echo "$titled"
}
visible_window_titled() { # PATTERN; sets titled
    titled=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$titled" ]
}

geometry() { # id -> "x y w h"
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Moves the pointer to the screen's top-left corner, over no window of the program, so that no
# control is drawn hovered and no tooltip comes up.
park_pointer() { xdotool mousemove 0 0; }

# Clicks at window-relative x,y of window $1; $4 is the number of clicks,
# $5 the time between them in ms. Returns once the X server has let the click
# through, as a person sees a button go down and up before moving on: a window
# manager may hold a click (mutter's click-to-focus grab, still on a window it
# has just mapped and focused while it is busy), and a release it lets through
# after the pointer has moved on lands where the pointer is then, beside the
# button pressed, which then does nothing.
click() {
    local x y _
    read -r x y _ < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay "${5:-80}" 1
    wait_until 5 pointer_buttons_up || fail "a window manager holds the click on window $1"
}
pointer_buttons_up() {
    # -S: no site packages to load, a third quicker to start (80 ms a query).
    [ "$(python3 -S "$(dirname "${BASH_SOURCE[0]}")/pointer_buttons.py")" = 0 ]
}

# run_isolated: called at the top of a test script, runs the script again, with the same
# arguments, in namespaces of its own (mounts, network, process ids) with a private /tmp and a
# private session bus, and exits with its status; returns in the script run so. X servers then
# cannot clash with other tests, not even those at the fixed display numbers that mutter and kwin
# pick for XWayland (/tmp/.X11-unix, the lock files, the abstract sockets and the X servers'
# compiled keymaps in /var/lib/xkb are private), and every process the test starts ends with it.
# A checkout or build under /tmp stays in sight: the entries of /tmp that the scripts, the
# arguments and the working folder lie in (as given, and through symlinks) are mounted into the
# private /tmp again.
run_isolated() {
    [ -n "${VELKARO_ISOLATED:-}" ] && return
    local as_root=() keep
    [ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
    keep=$(tmp_entries "${BASH_SOURCE[0]}" "${BASH_SOURCE[-1]}" "$PWD" "$@")
    # shellcheck disable=SC2016 # expanded by the inner shell
    VELKARO_ISOLATED=1 VELKARO_TMP_KEEP=$keep exec unshare "${as_root[@]}" --mount --net --pid \
        --fork --kill-child bash -c '
        exec {host_tmp}</tmp
        mount -t tmpfs velkaro-tmp /tmp && mkdir -m 1777 /tmp/.X11-unix || exit
        # The X servers write their compiled keymaps there, named by the display alone: every
        # isolated test has display :0, and a server that reads the half-written keymap of
        # another test dies (XKB: Failed to compile keymap).
        if [ -d /var/lib/xkb ]; then mount -t tmpfs velkaro-xkb /var/lib/xkb || exit; fi
        while IFS= read -r entry; do
            [ -n "$entry" ] || continue
            # Through the host /tmp held open, uncanonicalized: its path now names the new one.
            # Recursively: the checkout may be a mount below the entry, as in a Debian root.
            host=/proc/self/fd/$host_tmp/$entry
            if [ -L "$host" ]; then
                cp -P "$host" "/tmp/$entry"
            elif [ -d "$host" ]; then
                mkdir "/tmp/$entry" && mount --no-canonicalize --rbind "$host" "/tmp/$entry"
            fi || exit
        done <<<"$VELKARO_TMP_KEEP"
        exec {host_tmp}<&-
        unset VELKARO_TMP_KEEP
        source "$1" || exit
        shift
        dbus-run-session --config-file="$(private_bus_config /tmp)" -- bash "$@"
    ' isolated "${BASH_SOURCE[0]}" "${BASH_SOURCE[-1]}" "$@"
}

# tmp_entries PATH...: the entries of /tmp (a line each, once) that the PATHs lie in, as given
# (relative ones from the working folder) and with symlinks resolved; none that the X servers use.
tmp_entries() {
    local path resolved
    for path in "$@"; do
        [[ $path == /* ]] || path=$PWD/$path
        for resolved in "$path" "$(realpath -m -- "$path")"; do
            [[ $resolved == /tmp/?* ]] || continue
            resolved=${resolved#/tmp/}
            resolved=${resolved%%/*}
            [[ $resolved == .X* ]] || printf '%s\n' "$resolved"
        done
    done | sort -u
}

# private_bus_config DIR: writes DIR/bus.conf, for dbus-run-session --config-file: a session bus
# that lets every client talk and own names but starts no service itself, so that no installed
# daemon (an input method, a portal) is activated behind the test's back; prints its path.
private_bus_config() {
    cat >"$1/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    echo "$1/bus.conf"
}
