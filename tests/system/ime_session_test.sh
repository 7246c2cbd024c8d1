#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Types into the built program through a real Chinese input method, fcitx5 with pinyin or ibus
# with libpinyin, on Xvfb with a private session bus (and /tmp), pressing the keys with xdotool
# as a person does (both input methods type the same):
#  - in full-width mode 5 0 types ５０ (0.012 at grade 7), and 1 0 . 5 types １０。５, whose
#    ideographic full stop is the decimal point (0.006, the range above 10);
#  - in half-width pinyin a leading . types 。, so . 5 gives 。5 (0.005);
#  - pinyin w u s h i and Space commit 五十: no number, the result clears and its tooltip says
#    why.
# The controls are found by name, and the boxes' texts and the result's tooltip read, through
# the session driver plugin.
#   ime_session_test.sh PROGRAM DRIVER_PLUGIN_PATH fcitx5|ibus
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"

run_isolated "$@"
program=$1
session_driver=$2
input_method=$3
[[ $input_method =~ ^(fcitx5|ibus)$ ]] || fail "unknown input method '$input_method'"
scratch=$(mktemp -d)

start_xvfb 1024 768
unset WAYLAND_DISPLAY WAYLAND_SOCKET XMODIFIERS
mkdir -m 700 "$scratch/runtime"
# The input method's profile, history and the toolkit's files stay in the scratch folder.
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache QT_QPA_PLATFORM=xcb

# fcitx5: pinyin next to the US keyboard, Ctrl+Space (its default) switching between them;
# Shift+Space for the full-width mode, which has no key by default.
start_fcitx5() {
    mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
    printf '[Hotkey]\n0=Shift+space\n' >"$XDG_CONFIG_HOME/fcitx5/conf/fullwidth.conf"
    fcitx5 --disable=all --enable=dbus,dbusfrontend,xcb,keyboard,pinyin,punctuation,fullwidth \
        >"$scratch/im.log" 2>&1 &
    at_exit "kill $!; wait $!"
    wait_until "$patience" fcitx5-remote >/dev/null 2>&1 || fail "fcitx5 did not start: $(cat "$scratch/im.log")"
    export QT_IM_MODULE=fcitx
}
# fcitx5-remote: 1 while a text box has the input focus, 2 once the input method is on.
fcitx5_state() { [ "$(fcitx5-remote)" = "$1" ]; }
switch_on_fcitx5() {
    wait_until "$patience" fcitx5_state 1 || fail "fcitx5 sees no focused text box: $(cat "$out")"
    xdotool key ctrl+space
    wait_until "$patience" fcitx5_state 2 || fail "Ctrl+Space did not switch to pinyin"
    echo "ok: fcitx5 $(fcitx5 --version) with pinyin serves the main parameter's box"
}

# ibus with libpinyin, which starts in Chinese mode; Shift+Space for its full-width letters,
# which have no key by default (its settings read from a key file, not dconf).
start_ibus() {
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    printf "[com/github/libpinyin/ibus-libpinyin/libpinyin]\nletter-switch='<Shift>space'\n" \
        >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    export GSETTINGS_BACKEND=keyfile IBUS_ADDRESS=unix:path=$scratch/ibus
    ibus-daemon --panel=disable --emoji-extension=disable --address="$IBUS_ADDRESS" \
        >"$scratch/im.log" 2>&1 &
    at_exit "kill $!; wait $!"
    wait_until "$patience" ibus_engine libpinyin || fail "ibus did not start: $(cat "$scratch/im.log")"
    export QT_IM_MODULE=ibus
}
# Sets the engine (ibus engine's status says nothing) and checks it is the one in use.
ibus_engine() { ibus engine "$1" 2>/dev/null; [ "$(ibus engine 2>/dev/null)" = "$1" ]; }
switch_on_ibus() {
    ibus_engine libpinyin || fail "ibus does not take libpinyin"
    echo "ok: $(ibus version) with libpinyin serves the main parameter's box"
}

"start_$input_method"
start_program -s stdin "$program"
out=$program_out
click_control "$main" TD
"switch_on_$input_method"

# The boxes as the driver reports them: "TD-TEXT<tab>RESULT<tab>TOOLTIP".
answers() { grep -c '^texts' "$out" || true; }
boxes() {
    local before
    before=$(answers)
    echo texts >&"$program_in"
    wait_until "$patience" answered_since "$before" || fail "the session driver does not answer: $(cat "$out")"
    grep '^texts' "$out" | tail -n 1 | cut -f 2-
}
answered_since() { [ "$(answers)" -gt "$1" ]; }
boxes_show() {
    seen=$(boxes) || exit 1 # boxes has said why
    [ "$seen" = "$1" ]
}

# query WHAT TD-TEXT RESULT TOOLTIP KEY...: in the main parameter's box, selects all and presses
# the keys, then 查询; the boxes must come to show the texts.
query() {
    local what=$1 want seen
    want=$(printf '%s\t%s\t%s' "$2" "$3" "$4")
    shift 4
    click_control "$main" TD
    xdotool key ctrl+a
    xdotool key --delay 50 "$@"
    click_control "$main" Command查询
    wait_until "$patience" boxes_show "$want" ||
        fail "$what: the boxes show '${seen//$'\t'/ | }', not '${want//$'\t'/ | }'"
    echo "ok: $what: ${want//$'\t'/ | }"
}

# Shift+Space, with the box focused, switches between full and half width.
query "full-width 5 0" "５０" 0.012 "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm" \
    shift+space 5 0
query "full-width 1 0 . 5" "１０。５" 0.006 "L = 10.5 mm（10 < L ≤ 16），7 级：0.006 mm = 6 µm" \
    1 0 period 5
query "half-width . 5" "。5" 0.005 "L = 0.5 mm（0 < L ≤ 10），7 级：0.005 mm = 5 µm" \
    shift+space period 5
query "pinyin wushi" "五十" "" "主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内" \
    w u s h i space

echo exit >&"$program_in"
ended_by_exit "$app" "the program"
echo "ok: Exit ends the program"
