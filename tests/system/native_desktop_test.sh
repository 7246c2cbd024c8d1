#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program started as a user's desktop starts it (no platform forced, X and Wayland both at
# hand) under GNOME Shell with its fractional scaling on, or KWin, headless on a virtual monitor
# of WIDTHxHEIGHT at PERCENT, in namespaces of its own with a private home, settings and
# session bus:
#  - its captions at least as sharp as those of a GTK 4 window that the test draws at the same
#    places, with the same font, at the same scale (wayland_desktop.py's measure);
#  - the examples window, frame and title bar included, inside the screen less its panels;
#  - 200 and grade 9 give 0.06, a double-click on the picture closes the examples window, Exit
#    ends the program with status 0, and nothing comes on its standard error.
# The controls are driven through the session driver, as a headless compositor has no input
# devices; the windows' places come from the compositor (GNOME Shell's Eval, let through by an
# extension in the private home; a KWin script), its screenshots (in SCREENSHOT_DIR/DESKTOP-
# WIDTHxHEIGHT-PERCENT) from its own screenshot interface. Skipped (status 77) where the
# desktop or GTK 4 is not installed.
#   native_desktop_test.sh PROGRAM DRIVER_PLUGIN_PATH SCREENSHOT_DIR gnome|kwin WIDTHxHEIGHT PERCENT
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/helpers.sh"
program=$1
session_driver=$2
desktop=$4
size=$5
percent=$6
shots=$3/$desktop-$size-$percent
python=/usr/bin/python3
desktop_py=$(realpath "$here/wayland_desktop.py")

skip() {
    echo "SKIP: $*"
    exit 77
}
case $desktop in
    gnome) command -v gnome-shell >/dev/null || skip "GNOME Shell is not installed (gnome-shell)" ;;
    kwin) command -v kwin_wayland >/dev/null || skip "KWin is not installed (kwin-wayland)" ;;
    *) fail "unknown desktop $desktop" ;;
esac
"$python" -c 'import gi; gi.require_version("Gtk", "4.0")' 2>/dev/null ||
    skip "no GTK 4 for Python to compare with (python3-gi, gir1.2-gtk-4.0)"
