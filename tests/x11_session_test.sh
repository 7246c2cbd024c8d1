#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a real X server (Xvfb) and checks what the window
# system sees: titles, fixed-size hints, no maximize, centred placement, the
# colours on screen, and the examples window opened and closed by the mouse.
# Then the look on other desktops: with no font but DejaVu the main window is
# pixel for pixel the same (the program brings its caption font and maps no
# system CJK font), and under a dark colour scheme the light boxes keep dark
# text. Screenshots, light and dark, are left in the given folder.
#   x11_session_test.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"

source "$(dirname "${BASH_SOURCE[0]}")/x11_helpers.sh"
start_xvfb 1024 768
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
trap 'kill "${app:-}" "$xvfb" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT

"$program" &
app=$!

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
    ((x >= cx - 2 && x <= cx + 2 && y >= cy - 2 && y <= cy + 2)) ||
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

# No system CJK font file is mapped: the captions come from the program's own.
expect_no_cjk_font() {
    ! grep -i notosanscjk "/proc/$app/maps" >/dev/null || fail "$1: a system CJK font is mapped"
    echo "ok: $1 maps no system CJK font"
}

main=$(wait_for_windows 1)
check_window "$main" 174 111 "main window"
expect_no_cjk_font "with every font installed"
[ "$(xprop -id "$main" _NET_WM_NAME | sed 's/.*= //')" = '"Velkaro"' ] || fail "main window title"
import -window "$main" "$shots/main_window.png"
expect_colour "$main" 150 64 255 192 192 "the result box"
expect_colour "$main" 132 38 192 255 192 "the grade box"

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
app=
echo "ok: Exit with both windows open ends the program"

# Starts the program with the given environment, waits for the main window
# (its id in $main) and leaves its screenshot in $shots/$1.png.
start_and_shoot() {
    local name=$1
    shift
    env "$@" "$program" &
    app=$!
    main=$(wait_for_windows 1)
    import -window "$main" "$shots/$name.png"
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

# Fontconfig limited to DejaVu, with the system's rendering settings.
fonts=$XDG_RUNTIME_DIR/fonts.conf
cat >"$fonts" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$XDG_RUNTIME_DIR/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
start_and_shoot main_window_dejavu FONTCONFIG_FILE="$fonts"
expect_no_cjk_font "with DejaVu alone"
stop
differing=$(compare -metric AE "$shots/main_window.png" "$shots/main_window_dejavu.png" null: 2>&1) ||
    fail "with DejaVu alone the main window differs in $differing pixels"
echo "ok: with DejaVu alone the main window is pixel for pixel the same"

# qt6ct's darker scheme, light text on dark grey, in the Fusion style.
config=$XDG_RUNTIME_DIR/config
mkdir -p "$config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$config/qt6ct/qt6ct.conf"
dark=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config")
start_and_shoot main_window_dark "${dark[@]}"
read -r r g b < <(pixel "$main" 20 20)
((r + g + b < 3 * 96)) || fail "the dark scheme is not applied: the window is rgb($r,$g,$b)"
expect_colour "$main" 150 64 255 192 192 "under a dark scheme, the result box"
click "$main" 96 92 # 查询
sleep 0.3
import -window "$main" "$shots/main_window_dark.png"
# The darkest pixels of the grade box's "7" and the result "0.012" are their
# text colour, drawn at full strength.
for box in "grade box 10x12+106+36" "result box 30x12+106+59"; do
    read -r _ _ area <<<"$box"
    darkest=$(convert "$shots/main_window_dark.png" -crop "$area" -colorspace gray \
        -format '%[fx:int(255*minima)]' info:)
    ((darkest < 32)) || fail "under a dark scheme, the ${box% *}'s text is light (grey $darkest)"
    echo "ok: under a dark scheme the ${box% *} keeps dark text (grey $darkest)"
done
click "$main" 40 92 # 应用举例
mapfile -t windows < <(wait_for_windows 2)
for id in "${windows[@]}"; do [ "$id" != "$main" ] && examples=$id; done
import -window "$examples" "$shots/examples_window_dark.png"
stop
