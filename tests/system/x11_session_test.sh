#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a real X server (Xvfb) and checks what the window
# system sees: titles, fixed-size hints, no maximize, centred placement, the
# colours on screen, a query, and the examples window opened and closed by the
# mouse. Then the look on other desktops: with no font but DejaVu the main
# window, and the result box's tooltip after each kind of query, are pixel for
# pixel the same as with the system's fonts (the program brings its caption
# font and maps no system font), and under a dark colour scheme the light
# boxes keep dark text. Under qt6ct with its font at 16 and at 7 points the
# tooltip and the context menu are drawn as without a theme. Screenshots,
# light and dark, are left in the given folder. The controls are found by name through the
# session driver plugin.
#   x11_session_test.sh PROGRAM DRIVER_PLUGIN_PATH SCREENSHOT_DIR
set -euo pipefail
program=$1
session_driver=$2
shots=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"

start_xvfb 1024 768
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
at_exit "rm -rf '$XDG_RUNTIME_DIR'"

# No system font file is mapped: every text comes from the program's own.
expect_no_system_font() {
    ! grep -iE '\.(ttf|otf|ttc|pfb)$' "/proc/$app/maps" >/dev/null ||
        fail "$1: a system font is mapped: $(grep -ioE '/[^ ]*\.(ttf|otf|ttc|pfb)$' "/proc/$app/maps" | sort -u)"
    echo "ok: $1 maps no system font"
}

# Takes screenshots of window $1 into $3 until one is pixel for pixel $2, for at most five
# seconds, since a repaint may still be on its way; prints how many pixels the last one differs
# in, 0 when it matched.
settled_difference() {
    differing=
    if wait_until "$patience" shot_matches "$@"; then echo 0; else echo "$differing"; fi
}
shot_matches() { # WINDOW REFERENCE SHOT; sets differing
    import -window "$1" "$3"
    differing=$(compare -metric AE "$2" "$3" null: 2>&1)
}
tooltip_shown() { tip=$(tooltip_window) && [ -n "$tip" ]; }
tooltip_gone() { [ -z "$(tooltip_window)" ]; }
# rest_on WINDOW NAME: the pointer comes to rest on the middle of the control named NAME, the
# last pixel's move after a pause, as a hand's, which asks for its tooltip.
rest_on() {
    local x y point px py _
    read -r x y _ < <(geometry "$1")
    point=$(control_point "$1" "$2") || exit 1
    read -r px py <<<"$point"
    xdotool mousemove $((x + px)) $((y + py)) sleep 0.1 mousemove $((x + px + 1)) $((y + py + 1))
}

park_pointer # the first screenshot is the reference for later ones
start_program "$program"
expect_no_system_font "with every font installed"
run_session "$shots"

# Starts the program with the given environment, waits for the main window
# (its id in $main) and leaves its screenshot in $shots/$1.png.
start_and_shoot() {
    local name=$1
    shift
    start_program "$@" "$program"
    import -window "$main" "$shots/$name.png"
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}

fonts=$(dejavu_only "$XDG_RUNTIME_DIR")
park_pointer # away from 退出, which the session's last click left hovered
start_program FONTCONFIG_FILE="$fonts" "$program"
differing=$(settled_difference "$main" "$shots/main_window.png" "$shots/main_window_dejavu.png")
[ "$differing" = 0 ] || fail "with DejaVu alone the main window differs in $differing pixels"
echo "ok: with DejaVu alone the main window is pixel for pixel the same"
expect_no_system_font "with DejaVu alone"
stop

# The result box's tooltip after each kind of query ("main parameter/grade", each after the one
# before it): shown, stale, cleared with and without a number, and empty, for a grade outside
# the list and one that is not a number. Each is screenshot into $shots/tooltip_KIND_$1.png;
# with $1 "system" each is the reference for the other runs.
tooltip_kinds=(shown:50/7 stale-outside:50/13 stale-no-number:50/x out-of-table:2000/7
    no-main-number:abc/7 empty-outside:50/13 empty-no-number:50/x)
tooltip_window() {
    local id
    for id in $(velkaro_windows); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP && echo "$id"
    done
    return 0
}
type_into() { # window control text
    click_control "$1" "$2"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}