source "$here/x11_helpers.sh" # run_isolated
run_isolated "$@"
require_commands convert dbus-send

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
mkdir -p "$shots"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data XDG_STATE_HOME=$scratch/state
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    GDK_BACKEND GDK_SCALE XAUTHORITY
width=${size%x*} height=${size#*x}

# ---- The desktop -------------------------------------------------------------------------------
# Its own settings: GNOME's fractional scaling and the extension that opens GNOME Shell's Eval and
# screenshots to this test, compiled into the private dconf database that GSettings reads.
gnome_settings() {
    local extension=$XDG_DATA_HOME/gnome-shell/extensions/velkaro-test@velkaro.invalid
    mkdir -p "$extension" "$scratch/dconf" "$XDG_CONFIG_HOME/dconf"
    cat >"$extension/metadata.json" <<EOF
{"uuid": "velkaro-test@velkaro.invalid", "name": "Velkaro test", "description": "Eval for a test",
 "shell-version": ["$(gnome-shell --version | awk '{print $3}' | cut -d. -f1)"]}
EOF
    # Eval and the screenshot interface answer any caller in unsafe mode.
    cat >"$extension/extension.js" <<'EOF'
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
export default class VelkaroTest extends Extension {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
EOF
    cat >"$scratch/dconf/settings" <<'EOF'
[org/gnome/mutter]
experimental-features=['scale-monitor-framebuffer']

[org/gnome/shell]
enabled-extensions=['velkaro-test@velkaro.invalid']
welcome-dialog-last-shown-version='999'
EOF
    dconf compile "$XDG_CONFIG_HOME/dconf/user" "$scratch/dconf" || fail "dconf compile failed"
}

# The shell's process is $shell_pid, its output in $scratch/shell.log.
start_shell() {
    "$@" >"$scratch/shell.log" 2>&1 &
    shell_pid=$!
    at_exit "kill $shell_pid 2>/dev/null"
}
shell_says() { tail -n 30 "$scratch/shell.log"; }
on_bus() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'; }
# Eval answers once the extension is on.
gnome_ready() { "$python" "$desktop_py" gnome-windows >/dev/null 2>&1; }

state() { "$python" "$desktop_py" "$desktop-windows" "$scratch"; }
screenshot() { "$python" "$desktop_py" "$desktop-screenshot" "$1"; }

case $desktop in
    gnome)
        require_commands dconf dbus-daemon
        gnome_settings
        # A system bus of its own, with no service on it: GNOME Shell stops short without one.
        private_bus_config "$scratch" >/dev/null
        dbus-daemon --config-file="$scratch/bus.conf" --address="unix:path=$scratch/system_bus" \
            --nofork >/dev/null 2>&1 &
        at_exit "kill $! 2>/dev/null"
        export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$scratch/system_bus
        wait_until "$patience" test -S "$scratch/system_bus" || fail "no private system bus"
        start_shell gnome-shell --headless --wayland --virtual-monitor "$size"
        wait_until "$patience" on_bus org.gnome.Shell || fail "GNOME Shell did not start: $(shell_says)"
        wait_until "$patience" gnome_ready || fail "no Eval from GNOME Shell (the extension is not on): $(shell_says)"
        scale=$("$python" "$desktop_py" gnome-scale "$percent") || fail "no scale of $percent %"
        "$python" "$desktop_py" gnome-overview-off
        # mutter's XWayland takes only clients that know its cookie.
        authority="$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*"
        ;;
    kwin)
        # A plain copy under the same name: in a container the installed binary's file capability
        # (cap_sys_resource) makes it fail with "Operation not permitted".
        cp /usr/bin/kwin_wayland "$scratch/kwin_wayland"
        scale=$(awk -v p="$percent" 'BEGIN {print p / 100}')
        # The scale as Plasma's display settings keep it (KWin's --scale makes a larger output
        # at scale 1).
        mkdir -p "$XDG_CONFIG_HOME"
        cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<EOF
[{"name": "outputs", "data": [{"connectorName": "Virtual-0", "scale": $scale, "transform": "Normal",
   "mode": {"width": $width, "height": $height, "refreshRate": 60000}}]},
 {"name": "setups", "data": [{"lidClosed": false, "outputs": [{"enabled": true, "outputIndex": 0,
   "position": {"x": 0, "y": 0}, "priority": 0}]}]}]
EOF
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 start_shell "$scratch/kwin_wayland" --virtual \
            --xwayland --width "$width" --height "$height"
        wait_until "$patience" on_bus org.kde.KWin || fail "KWin did not start: $(shell_says)"
        authority=
        ;;
esac
wait_until "$patience" compgen -G "$XDG_RUNTIME_DIR/wayland-*" >/dev/null ||
    fail "no Wayland socket: $(shell_says)"
WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-?" | head -n 1)")
wait_until "$patience" test -S /tmp/.X11-unix/X0 || fail "no XWayland display: $(shell_says)"
export WAYLAND_DISPLAY DISPLAY=:0
if [ -n "$authority" ]; then
    wait_until "$patience" compgen -G "$authority" >/dev/null || fail "no X authority file $authority"
    XAUTHORITY=$(compgen -G "$authority")
    export XAUTHORITY
fi
if [ "$desktop" = kwin ]; then
    # KWin leaves X's pixels unscaled; Plasma's session tells X clients the scale as Xft.dpi.
    wait_until "$patience" xprop -root >/dev/null 2>&1 || fail "XWayland does not answer: $(shell_says)"
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
        "Xft.dpi:	$(awk -v p="$percent" 'BEGIN {print int(96 * p / 100 + 0.5)}')"
