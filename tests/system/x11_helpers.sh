# SPDX-License-Identifier: MIT
# Shared by the X server tests (sourced): a private Xvfb, and the built
# program's windows as the X server sees them; with helpers.sh.

# shellcheck source=tests/system/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"

# start_xvfb WIDTH HEIGHT [alone]: a new X server on a free display, as DISPLAY. "alone": in a
# session of its own (setsid), for a test that stops it (kill -STOP); see start_window_manager.
start_xvfb() {
    screen_w=$1 screen_h=$2
    local display_fd display_number own_session=()
    [ "${3:-}" != alone ] || own_session=(setsid)
    # What the helpers below run: the server, its window list and properties, the pointer and
    # the keys, and the check that a click has gone through.
    require_commands Xvfb xwininfo xprop xdotool python3
    exec {display_fd}<> <(:)
    # -noreset: the server resets when its last client leaves, and a client connecting then (a
    # window manager while a poll's xprop has just gone) is refused.
    "${own_session[@]}" Xvfb -displayfd "$display_fd" -screen 0 "${screen_w}x${screen_h}x24" \
        -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    at_exit "kill $xvfb 2>/dev/null"
    read -r -t "$patience" -u "$display_fd" display_number || fail "Xvfb did not start"
    export DISPLAY=":$display_number"
}

# start_window_manager COMMAND...: starts it on $DISPLAY (its pid in $manager) and waits until it
# has taken over the screen. In a session of its own, as a test stops it (kill -STOP): should the
# test's process group lose its last parent outside it while a member is stopped (a run started in
# the background from a shell that has since ended), the kernel hangs up every member and
# continues it, the X server and the program too; alone, the stop concerns no one else.
start_window_manager() {
    local log
    log=$(mktemp)
    at_exit "rm -f '$log'"
    setsid "$@" >"$log" 2>&1 &
    manager=$!
    at_exit "kill $manager 2>/dev/null"
    wait_until "$patience" window_manager_running || fail "$1 did not start: $(cat "$log")"
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Prints the ids of the mapped windows titled "Velkaro", framed or not, of
# the program built for Linux or for Windows (under Wine).
velkaro_windows() {
    xwininfo -root -tree | awk '/"Velkaro": \("velkaro(\.exe)?"/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
    done
    return 0
}

# Waits until exactly $1 windows are mapped, for at most $2 seconds ($patience);
# prints their ids.
wait_for_windows() {
    local ids
    wait_until "${2:-$patience}" windows_mapped "$1" ||
        fail "expected $1 mapped Velkaro window(s), found: ${ids:-none}"
    printf '%s\n' "$ids"
}
# Waits, as wait_for_windows does (for at most $2 seconds), until two windows are mapped, one of
# them window $1; prints the other's id.
other_window() {
    local ids id
    ids=$(wait_for_windows 2 "${2:-$patience}") || exit 1
    for id in $ids; do [ "$id" = "$1" ] || echo "$id"; done
}
windows_mapped() { # COUNT; sets ids
    ids=$(velkaro_windows)
    [ "$(printf '%s' "$ids" | grep -c .)" -eq "$1" ]
}

# ---- The program, and its controls found by name ---------------------------------------------
# How control finds a control: "driver", by its objectName, from the session driver plugin loaded
# into the program (the plugin folder in $session_driver), which leaves the program's
# accessibility off as a desktop without a screen reader has it; "atspi", by the role and name a
# screen reader reads (accessible_controls), through an accessibility bus already running (see
# accessibility_session.sh), where no driver is at hand.
controls_by=driver
declare -A accessible_controls=([TD]="text|主参数(mm)" [Cdj]="combo box|" [Tgcz]="text|公差值(mm)"
    [Command查询]="push button|查询" [Command退出]="push button|退出"
    [Command应用举例]="push button|应用举例" [Picture1]="image|")

# start_program [-t SECONDS] [-s STEPS] [-e] [NAME=VALUE...] COMMAND [ARGUMENT...]: starts the
# program (COMMAND may be wine, for the Windows one) as process $app, with the NAME=VALUE settings
# added to the environment (with -e: in place of it), and waits SECONDS ($patience) for its main window,
# whose id it sets in $main. With controls_by=driver the session driver is loaded into it,
# reports where the controls are and then takes STEPS; its lines go to the file $program_out;
# with "stdin" among the STEPS, the driver's input is written to file descriptor $program_in.
# The program is killed at exit unless $app has been emptied.
start_program() {
    local seconds=$patience steps=places settings=() driver=() fifo=/dev/null clean=()
    while [[ ${1:-} == -[tse] ]]; do
        case $1 in
            -t) seconds=$2 && shift ;;
            -s) steps+=+$2 && shift ;;
            -e) clean=(-i) ;;
        esac
        shift
    done
    while [[ ${1:-} == *=* ]]; do
        settings+=("$1")
        shift
    done
    if [ "$controls_by" = driver ]; then
        compgen -G "${session_driver:-}/generic/*velkaro_session_driver.*" >/dev/null ||
            fail "no session driver plugin in '${session_driver:-}/generic'"
        if [ "$1" = wine ]; then # Wine hands WINEQT_* on as QT_*
            driver=("WINEQT_PLUGIN_PATH=$(winepath -w "$session_driver" 2>/dev/null)"
                "WINEQT_QPA_GENERIC_PLUGINS=velkaro_session_driver:$steps")
        else
            driver=("QT_PLUGIN_PATH=$session_driver" "QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:$steps")
        fi
    fi
    program_out=$(mktemp)
    at_exit "rm -f '$program_out'"
    if [[ +$steps+ == *+stdin+* ]]; then
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        at_exit "rm -f '$fifo'"
        # Read and write: opened so, it does not wait for the program; which gets it closed.
        exec {program_in}<>"$fifo"
    fi
    if [ -z "${program_killed_at_exit:-}" ]; then
        # shellcheck disable=SC2016 # $app is read at exit
        at_exit 'kill ${app:-} 2>/dev/null'
        program_killed_at_exit=1
    fi
    if [ "$fifo" = /dev/null ]; then
        env "${clean[@]}" "${settings[@]}" "${driver[@]}" "$@" </dev/null >"$program_out" &
    else
        env "${clean[@]}" "${settings[@]}" "${driver[@]}" "$@" <"$fifo" >"$program_out" {program_in}>&- &
    fi
    # shellcheck disable=SC2034 # for the scripts that start it
    app=$! main=$(wait_for_windows 1 "$seconds") || exit 1
}