shoot_tooltips() {
    local run=$1 kind query tip shot previous=""
    shift
    park_pointer
    start_program "$@" "$program"
    for kind in "${tooltip_kinds[@]}"; do
        query=${kind#*:} kind=${kind%%:*}
        type_into "$main" TD "${query%/*}"
        type_into "$main" Cdj "${query#*/}"
        click_control "$main" Command查询
        # Rest on the result box until the tooltip comes up.
        rest_on "$main" Tgcz
        wait_until "$patience" tooltip_shown || fail "$run fonts: no tooltip over the result box after $query"
        shot=$shots/tooltip_${kind}_$run.png
        if [ "$run" = system ]; then
            # Drawn when two screenshots in a row agree.
            import -window "$tip" "$shot"
            differing=$(settled_difference "$tip" "$shot" "${shot%.png}_next.png")
            mv "${shot%.png}_next.png" "$shot"
        else
            differing=$(settled_difference "$tip" "$shots/tooltip_${kind}_system.png" "$shot")
        fi
        [ "$differing" = 0 ] || fail "$run fonts: the tooltip after $query differs in $differing pixels"
        if [ -n "$previous" ] && compare -metric AE "$previous" "$shot" null: 2>/dev/null; then
            fail "$run fonts: the tooltip after $query is the one before it"
        fi
        previous=$shot
        park_pointer
        wait_until "$patience" tooltip_gone || fail "$run fonts: the tooltip stays after the pointer left"
    done
    expect_no_system_font "with $run fonts, after every kind of tooltip"
    stop
}
shoot_tooltips system
shoot_tooltips dejavu FONTCONFIG_FILE="$fonts"
echo "ok: with DejaVu alone every kind of tooltip is pixel for pixel the same (${#tooltip_kinds[@]} kinds)"

# qt6ct's darker scheme, light text on dark grey, in the Fusion style.
config=$XDG_RUNTIME_DIR/config
mkdir -p "$config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$config/qt6ct/qt6ct.conf"
dark=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config")
start_and_shoot main_window_dark "${dark[@]}"
# The window's own background, halfway from its left edge to the first label.
label=$(control "$main" Label1) || exit 1
read -r x y _ h <<<"$label"
read -r r g b < <(pixel "$main" $((x / 2)) $((y + h / 2)))
((r + g + b < 3 * 96)) || fail "the dark scheme is not applied: the window is rgb($r,$g,$b)"
expect_control_colour "$main" Tgcz 255 192 192 "under a dark scheme, the result box"
click_control "$main" Command查询
park_pointer
# The darkest pixels of the grade box's "7" and the result "0.012" are their
# text colour, drawn at full strength; the result is waited for. Each box is
# looked at inside its 2-pixel frame.
area_of() { # WINDOW NAME -> the control inside its frame, as convert's -crop takes it
    local place x y w h
    place=$(control "$1" "$2") || exit 1
    read -r x y w h <<<"$place"
    echo "$((w - 4))x$((h - 4))+$((x + 2))+$((y + 2))"
}
darkest_in() { # area of the screenshot
    convert "$shots/main_window_dark.png" -crop "$1" -colorspace gray \
        -format '%[fx:int(255*minima)]' info:
}
grade_area=$(area_of "$main" Cdj) || exit 1
result_area=$(area_of "$main" Tgcz) || exit 1
dark_result_drawn() {
    import -window "$main" "$shots/main_window_dark.png"
    (($(darkest_in "$result_area") < 32))
}
wait_until "$patience" dark_result_drawn || true # the check below says which box is wrong
for box in "grade box $grade_area" "result box $result_area"; do
    read -r _ _ area <<<"$box"
    darkest=$(darkest_in "$area")
    ((darkest < 32)) || fail "under a dark scheme, the ${box% *}'s text is light (grey $darkest)"
    echo "ok: under a dark scheme the ${box% *} keeps dark text (grey $darkest)"
done
click_control "$main" Command应用举例
examples=$(other_window "$main")
import -window "$examples" "$shots/examples_window_dark.png"
stop

# A theme's own font, at any size, never reaches the tooltip or the context menu: qt6ct sets
# its font as the application's after start-up. Both are shot under qt6ct with its font at 16
# and at 7 points; the tooltip is the one drawn without a theme, the menus are the same.
# The program's one mapped window besides the main window: the tooltip or the menu (which has no
# title and, from Qt 6.4 on X11, a normal window's type).
popup_window() {
    local id
    for id in $(xwininfo -root -tree | awk '/\("velkaro" / {print $1}'); do
        [ "$((id))" != "$((main))" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' &&
            echo "$id"
    done
    return 0
}
popup_up() { [ "$(popup_window | grep -c .)" = 1 ]; }
shoot_popup() { # what, screenshot
    local id
    wait_until "$patience" popup_up || fail "no $1 came up"
    id=$(popup_window)
    import -window "$id" "$2"
    differing=$(settled_difference "$id" "$2" "${2%.png}_next.png")
    mv "${2%.png}_next.png" "$2"
}
popup_gone() { [ -z "$(popup_window)" ]; }
for size in 16 7; do
    printf '[Appearance]\nstyle=Fusion\n[Fonts]\ngeneral="DejaVu Sans,%s,-1,5,50,0,0,0,0,0"\n' "$size" \
        >"$config/qt6ct/qt6ct.conf"
    park_pointer
    start_program QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config" "$program"
    click_control "$main" Command查询
    rest_on "$main" Tgcz
    shoot_popup tooltip "$shots/qt6ct_tooltip_$size.png"
    differing=$(compare -metric AE "$shots/tooltip_shown_system.png" \
        "$shots/qt6ct_tooltip_$size.png" null: 2>&1) ||
        fail "with qt6ct's font at $size the tooltip differs from the one without a theme in $differing pixels"
    park_pointer
    wait_until "$patience" popup_gone || fail "the tooltip stays after the pointer left"
    # The result box's context menu.
    read -r x y _ < <(geometry "$main")
    point=$(control_point "$main" Tgcz) || exit 1
    read -r px py <<<"$point"
    xdotool mousemove $((x + px)) $((y + py)) click 3
    shoot_popup "context menu" "$shots/qt6ct_menu_$size.png"
    xdotool key Escape
    stop
done
differing=$(compare -metric AE "$shots/qt6ct_menu_16.png" "$shots/qt6ct_menu_7.png" null: 2>&1) ||
    fail "the context menu with qt6ct's font at 16 and at 7 differs in $differing pixels"
echo "ok: with qt6ct's font at 16 and at 7 the tooltip and the context menu are pixel for pixel the same"