fi
# What the desktop's session tells its programs: Qt picks its title bar and theme by them. Not
# to the bare kwin_wayland, which crashes where told it is in a whole Plasma session.
case $desktop in
    gnome) export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome XDG_SESSION_TYPE=wayland ;;
    kwin) export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE XDG_SESSION_TYPE=wayland \
        KDE_FULL_SESSION=true KDE_SESSION_VERSION=6 ;;
esac
read -r _ scale_told < <(state | grep '^scale ') || fail "no state from $desktop: $(shell_says)"
read -r _ usable_x usable_y usable_w usable_h < <(state | grep '^usable ')
echo "ok: $desktop on $WAYLAND_DISPLAY and $DISPLAY, ${size} at $scale_told" \
    "(asked $percent %), usable $usable_x,$usable_y ${usable_w}x$usable_h"

# window_of PID: "X Y W H CX CY CW CH" of the one normal window of process PID; false while it has
# none, or more than one.
window_of() {
    local lines
    lines=$(state | awk -v pid="$1" '$1 == "window" && $2 == pid {$1 = $2 = ""; print}')
    [ -n "$lines" ] && [ "$(grep -c . <<<"$lines")" -eq 1 ] && echo "${lines# }"
}
has_window() { window_of "$1" >/dev/null; }
has_no_window() { ! state | awk -v pid="$1" '$1 == "window" && $2 == pid {found = 1} END {exit !found}'; }

# device N: logical N in device pixels at the desktop's scale.
device() { awk -v n="$1" -v s="$scale_told" 'BEGIN {printf "%d", n * s + (n * s < 0 ? -0.5 : 0.5)}'; }

# Where the compositor takes screenshots, the captions are measured in them. KWin's screenshot
# interface needs OpenGL compositing, which a machine without a GPU device lacks: there they are
# measured in what the program and GTK 4 draw for their surfaces, which the compositor shows
# pixel for pixel when the window is drawn at the screen's scale (checked below).
pictures_by=compositor
if screenshot "$scratch/probe.png" 2>"$scratch/probe.err"; then
    rm "$scratch/probe.png"
elif [ $? -eq 2 ]; then
    pictures_by=clients
    echo "ok: $(cat "$scratch/probe.err"): the captions are measured in the clients' own pictures"
else
    fail "no screenshot from $desktop: $(cat "$scratch/probe.err")"
fi

# ---- The GTK 4 window, alone on the screen -----------------------------------------------------
mkfifo "$scratch/gtk_in"
gtk_picture=()
[ "$pictures_by" = compositor ] || gtk_picture=("$shots/gtk4.png")
"$python" "$desktop_py" gtk-captions "${gtk_picture[@]}" <"$scratch/gtk_in" >"$scratch/gtk.out" \
    2>"$scratch/gtk.err" &
gtk=$!
at_exit "kill $gtk 2>/dev/null"
exec {to_gtk}>"$scratch/gtk_in"
wait_until "$patience" grep -q '^drawn' "$scratch/gtk.out" || fail "no GTK 4 window: $(cat "$scratch/gtk.err")"
wait_until "$patience" has_window "$gtk" || fail "the compositor lists no window of GTK 4's"
gx=0 gy=0
if [ "$pictures_by" = compositor ]; then
    read -r _ _ _ _ gx gy _ _ < <(window_of "$gtk")
    screenshot "$shots/gtk4.png"
fi
gtk_rects=()
for caption in "40 8 65 17" "48 32 49 17" "40 56 65 17"; do
    read -r x y w h <<<"$caption"
    gtk_rects+=("$(device $((gx + x)))" "$(device $((gy + y)))" "$(device "$w")" "$(device "$h")")
done
gtk_sharpness=$("$python" "$desktop_py" sharpness "$shots/gtk4.png" "${gtk_rects[@]}") ||
    fail "no captions in the GTK 4 window at ${gtk_rects[*]} (see $shots/gtk4.png)"
exec {to_gtk}>&-
wait_until "$patience" ended "$gtk" || fail "the GTK 4 window did not close"
wait_until "$patience" has_no_window "$gtk" || fail "the GTK 4 window is still listed"

