#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's fonts on a real X server, with a user fonts.conf that changes hinting and
# sub-pixel order. Until its first drawing the program gives fontconfig the rendering rules
# alone, and loads the system's fonts after it; started with FONTCONFIG_FILE naming the
# system's own configuration, it loads that whole at once, as Qt would. Both must draw the same
# window, pixel for pixel (the captions are drawn once, before the system's fonts are in), and
# text outside the caption font, pasted as soon as the window shows, must be drawn in the
# system's fonts, as it is when pasted into the program that loaded them all at once.
#   x11_fonts_test.sh PROGRAM DRIVER_PLUGIN_PATH
set -euo pipefail
program=$1
session_driver=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"
require_commands xclip import compare

start_xvfb 640 480
unset WAYLAND_DISPLAY
work=$(mktemp -d)
at_exit "rm -rf '$work'"
mkdir -p "$work/run" "$work/conf"
chmod 700 "$work/run"
# Full hinting and blue-green-red order, where Debian's own rules give slight hinting and no
# sub-pixel order.
cat >"$work/conf/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>bgr</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdlight</const></edit>
  </match>
</fontconfig>
EOF
system_conf=/etc/fonts/fonts.conf
[ -f "$system_conf" ] || fail "no $system_conf: install fontconfig-config"
# Text in none of the caption font's glyphs: a CJK letter and two symbols.
pasted='龍☂★'
fc-list ":charset=9f8d" family | grep -q . || fail "no font here draws 龍: install fonts-noto-cjk"

# shot NAME CONF [NAME=VALUE...]: starts the program in a clean environment with a home of its
# own (with the user fonts.conf CONF, if not empty), pastes
# $pasted into the main parameter as soon as its window is exposed (through the session driver,
# before the program's own work after its first drawing), and once the paste has been
# drawn for a while screenshots the window to $work/NAME.png and the box to $work/NAME-box.png.
shot() {
    local name=$1 home=$work/$1 point x y place w h
    mkdir -p "$home/.config/fontconfig"
    [ -z "$2" ] || cp "$2" "$home/.config/fontconfig/fonts.conf"
    shift 2
    printf '%s' "$pasted" | xclip -selection clipboard -loops 0 &
    local clip=$!
    at_exit "kill $clip 2>/dev/null"
    start_program -s paste -e PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: "$@" "$program"
    sleep 0.5
    import -window "$main" "$work/$name.png"
    point=$(control_point "$main" TD) || exit 1
    read -r x y <<<"$point"
    wait_until "$patience" box_holds "$main" "$x" "$y" "$pasted" || fail "$name: the box shows '$text'"
    # Away from the box, so that no blinking cursor is drawn in it.
    xdotool key Tab
    park_pointer
    sleep 1
    place=$(control "$main" TD) || exit 1
    read -r x y w h <<<"$place"
    import -window "$main" -crop "${w}x$h+$x+$y" +repage "$work/$name-box.png"
    kill "$app" "$clip" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}
# same A B WHAT: the two screenshots are pixel-identical.
same() {
    local differ
    differ=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$3: $differ pixels differ"
    echo "ok: $3"
}

controls_by=driver
shot plain ""
shot whole "$work/conf/fonts.conf" FONTCONFIG_FILE="$system_conf"
shot rules "$work/conf/fonts.conf"
differ=$(compare -metric AE "$work/plain.png" "$work/whole.png" null: 2>&1) || true
[ "$differ" != 0 ] || fail "the user's fonts.conf changes nothing drawn: the test sees nothing"
echo "ok: the user's fonts.conf changes $differ pixels of the window"
same whole rules "the first drawing with the rendering rules alone is the one with every font"
same whole-box rules-box "the text pasted at once is drawn in the system's fonts"
