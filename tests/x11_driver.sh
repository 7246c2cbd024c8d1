# SPDX-License-Identifier: MIT
# Sourced by the end-to-end tests: a private X server (Xvfb), and what a person does to the
# program's windows there and sees of them. run_session is one whole session, the same for the
# native program and for the Windows one under Wine.

screen_w=1024 screen_h=768
# Pixels of a title bar that the window system may count into a centred window above its client
# area. Windows centres the whole window, frame and all; a bare X server draws no frame.
title_bar=0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Commands run when the sourcing shell exits, the last one added first.
exit_actions=()
at_exit() { exit_actions=("$1" "${exit_actions[@]}"); }
run_exit_actions() {
    local action
    for action in "${exit_actions[@]}"; do eval "$action" || true; done
}
trap run_exit_actions EXIT

# Starts an X server of its own on a free display and points DISPLAY at it.
start_xvfb() {
    local fd number
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
    at_exit "kill $! 2>/dev/null"
    read -r -t 10 -u "$fd" number || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# Prints the ids of the mapped top-level windows titled "Velkaro".
velkaro_windows() {
    xwininfo -root -children | awk '/"Velkaro": \(/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
    done
    return 0
}

# Waits until exactly $1 windows are mapped, for at most $2 seconds (10); prints their ids.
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

# Fixed size in WM_NORMAL_HINTS, no maximize in the Motif hints, centred.
check_window() {
    local id=$1 want_w=$2 want_h=$3 name=$4 hints motif x y w h
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    grep -q "program specified minimum size: $want_w by $want_h" <<<"$hints" ||
        fail "$name: minimum size is not $want_w x $want_h: $hints"
    grep -q "program specified maximum size: $want_w by $want_h" <<<"$hints" ||
        fail "$name: maximum size is not $want_w x $want_h: $hints"
    motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r flags functions decorations _ <<<"$motif"
    ((flags & 1)) && ((functions & 1 || functions & 0x10)) && fail "$name: can be maximized ($motif)"
    ((flags & 2)) && ((decorations & 1 || decorations & 0x40)) &&
        fail "$name: has a maximize button ($motif)"
    ((flags & 3)) || fail "$name: no Motif hints ($motif)"
    read -r x y w h < <(geometry "$id")
    [ "$w" -eq "$want_w" ] && [ "$h" -eq "$want_h" ] || fail "$name: size ${w}x$h"
    local cx=$(((screen_w - w) / 2)) cy=$(((screen_h - h) / 2))
    ((x >= cx - 2 && x <= cx + 2 && y >= cy - 2 && y <= cy + title_bar + 2)) ||
        fail "$name: at $x,$y, not centred at $cx,$cy"
    echo "ok: $name ${w}x$h at $x,$y, fixed size, no maximize"
}

# pixel ID X Y -> "r g b" of the window's pixel at X,Y
pixel() {
    import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

expect_colour() { # id x y r g b what
    local r g b
    read -r r g b < <(pixel "$1" "$2" "$3")
    ((r == $4 && g == $5 && b == $6)) || fail "$7 at $2,$3 is rgb($r,$g,$b), not rgb($4,$5,$6)"
    echo "ok: $7 is rgb($4,$5,$6)"
}

# Clicks at window-relative x,y of window $1; $4 is the number of clicks.
click() {
    local x y _
    read -r x y _ < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay 80 1
}

# The text of the box at window-relative x,y of window $1, as a person reads it off the screen:
# selected there and copied to the clipboard.
box_text() {
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null || true
}

# Waits until the box at x,y of window $1 holds $4, for at most five seconds.
expect_box_text() {
    local text
    for _ in $(seq 25); do
        text=$(box_text "$1" "$2" "$3")
        [ "$text" = "$4" ] && { echo "ok: $5 shows $4"; return; }
        sleep 0.2
    done
    fail "$5 shows '$text', not '$4'"
}

# The whole session with the program already started as process $1, on a fresh display:
# screenshots go to folder $2, and $3 seconds (10) are allowed for its first window to map.
run_session() {
    local app=$1 shots=$2 main examples windows id
    mkdir -p "$shots"
    at_exit "kill $app 2>/dev/null"
    main=$(wait_for_windows 1 "${3:-10}")
    check_window "$main" 174 111 "main window"
    [ "$(xprop -id "$main" _NET_WM_NAME | sed 's/.*= //')" = '"Velkaro"' ] || fail "main window title"
    import -window "$main" "$shots/main_window.png"
    expect_colour "$main" 150 64 255 192 192 "the result box"
    expect_colour "$main" 132 38 192 255 192 "the grade box"

    click "$main" 96 92 # 查询 with the texts the window starts with, 50 and 7
    expect_box_text "$main" 136 65 0.012 "the result box"
    import -window "$main" "$shots/main_window_query.png"

    click "$main" 40 92 # 应用举例
    mapfile -t windows < <(wait_for_windows 2)
    examples=
    for id in "${windows[@]}"; do [ "$id" != "$main" ] && examples=$id; done
    check_window "$examples" 504 536 "examples window"
    import -window "$examples" "$shots/examples_window.png"
    expect_colour "$examples" 250 300 255 255 255 "the picture's background"
    expect_colour "$examples" 2 300 0 0 0 "the picture's left rule"

    click "$examples" 250 300 2
    wait_for_windows 1 >/dev/null
    echo "ok: a double-click on the picture closes the examples window"

    click "$main" 40 92
    wait_for_windows 2 >/dev/null
    xdotool windowraise "$main" # both are centred, the picture on top
    click "$main" 144 92 # 退出
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the program still runs after Exit"
    wait "$app" || fail "the program ended with status $?"
    echo "ok: Exit with both windows open ends the program"
}