# ---- The program ------------------------------------------------------------------------------
mkfifo "$scratch/in"
QT_PLUGIN_PATH=$session_driver QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:places+stdin \
    "$program" <"$scratch/in" >"$scratch/out" 2>"$scratch/err" &
app=$!
# shellcheck disable=SC2016 # $app is read at exit
at_exit 'kill ${app:-} 2>/dev/null'
exec {to_app}>"$scratch/in"
says() { cat "$scratch/out" "$scratch/err"; }
wait_until "$patience" grep -q '^exposed Form1 ' "$scratch/out" || fail "no main window: $(says)"
platform=$(grep '^exposed Form1 ' "$scratch/out" | awk '{print $NF}')
echo "ok: $(grep '^exposed Form1 ' "$scratch/out")"
wait_until "$patience" has_window "$app" || fail "the compositor lists no window of the program's"
driver_place() { # WINDOW NAME: "x y w h" from the driver's last line for it
    awk -v form="$1" -v name="$2" '$1 == "control" && $2 == form && $3 == name {p = $4 " " $5 " " $6 " " $7}
        END {if (p == "") exit 1; print p}' "$scratch/out"
}
wait_until "$patience" driver_place Form1 Label3 >/dev/null || fail "no caption Label3 placed: $(says)"

# Drawn at the screen's scale, and shown unscaled: the compositor's client area of the window, in
# device pixels, is the program's (on GNOME with the title bar Qt draws in it, as its frame). But
# at a scale that is no whole number of 120ths, which wp_fractional_scale_v1 cannot carry, drawn
# at the whole scale above and shown shrunk to the screen's (wayland_inexact_scale.cpp). Sets
# ox oy, where the program's client area lies on the screen in device pixels.
read -r _ _ _ _ cx cy cw ch < <(window_of "$app")
read -r _ _ qw qh ratio left top right bottom < <(grep '^window Form1 ' "$scratch/out" | tail -n 1)
drawn_at=$(awk -v s="$scale_told" 'BEGIN {d = s * 120 - int(s * 120 + 0.5); if (d < 0) d = -d
    print (d > 0.001 ? int(s) + (s > int(s)) : s)}')
awk -v r="$ratio" -v s="$drawn_at" 'BEGIN {exit !(r - s < 0.01 && s - r < 0.01)}' ||
    fail "the main window is drawn at a device pixel ratio of $ratio, not at $drawn_at" \
        "(the screen's scale $scale_told, $platform)"
shown() { awk -v n="$1" -v r="$ratio" -v s="$scale_told" 'BEGIN {printf "%d", n * s / r + 0.5}'; }
ox=$(device "$cx") oy=$(device "$cy")
if (($(device "$cw") > $(shown "$qw") + 1)); then # the frame is Qt's, inside the surface
    ox=$((ox + $(shown "$left"))) oy=$((oy + $(shown "$top")))
    qw=$((qw + left + right)) qh=$((qh + top + bottom))
fi
dw=$(($(device "$cw") - $(shown "$qw"))) dh=$(($(device "$ch") - $(shown "$qh")))
((dw * dw <= 1 && dh * dh <= 1)) || fail "the compositor shows the main window at" \
    "$(device "$cw")x$(device "$ch") device pixels, the program draws ${qw}x$qh at $ratio ($platform)"
echo "ok: the main window is drawn at $ratio for the screen's scale $scale_told and shown at" \
    "$(shown "$qw")x$(shown "$qh") device pixels (${qw}x$qh drawn)"

sleep 1 # its first frames shown
rects=()
if [ "$pictures_by" = compositor ]; then
    screenshot "$shots/main_window.png"
else
    echo "grab Form1 $shots/main_window.png" >&"$to_app"
    wait_until "$patience" grep -q '^grabbed Form1' "$scratch/out" || fail "no picture of the main window: $(says)"
    ox=0 oy=0
