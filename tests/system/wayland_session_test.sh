#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program in Wayland sessions of a headless weston, each with
# its own runtime folder and socket:
#  - Wayland alone: the program runs as a native client, its main window maps
#    with a 174 x 111 client area, and every one of RUNS starts ends with
#    status 0 and nothing on standard error, the ways a user ends it in turn:
#    Exit; the main window closed; with the examples window open, Exit, or
#    both windows closed in either order (a session driver plugin loaded into
#    the program does that, as the compositor has no input devices); those
#    that took over 2 s are reported;
#  - Wayland with XWayland: the program runs through X, with its window hints
#    (fixed size, no maximize, centred position), and Exit ends it.
# weston's own placement of windows is its business; the hints are checked.
#   wayland_session_test.sh PROGRAM DRIVER_PLUGIN_PATH RUNS
set -euo pipefail
program=$1
plugin_path=$2
runs=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"
# weston's XWayland takes the first display number free in /tmp: in a Debian root beside the
# host's X servers, whose abstract sockets it cannot take, it would fail to start.
run_isolated "$@"

runtime=$(mktemp -d)
chmod 700 "$runtime"
app=
# shellcheck disable=SC2016 # read at exit
at_exit '[ -n "${KEEP:-}" ] || rm -rf "$runtime"'
# shellcheck disable=SC2016 # read at exit
at_exit 'kill ${app:-} 2>/dev/null'
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime

# start_weston SOCKET [ARGS...]: waits until its socket takes clients.
start_weston() {
    local socket=$1
    shift
    weston --backend=headless-backend.so --socket="$socket" --use-pixman --idle-time=0 "$@" \
        >"$runtime/$socket.log" 2>&1 &
    at_exit "kill $! 2>/dev/null"
    wait_until "$patience" test -S "$runtime/$socket" || fail "weston did not start: $(cat "$runtime/$socket.log")"
}

# wait_for COMMAND...: up to 20 s, as start-up on a loaded machine may take.
wait_for() { wait_until "$patience" "$@"; }

# ---- Wayland alone ----------------------------------------------------------
start_weston velkaro-wayland
export WAYLAND_DISPLAY=velkaro-wayland QT_PLUGIN_PATH=$plugin_path
endings=(exit close examples+exit examples+close+close_examples examples+close_examples+close)
ended=0
slow=0
for run in $(seq "$runs"); do
    action=${endings[run % ${#endings[@]}]}
    # A file of its own for each run: the background shell truncates a
    # shared one only when it gets to it, after the first look may have
    # read the previous run's lines.
    out=$runtime/out.$run
    : >"$out"
    QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:$action "$program" >"$out" 2>&1 &
    app=$!
    wait_for grep -q '^exposed' "$out" ||
        fail "run $run: the window was not exposed: $(cat "$out")"
    [ "$run" -eq 1 ] && echo "ok: $(grep '^exposed' "$out")"
    grep -q '^exposed Form1 174x111 platform wayland$' "$out" ||
        fail "run $run: $(cat "$out")"
    # The window is closed right after the expose. A shutdown that hangs never
    # ends; one that is merely slow on a loaded machine ends late. So a run
    # fails only when it is still there after 30 s, and runs that took over
    # 2 s are counted and reported, not failed.
    closed=$(date +%s%N)
    if ! wait_until "$patience" ended "$app"; then
        kill -9 "$app"
        wait "$app" 2>/dev/null || true
        fail "run $run ($action): still running 30 s after its window closed; $ended runs ended before"
    fi
    (($(date +%s%N) - closed > 2000000000)) && slow=$((slow + 1))
    wait "$app" || fail "run $run ($action): exit status $?: $(cat "$out")"
    ! grep -v '^exposed ' "$out" || fail "run $run ($action): more than the driver's lines"
    if [[ $action == examples* ]]; then
        grep -q '^exposed Form应用举例 ' "$out" || fail "run $run ($action): no examples window"
    fi
    app=
    ended=$((ended + 1))
done
echo "ok: $ended of $runs runs on native Wayland ended cleanly (${endings[*]} in turn); $slow took over 2 s"
unset QT_PLUGIN_PATH

# ---- Wayland with XWayland -----------------------------------------------------
start_weston velkaro-xwayland --xwayland
export WAYLAND_DISPLAY=velkaro-xwayland
wait_for grep -q 'xserver listening on display' "$runtime/velkaro-xwayland.log" ||
    fail "no XWayland: $(cat "$runtime/velkaro-xwayland.log")"
DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
    "$runtime/velkaro-xwayland.log" | head -n 1)
export DISPLAY
mkfifo "$runtime/in"
QT_PLUGIN_PATH=$plugin_path QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:stdin \
    "$program" <"$runtime/in" >"$runtime/out" 2>&1 &
app=$!
exec {to_driver}>"$runtime/in"

main_window() {
    main=$(xwininfo -root -tree 2>/dev/null | awk '/"Velkaro": \("velkaro"/ {print $1}')
    [ -n "$main" ]
}
wait_for main_window || fail "no X window for the program: $(cat "$runtime/out")"
check_fixed_hints "$main" 174 111 "through XWayland, the main window"
# Where weston puts it is its business; the position asked for is the centre. And no maximize in
# the Motif hints, whichever of their fields are flagged.
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
read -r root_w root_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
want="user specified location: $(((root_w - 174) / 2)), $(((root_h - 111) / 2))"
grep -q "$want" <<<"$hints" || fail "through XWayland, WM_NORMAL_HINTS lack '$want': $hints"
motif=$(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //')
IFS=', ' read -r flags functions decorations _ <<<"$motif"
(( (flags & 3) && !(functions & 0x11) && !(decorations & 0x41) )) ||
    fail "through XWayland, the window can be maximized: _MOTIF_WM_HINTS $motif"
echo "ok: through XWayland on $DISPLAY: fixed 174 x 111, no maximize, centred in ${root_w}x$root_h"

wait_for grep -q '^exposed' "$runtime/out" || fail "through XWayland: $(cat "$runtime/out")"
grep -q '^exposed Form1 174x111 platform xcb$' "$runtime/out" || fail "$(cat "$runtime/out")"
# Headless, XWayland has no pointer to click with: the driver clicks Exit.
echo exit >&"$to_driver"
ended_by_exit "$app" "through XWayland, the program" Exit 30
app=
echo "ok: through XWayland, Exit ends the program"