# control WINDOW NAME: "x y width height" of the control named NAME (its objectName), of what can
# be seen of it, in pixels from the top-left corner of the client area of window WINDOW, which
# holds it. Fails, naming it, when the program shows no such control.
control() {
    local place
    if [ "$controls_by" = driver ]; then
        wait_until "$patience" driver_placed "$2" ||
            fail "no control named $2 in sight in the program's windows; the session driver places:" \
                "$(awk '$1 == "control" {print $3}' "$program_out" | sort -u | paste -sd ' ')"
    else
        local spec=${accessible_controls[$2]:-} x y w h left top width height right bottom
        [ -n "$spec" ] || fail "no accessible role and name known for the control named $2"
        place=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/control_place.py" "$spec") ||
            fail "no control named $2 ($spec) in the program's windows through AT-SPI"
        read -r x y w h < <(geometry "$1")
        read -r left top width height <<<"$place"
        # Window-relative, and cut to the window, as the driver's: the part in sight.
        left=$((left - x)) top=$((top - y))
        right=$((left + width)) bottom=$((top + height))
        ((left > 0)) || left=0
        ((top > 0)) || top=0
        ((right < w)) || right=$w
        ((bottom < h)) || bottom=$h
        ((left < right && top < bottom)) || fail "the control named $2 ($spec) is out of sight"
        place="$left $top $((right - left)) $((bottom - top))"
    fi
    echo "$place"
}
# NAME; sets place, from the driver's last line for it (the Windows one's end in CR LF).
driver_placed() {
    place=$(awk -v name="$1" '{sub(/\r$/, "")}
        $1 == "control" && $3 == name {p = $4 " " $5 " " $6 " " $7} END {print p}' "$program_out")
    [ -n "$place" ]
}

# control_point WINDOW NAME [ACROSS DOWN]: "x y", window-relative, of the point ACROSS and DOWN
# percent (50, the middle) into the control named NAME.
control_point() {
    local place x y w h
    place=$(control "$1" "$2") || exit 1
    read -r x y w h <<<"$place"
    echo "$((x + w * ${3:-50} / 100)) $((y + h * ${4:-50} / 100))"
}

# click_control WINDOW NAME [CLICKS [DELAY]]: clicks, as click does, the middle of the control
# named NAME.
click_control() {
    local point x y
    point=$(control_point "$1" "$2") || exit 1
    read -r x y <<<"$point"
    click "$1" "$x" "$y" "${@:3}"
}

# window_titled PATTERN [SECONDS]: prints the id of the first visible window whose title matches
# PATTERN as soon as there is one; false after SECONDS (30).
window_titled() {
    local titled
    wait_until "${2:-30}" visible_window_titled "$1" || return 1
    echo "$titled"
}
visible_window_titled() { # PATTERN; sets titled
    titled=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$titled" ]
}

geometry() { # id -> "x y w h"
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Moves the pointer to the screen's top-left corner, over no window of the program, so that no
# control is drawn hovered and no tooltip comes up.
park_pointer() { xdotool mousemove 0 0; }

# Clicks at window-relative x,y of window $1; $4 is the number of clicks,
# $5 the time between them in ms. Returns once the X server has let the click
# through, as a person sees a button go down and up before moving on: a window
# manager may hold a click (mutter's click-to-focus grab, still on a window it
# has just mapped and focused while it is busy), and a release it lets through
# after the pointer has moved on lands where the pointer is then, beside the
# button pressed, which then does nothing.
click() {
    local x y _
    read -r x y _ < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay "${5:-80}" 1
    wait_until "$patience" pointer_buttons_up || fail "a window manager holds the click on window $1"
}
pointer_buttons_up() {
    # -S: no site packages to load, a third quicker to start (80 ms a query).
    [ "$(python3 -S "$(dirname "${BASH_SOURCE[0]}")/pointer_buttons.py")" = 0 ]
}

# run_isolated: called at the top of a test script, runs the script again, with the same
# arguments, in namespaces of its own (mounts, network, process ids) with a private /tmp and a
# private session bus, and exits with its status; returns in the script run so. X servers then
# cannot clash with other tests, not even those at the fixed display numbers that mutter and kwin
# pick for XWayland (/tmp/.X11-unix, the lock files, the abstract sockets and the X servers'
# compiled keymaps in /var/lib/xkb are private), and every process the test starts ends with it.
# A checkout or build under /tmp stays in sight: the entries of /tmp that the scripts, the
# arguments and the working folder lie in (as given, and through symlinks) are mounted into the
# private /tmp again.
run_isolated() {
    [ -n "${VELKARO_ISOLATED:-}" ] && return
    local as_root=() keep
    [ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
    keep=$(tmp_entries "${BASH_SOURCE[0]}" "${BASH_SOURCE[-1]}" "$PWD" "$@")
    # shellcheck disable=SC2016 # expanded by the inner shell
    VELKARO_ISOLATED=1 VELKARO_TMP_KEEP=$keep exec unshare "${as_root[@]}" --mount --net --pid \
        --fork --kill-child bash -c '
        exec {host_tmp}</tmp
        mount -t tmpfs velkaro-tmp /tmp && mkdir -m 1777 /tmp/.X11-unix || exit
        # The X servers write their compiled keymaps there, named by the display alone: every
        # isolated test has display :0, and a server that reads the half-written keymap of
        # another test dies (XKB: Failed to compile keymap).
        if [ -d /var/lib/xkb ]; then mount -t tmpfs velkaro-xkb /var/lib/xkb || exit; fi
        while IFS= read -r entry; do
            [ -n "$entry" ] || continue
            # Through the host /tmp held open, uncanonicalized: its path now names the new one.
            # Recursively: the checkout may be a mount below the entry, as in a Debian root.
            host=/proc/self/fd/$host_tmp/$entry
            if [ -L "$host" ]; then
                cp -P "$host" "/tmp/$entry"
            elif [ -d "$host" ]; then
                mkdir "/tmp/$entry" && mount --no-canonicalize --rbind "$host" "/tmp/$entry"
            fi || exit
        done <<<"$VELKARO_TMP_KEEP"
        exec {host_tmp}<&-
        unset VELKARO_TMP_KEEP
        source "$1" || exit
        shift
        dbus-run-session --config-file="$(private_bus_config /tmp)" -- bash "$@"
    ' isolated "${BASH_SOURCE[0]}" "${BASH_SOURCE[-1]}" "$@"
}

# tmp_entries PATH...: the entries of /tmp (a line each, once) that the PATHs lie in, as given
# (relative ones from the working folder) and with symlinks resolved; none that the X servers use.
tmp_entries() {
    local path resolved
    for path in "$@"; do
        [[ $path == /* ]] || path=$PWD/$path
        for resolved in "$path" "$(realpath -m -- "$path")"; do
            [[ $resolved == /tmp/?* ]] || continue
            resolved=${resolved#/tmp/}
            resolved=${resolved%%/*}
            [[ $resolved == .X* ]] || printf '%s\n' "$resolved"
        done
    done | sort -u
}

# private_bus_config DIR: writes DIR/bus.conf, for dbus-run-session --config-file: a session bus
# that lets every client talk and own names but starts no service itself, so that no installed
# daemon (an input method, a portal) is activated behind the test's back; prints its path.
private_bus_config() {
    cat >"$1/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    echo "$1/bus.conf"
}