fi
for label in Label1 Label2 Label3; do
    read -r x y w h < <(driver_place Form1 "$label")
    if [ "$pictures_by" = compositor ]; then
        rects+=($((ox + $(shown "$x"))) $((oy + $(shown "$y"))) "$(shown "$w")" "$(shown "$h")")
    else
        rects+=($((ox + x)) $((oy + y)) "$w" "$h")
    fi
done
program_sharpness=$("$python" "$desktop_py" sharpness "$shots/main_window.png" "${rects[@]}") ||
    fail "no captions in the program's window at ${rects[*]} (see $shots/main_window.png)"
echo "ok: sharpness of the captions: the program's $program_sharpness ($platform), GTK 4's $gtk_sharpness"
awk -v p="$program_sharpness" -v g="$gtk_sharpness" 'BEGIN {exit !(p >= g)}' ||
    fail "the program's captions ($program_sharpness) are less sharp than GTK 4's ($gtk_sharpness)"

# ---- A query ----------------------------------------------------------------------------------
texts_count() { grep -c '^texts' "$scratch/out" || true; }
more_texts() { (($(texts_count) > before)); }
before=$(texts_count)
printf '%s\n' "type TD 200" "type Cdj 9" "click Command查询" texts >&"$to_app"
wait_until "$patience" more_texts || fail "no texts from the driver: $(says)"
result=$(grep '^texts' "$scratch/out" | tail -n 1 | cut -f3)
[ "$result" = 0.06 ] || fail "200 and grade 9 give '$result', not 0.06: $(grep '^texts' "$scratch/out" | tail -n 1)"
echo "ok: 200 and grade 9 give 0.06"

# ---- The examples window ----------------------------------------------------------------------
echo "click Command应用举例" >&"$to_app"
wait_until "$patience" driver_place Form应用举例 Picture1 >/dev/null || fail "no examples window: $(says)"
two_windows() { [ "$(state | awk -v pid="$app" '$1 == "window" && $2 == pid' | grep -c .)" -eq 2 ]; }
wait_until "$patience" two_windows || fail "the compositor lists no second window of the program's"
sleep 1
if [ "$pictures_by" = compositor ]; then
    screenshot "$shots/both_windows.png"
else
    echo "grab Form应用举例 $shots/examples_window.png" >&"$to_app"
    wait_until "$patience" grep -q '^grabbed Form应用举例' "$scratch/out" ||
        fail "no picture of the examples window: $(says)"
fi
inside=0
# KWin's logical places may be fractional.
within() { awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v ux="$usable_x" -v uy="$usable_y" \
    -v uw="$usable_w" -v uh="$usable_h" 'BEGIN {exit !(x >= ux && y >= uy && x + w <= ux + uw && y + h <= uy + uh)}'; }
while read -r _ _ x y w h _; do
    within "$x" "$y" "$w" "$h" || fail "a window of the program's, frame included, at $x,$y ${w}x$h" \
        "(logical) is not inside the usable $usable_x,$usable_y ${usable_w}x$usable_h (see $shots)"
    inside=$((inside + 1))
done < <(state | awk -v pid="$app" '$1 == "window" && $2 == pid')
((inside == 2)) || fail "$inside windows of the program's checked, not 2"
echo "ok: both windows, frames included, inside the usable area;" \
    "the examples window $(grep "^window Form应用举例 " "$scratch/out" | tail -n 1 | cut -d" " -f3,4) device pixels"

echo "double_click Picture1" >&"$to_app"
one_window() { [ "$(state | awk -v pid="$app" '$1 == "window" && $2 == pid' | grep -c .)" -eq 1 ]; }
wait_until "$patience" one_window || fail "a double-click on the picture left the examples window open"
echo "ok: a double-click on the picture closes the examples window"

echo exit >&"$to_app"
ended_by_exit "$app" "the program"
app=
echo "ok: Exit ends the program with status 0"
[ ! -s "$scratch/err" ] || fail "the program wrote on standard error: $(cat "$scratch/err")"
echo "ok: nothing on the program's standard error"
