#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a real X server (Xvfb) and checks what the window
# system sees: titles, fixed-size hints, no maximize, centred placement, the
# colours on screen, a query, and the examples window opened and closed by the
# mouse. Then the look on other desktops: with no font but DejaVu the main
# window is pixel for pixel the same (the program brings its caption font and
# maps no system CJK font), and under a dark colour scheme the light boxes keep
# dark text. Screenshots, light and dark, are left in the given folder.
#   x11_session_test.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$1
shots=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_session.sh"

start_xvfb 1024 768
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
at_exit "rm -rf '$XDG_RUNTIME_DIR'"
# shellcheck disable=SC2016 # $app is read when the program has been started, at exit
at_exit 'kill ${app:-} 2>/dev/null'

# No system CJK font file is mapped: the captions come from the program's own.
expect_no_cjk_font() {
    ! grep -i notosanscjk "/proc/$app/maps" >/dev/null || fail "$1: a system CJK font is mapped"
    echo "ok: $1 maps no system CJK font"
}

"$program" &
app=$!
wait_for_windows 1 >/dev/null
expect_no_cjk_font "with every font installed"
run_session "$app" "$shots"
app=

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

fonts=$(dejavu_only "$XDG_RUNTIME_DIR")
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
