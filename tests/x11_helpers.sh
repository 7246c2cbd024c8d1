# SPDX-License-Identifier: MIT
# Shared by the X server tests (sourced): a private Xvfb, and the built
# program's windows as the X server sees them.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_xvfb WIDTH HEIGHT: a new X server on a free display, as DISPLAY.
start_xvfb() {
    screen_w=$1 screen_h=$2
    local display_fd display_number
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp \
        >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 -u "$display_fd" display_number || fail "Xvfb did not start"
    export DISPLAY=":$display_number"
}

# Prints the ids of the mapped windows titled "Velkaro", framed or not.
velkaro_windows() {
    xwininfo -root -tree | awk '/"Velkaro": \("velkaro"/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
    done
    return 0
}

# Waits until exactly $1 windows are mapped; prints their ids.
wait_for_windows() {
    local want=$1 ids
    for _ in $(seq 100); do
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

# Clicks at window-relative x,y of window $1; $4 is the number of clicks,
# $5 the time between them in ms.
click() {
    local x y _
    read -r x y _ < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay "${5:-80}" 1
}
