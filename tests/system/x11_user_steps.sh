# SPDX-License-Identifier: MIT
# Sourced after x11_helpers.sh by the end-to-end tests: what a person sees of
# the program's windows on the X server and does to them. run_session is one
# whole session, the same for the native program and for the Windows one
# under Wine.

# Pixels of a title bar that the window system may count into a centred window above its client
# area. Windows centres the whole window, frame and all; a bare X server draws no frame.
title_bar=0

# How close_window closes a window: "button", a click on its title bar's close button, or
# "request", the request to close it that a task bar sends (_NET_CLOSE_WINDOW), where no input
# reaches the decorations (a headless compositor's).
close_by=button

# The frame a window manager put around window $1: "left right top bottom", 0 without one.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    echo "${extents:-0, 0, 0, 0}" | tr -d ,
}

# Under a window manager: it allows neither maximizing nor resizing window $1 (WHAT).
check_no_maximize() {
    local actions
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "$2: no allowed actions set: $actions"
    ! grep -q 'MAXIMIZE\|_NET_WM_ACTION_RESIZE' <<<"$actions" ||
        fail "$2: can be maximized or resized: $actions"
    echo "ok: $2: the window manager allows neither maximize nor resize"
}

# close_window ID: as the title bar's close button does, by $close_by. The button is the title
# bar's right-most, as wide as the bar is high.
close_window() {
    if [ "$close_by" = request ]; then
        wmctrl -i -c "$1"
        return
    fi
    local right top w _
    # On top first, as a person sees it before clicking: mutter (X11) lost a click on the close
    # button of the window it was focusing just after another had closed.
    raise_window "$1"
    read -r _ right top _ < <(frame_extents "$1")
    read -r _ _ w _ < <(geometry "$1")
    ((top > 0)) || fail "window $1 has no title bar to close it with"
    click "$1" $((w + right - top / 2)) $((-top / 2))
}

# Brings window $1 to the top: on a bare X server at once; under a window manager by activating
# it, as a task bar does, again while another comes back on top, until the manager has kept it
# on top over two reads: mutter (X11) raised a window it had just mapped once more after the
# test had raised another.
raise_window() {
    if window_manager_running; then
        local tops=0
        wait_until "$patience" raised "$1" || fail "the window manager does not raise window $1"
    else
        xdotool windowraise "$1"
    fi
}
raised() { # WINDOW; counts in tops the reads that found it on top
    if on_top "$1"; then
        ((++tops >= 2))
    else
        tops=0
        xdotool windowactivate "$1"
        return 1
    fi
}
on_top() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[#,] //')
    [ $((stacking)) -eq $(($1)) ]
}

# check_fixed_hints ID WIDTH HEIGHT WHAT: fixed size in WM_NORMAL_HINTS, no maximize in the
# Motif hints.
check_fixed_hints() {
    local id=$1 want_w=$2 want_h=$3 name=$4 hints motif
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
}

# Fixed size in WM_NORMAL_HINTS, no maximize in the Motif hints (nor in the allowed actions under
# a window manager), centred: the window, or the frame its top-left corner is given to.
check_window() {
    local id=$1 want_w=$2 want_h=$3 name=$4 x y w h
    check_fixed_hints "$id" "$want_w" "$want_h" "$name"
    window_manager_running && check_no_maximize "$id" "$name"
    read -r x y w h < <(geometry "$id")
    ((w == want_w && h == want_h)) || fail "$name: size ${w}x$h"
    local cx=$(((screen_w - w) / 2)) cy=$(((screen_h - h) / 2)) left top
    read -r left _ top _ < <(frame_extents "$id")
    ((x >= cx - 2 && x <= cx + left + 2 && y >= cy - 2 && y <= cy + title_bar + top + 2)) ||
        fail "$name: at $x,$y, not centred at $cx,$cy"
    echo "ok: $name ${w}x$h at $x,$y, fixed size, no maximize"
}

# dejavu_only DIR: writes DIR/fonts.conf, a fontconfig setup that finds no font but DejaVu, with
# the system's rendering settings, and prints its path: for FONTCONFIG_FILE, a desktop without
# Chinese fonts.
dejavu_only() {
    [ -d /usr/share/fonts/truetype/dejavu ] ||
        fail "no DejaVu in /usr/share/fonts/truetype/dejavu: install fonts-dejavu-core"
    cat >"$1/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$1/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
    echo "$1/fonts.conf"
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

# expect_control_colour WINDOW NAME R G B WHAT: the control named NAME is of colour R G B at three
# quarters across and halfway down, clear of a text, which starts at its left.
expect_control_colour() {
    local point x y
    point=$(control_point "$1" "$2" 75 50) || exit 1
    read -r x y <<<"$point"
    expect_colour "$1" "$x" "$y" "${@:3}"
}

# The text of the box at window-relative x,y of window $1, as a person reads it off the screen:
# selected there and copied to the clipboard.
box_text() {
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null || true
}

# expect_box_text WINDOW NAME TEXT WHAT: waits until the box named NAME in window WINDOW holds
# TEXT, for at most five seconds.
expect_box_text() {
    local text point x y
    point=$(control_point "$1" "$2") || exit 1
    read -r x y <<<"$point"
    wait_until "$patience" box_holds "$1" "$x" "$y" "$3" || fail "$4 shows '$text', not '$3'"
    echo "ok: $4 shows $3"
}
box_holds() { # WINDOW X Y TEXT; sets text
    text=$(box_text "$1" "$2" "$3")
    [ "$text" = "$4" ]
}

# The whole session with the program started by start_program (as $app, its main window $main) on
# a fresh display, the pointer parked before it was: screenshots go to folder $1.
run_session() {
    local shots=$1 examples picture x y w h
    mkdir -p "$shots"
    check_window "$main" 174 111 "main window"
    [ "$(xprop -id "$main" _NET_WM_NAME | sed 's/.*= //')" = '"Velkaro"' ] || fail "main window title"
    import -window "$main" "$shots/main_window.png"
    expect_control_colour "$main" Tgcz 255 192 192 "the result box"
    expect_control_colour "$main" Cdj 192 255 192 "the grade box"

    click_control "$main" Command查询 # with the texts the window starts with, 50 and 7
    expect_box_text "$main" Tgcz 0.012 "the result box"
    import -window "$main" "$shots/main_window_query.png"

    click_control "$main" Command应用举例
    examples=$(other_window "$main")
    check_window "$examples" 504 536 "examples window"
    import -window "$examples" "$shots/examples_window.png"
    # Across the middle of the picture's row of grade 7: its background, and its left rule just
    # inside the picture's 2-pixel frame.
    picture=$(control "$examples" Picture1) || exit 1
    read -r x y w h <<<"$picture"
    expect_colour "$examples" $((x + w / 2)) $((y + h * 56 / 100)) 255 255 255 "the picture's background"
    expect_colour "$examples" $((x + 2)) $((y + h * 56 / 100)) 0 0 0 "the picture's left rule"

    click_control "$examples" Picture1 2
    wait_for_windows 1 >/dev/null
    echo "ok: a double-click on the picture closes the examples window"

    click_control "$main" Command应用举例
    wait_for_windows 2 >/dev/null
    raise_window "$main" # both are centred, the picture on top
    click_control "$main" Command退出
    ended_by_exit "$app" "the program"
    app=
    echo "ok: Exit with both windows open ends the program"
}
