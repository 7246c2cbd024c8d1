# SPDX-License-Identifier: MIT
# Shared by the X server tests (sourced): a private Xvfb, and the built
# program's windows as the X server sees them.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Commands run when the sourcing shell exits, the last one added first (a
# script that sets its own EXIT trap does without them).
exit_actions=()
at_exit() { exit_actions=("$1" "${exit_actions[@]}"); }
run_exit_actions() {
    local action
    for action in "${exit_actions[@]}"; do eval "$action" || true; done
}
trap run_exit_actions EXIT

# start_xvfb WIDTH HEIGHT: a new X server on a free display, as DISPLAY.
# Xvfb -displayfd takes no lock file: two servers started at the same moment can both take
# the same display's socket, and one of them then answers no client. The tests start
# theirs one at a time, each waiting until the one before answers on its display.
start_xvfb() {
    screen_w=$1 screen_h=$2
    local display_fd display_number lock_fd
    exec {lock_fd}>"${TMPDIR:-/tmp}/velkaro-xvfb-start.lock"
    flock -w 60 "$lock_fd" || fail "another X server start holds the lock"
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp \
        >/dev/null 2>&1 &
    xvfb=$!
    at_exit "kill $xvfb 2>/dev/null"
    read -r -t 10 -u "$display_fd" display_number || fail "Xvfb did not start"
    export DISPLAY=":$display_number"
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
    exec {lock_fd}>&-
}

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
    local want=$1 ids
    for _ in $(seq $((${2:-10} * 10))); do
        ids=$(velkaro_windows)
        if [ "$(printf '%s' "$ids" | grep -c .)" -eq "$want" ]; then
            printf '%s\n' "$ids"
            return
        fi
        sleep 0.1
    done
    fail "expected $want mapped Velkaro window(s), found: ${ids:-none}"
}

geometry() { # id -> "x y w h"
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# ended_by_exit PID WHAT: after a click on Exit, the process PID (WHAT, for
# the messages) ends within five seconds and with status 0.
ended_by_exit() {
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && fail "$2 still runs after Exit"
    wait "$1" || fail "$2 ended with status $?"
}

# Moves the pointer to the screen's top-left corner, over no window of the program, so that no
# control is drawn hovered and no tooltip comes up.
park_pointer() { xdotool mousemove 0 0; }

# Clicks at window-relative x,y of window $1; $4 is the number of clicks,
# $5 the time between them in ms.
click() {
    local x y _
    read -r x y _ < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay "${5:-80}" 1
}
