#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a user meets it, in a fresh Wine prefix on an X server: a silent install into
# %LOCALAPPDATA%\Programs\Velkaro with its Start-menu shortcut, its licences and its entry in
# Settings > Apps; the installed program goes through the whole session; an installer of a later
# version, run while the program runs (Wine, like Windows, refuses to overwrite the files of a
# running program), changes nothing and ends with status 4, silently or on Cancel, and upgrades
# it in place to one entry on Retry once the program is closed; the older one is then refused;
# the uninstaller refuses likewise while the program runs, and otherwise leaves nothing behind,
# in %TEMP% and HKLM neither; a quoted /D= folder with spaces and Chinese is installed into.
# The program's controls are found by name through the session driver plugin, the boxes' buttons
# by their rectangles as Windows gives them (WINDOW_RECTS_EXE). Screenshots go to SCREENSHOT_DIR.
#   installer_test.sh SETUP_EXE DRIVER_PLUGIN_PATH WINDOW_RECTS_EXE SCREENSHOT_DIR MAKE_PACKAGES_ARGUMENT...
# The last arguments are those of packaging/windows/make_packages.sh, which makes the later version.
set -euo pipefail
setup=$(realpath "$1")
session_driver=$(realpath "$2")
rects_exe=$(realpath "$3")
shots=$(realpath -m "$4")
shift 4
package_args=("$(realpath "$1")" "${@:2}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/x11_helpers.sh"
source "$here/../system/x11_user_steps.sh"
source "$here/wine_env.sh"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkaro'

keep_host_out
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-setup.XXXXXX")
at_exit "rm -rf '$work'"
FONTCONFIG_FILE=$(dejavu_only "$work")
export FONTCONFIG_FILE
title_bar=30
start_xvfb 1024 768
make_wine_prefix "$work"
mkdir -p "$shots"

seconds_since() { local ms=$((($(date +%s%N) - $1) / 1000000)); printf '%d.%01d' $((ms / 1000)) $((ms % 1000 / 100)); }
# folder NAME: a folder of the user's, as a Windows path
folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix() { winepath -u "$1" 2>/dev/null; }
# value NAME: a value of the uninstall key, empty when there is none
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'; }
# entries: how many entries of Settings > Apps are named Velkaro
entries() {
    local sub
    wine reg query "${key%\\*}" 2>/dev/null | tr -d '\r' | grep -i '^HKEY.*[\]Uninstall[\]' |
        while read -r sub; do
            wine reg query "$sub" /v DisplayName 2>/dev/null | tr -d '\r' | grep -q ' Velkaro$' && echo "$sub"
        done | grep -c . || true
}

# state: what "nothing changed" compares: every installed file with its checksum, the uninstall
# key and the Start-menu shortcut
state() {
    (cd "$dir" 2>/dev/null && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
    wine reg query "$key" 2>/dev/null | tr -d '\r'
    ls "$link" 2>&1
}
# start_installed: starts the installed velkaro.exe and waits for its window; its pid in $installed
start_installed() {
    cd "$dir"
    start_program -t 60 wine velkaro.exe
    cd "$work"
    installed=$app
}
stop_installed() {
    kill "$installed"
    wait_until "$patience" ended "$installed" || fail "velkaro.exe does not end"
}
window() { window_titled "$1" || fail "no window titled $1"; }
# press_until_ended KEY PID: presses KEY in the windows titled Velkaro 1.01 (a box, then the installer's
# pages) until the process PID has ended, for at most a minute; a key may reach a page before it
# takes keys, so it is pressed again
press_until_ended() {
    wait_until 60 ended_or_pressed "$@" || fail "the installer or uninstaller still runs after a minute of $1"
}
ended_or_pressed() { # KEY PID: true once PID has ended; else presses KEY once
    local id
    ended "$2" && return
    id=$(xdotool search --onlyvisible --name '^Velkaro 1\.01' 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then xdotool windowfocus "$id" key "$1" 2>/dev/null || true; fi
    return 1
}
# refused WHAT STATE COMMAND...: COMMAND ends with status 4 and leaves STATE as it was
refused() {
    local what=$1 before=$2 status=0
    shift 2
    "$@" || status=$?
    [ "$status" -eq 4 ] || fail "$what ended with status $status, not 4 (in use)"
    [ "$(state)" = "$before" ] || fail "$what changed the installation: $(diff <(echo "$before") <(state))"
}
# uninstall NAME: runs the command in the uninstall key's value NAME, as Settings > Apps does; the
# program by its Unix path, with which wine hands on the exit status of a program with windows
uninstall() {
    local command exe arguments
    command=$(value "$1")
    exe=${command#\"} && exe=${exe%%\"*}
    arguments=${command#\"*\" }
    # Split at spaces as Windows' command line is: _?= takes the rest of it, spaces and all.
    eval "wine \"$(unix "$exe")\" ${arguments//\\/\\\\}"
}
interactive() { # COMMAND...: runs it, waits for its box, screenshot, Cancel
    "$@" &
    local pid=$! status=0 place x y w h
    window '^Velkaro 1\.01' >/dev/null
    import -window root "$shots/$shot.png"
    # Clicked, as keys may go to the program's window: Cancel (IDCANCEL), where Windows has it.
    place=$(wine "$rects_exe" control 'Velkaro 1.01' 2 | tr -d '\r') || fail "no Cancel in the box"
    read -r x y w h <<<"$place"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    wait_until "$patience" ended "$pid" || fail "the box does not close on Cancel"
    wait "$pid" || status=$?
    return "$status"
}

install_dir="$(folder LOCALAPPDATA)\\Programs\\Velkaro"
start_menu_link="$(folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Velkaro.lnk"
desktop_link="$(folder USERPROFILE)\\Desktop\\Velkaro.lnk"
dir=$(unix "$install_dir")
temp=$(unix "$(folder TEMP)")

# The installer's pages are Chinese; their window title says so. (Wine draws the CJK text of its
# dialogs here with no font for it: the screenshot shows boxes.)
wine "$setup" &
pages=$!
at_exit "kill $pages 2>/dev/null"
window_titled '^Velkaro 1\.00 安装$' >/dev/null ||
    fail "no window 'Velkaro 1.00 安装' (the installer's first page, in Chinese)"
sleep 1 # the page's controls are drawn after the window maps
import -window root "$shots/installer_welcome.png"
kill "$pages"
wait "$pages" 2>/dev/null || true
echo "ok: the installer's pages are in Simplified Chinese (Velkaro 1.00 安装)"
# What is in %TEMP% from here on: the installer killed above had no chance to clean up.
temp_before=$(ls -A "$temp")

start=$(date +%s%N)
wine "$setup" /S || fail "the silent install ended with status $?"
echo "ok: silent install in $(seconds_since "$start") s"
for file in velkaro.exe uninstall.exe platforms/qwindows.dll; do
    [ -f "$dir/$file" ] || fail "no $file in $install_dir: $(ls "$dir" 2>&1)"
done
echo "ok: installed into $install_dir"

link=$(unix "$start_menu_link")
[ -f "$link" ] || fail "no Start-menu shortcut $start_menu_link"
target=$(/usr/bin/python3 "$here/shell_link.py" "$link")
[ "${target,,}" = "${install_dir,,}\\velkaro.exe" ] ||
    fail "the Start-menu shortcut points at $target, not $install_dir\\velkaro.exe"
[ ! -e "$(unix "$desktop_link")" ] || fail "a desktop shortcut nobody asked for"
echo "ok: the Start-menu shortcut points at velkaro.exe; no desktop shortcut"

for row in "DisplayName|Velkaro" "DisplayVersion|1.00" "Publisher|The Velkaro developers" \
    "DisplayIcon|$install_dir\\velkaro.exe,0" "InstallLocation|$install_dir" \
    "UninstallString|\"$install_dir\\uninstall.exe\" _?=$install_dir" \
    "QuietUninstallString|\"$install_dir\\uninstall.exe\" /S _?=$install_dir"; do
    name=${row%%|*} want=${row#*|}
    [ "$(value "$name")" = "$want" ] || fail "$name is '$(value "$name")', not '$want'"
done
size=$(($(value EstimatedSize)))
kib=$(du -sk "$dir" | cut -f1)
((size > kib * 9 / 10 && size < kib * 11 / 10)) || fail "EstimatedSize $size KiB, installed $kib KiB"
echo "ok: the uninstall key names the program, version, publisher, folder, icon, both uninstall commands and $size KiB"

/usr/bin/python3 "$here/licence_test.py" "$dir"

cd "$dir"
park_pointer # the first screenshot is the reference for later ones
start_program -t 60 wine velkaro.exe
run_session "$shots"
cd "$work"

# The later version, made from the same files, over the running 1.00. The program is marked,
# so that a whole upgrade shows in every file being that of the package.
tree=$(echo "${package_args[0]}"/package/velkaro-*-win64)
bash "$here/../../packaging/windows/make_packages.sh" "${package_args[0]}" 1.01 "${package_args[@]:2}" \
    "$work/setup-1.01.exe"
printf 'installed 1.00' >>"$dir/velkaro.exe"
start_installed
before=$(state)
refused "the silent upgrade over the running 1.00" "$before" wine "$work/setup-1.01.exe" /S
echo "ok: 1.01 over a running 1.00, silently: status 4, nothing changed"
shot=installer_in_use
refused "Cancel of the upgrade over the running 1.00" "$before" interactive wine "$work/setup-1.01.exe"
echo "ok: 1.01 over a running 1.00: Retry or Cancel; Cancel ends with status 4, nothing changed"

wine "$work/setup-1.01.exe" &
upgrade=$!
window '^Velkaro 1\.01' >/dev/null
stop_installed
# Retry, then each page's default button: Next, I accept, Next, Install, Finish (which starts
# the program).
press_until_ended Return "$upgrade"
wait "$upgrade" || fail "the upgrade ended with status $? after Retry"
[ "$(entries)" -eq 1 ] || fail "$(entries) entries in Settings > Apps after the upgrade"
[ "$(value DisplayVersion)" = 1.01 ] || fail "the entry says $(value DisplayVersion) after the upgrade"
wrestool -x --raw -t 16 "$dir/uninstall.exe" | tr -d '\0' | grep -q 'ProductVersion1\.01' ||
    fail "the uninstaller in $install_dir is not that of 1.01"
diff -r -x uninstall.exe "$tree" "$dir" >&2 || fail "the files in $install_dir are not those of 1.01"
[ -f "$link" ] || fail "the upgrade lost the Start-menu shortcut"
echo "ok: Retry once closed: a whole 1.01 (every file, one entry, the new uninstaller, the shortcut)"
/usr/bin/python3 "$here/version_record_test.py" "$dir/uninstall.exe" \
    "$here/../../assets/velkaro.ico" 1.01 "${package_args[2]}" "${package_args[3]}" \
    "${package_args[4]} 卸载程序"

# The finish page started 1.01; the uninstaller refuses while it runs.
installed=$(xdotool getwindowpid "$(wait_for_windows 1 60)")
before=$(state)
refused "the silent uninstall of the running 1.01" "$before" uninstall QuietUninstallString
shot=uninstaller_in_use
refused "Cancel of the uninstall of the running 1.01" "$before" interactive uninstall UninstallString
stop_installed
echo "ok: the uninstaller, while 1.01 runs: silently status 4, interactively Retry or Cancel (4), nothing changed"

status=0
wine "$setup" /S || status=$?
[ "$status" -eq 3 ] || fail "installing 1.00 over 1.01 ended with status $status, not 3 (refused)"
[ "$(value DisplayVersion)" = 1.01 ] || fail "the refused downgrade changed the entry"
wine "$setup" &
refusal=$!
box=$(window_titled '^Velkaro 1\.00' 20) || fail "no message for the refused downgrade"
import -window root "$shots/installer_downgrade_refused.png"
# Dismissed as a user does, with Return; on a loaded machine the box may not have the focus or
# take keys yet, so until the installer has ended (and no longer than ten seconds).
dismissed() {
    ended "$refusal" && return
    xdotool windowfocus "$box" key Return 2>/dev/null || true
    return 1
}
wait_until "$patience" dismissed || fail "the refused downgrade's message does not close on Return"
status=0
wait "$refusal" || status=$?
[ "$status" -eq 3 ] || fail "the refused downgrade ended with status $status"
echo "ok: 1.00 over 1.01 is refused, silently with status 3 and with a message otherwise"

temp_as_before() { [ "$(ls -A "$temp")" = "$temp_before" ]; }
# uninstalled FOLDER: the uninstall has removed FOLDER, the shortcut and the key, and left nothing
# in %TEMP% nor a delete at reboot under HKLM
uninstalled() {
    # The uninstaller, which cannot delete itself, has cmd.exe do so once it has ended.
    wait_until "$patience" test ! -e "$1" || fail "left after uninstalling: $(cd "$1" && find . | head)"
    [ ! -e "$link" ] || fail "the Start-menu shortcut is left"
    if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall key is left"; fi
    # The uninstaller's own copy in %TEMP% goes the same way, as soon as it has ended.
    wait_until "$patience" temp_as_before || fail "left in %TEMP%: $(ls -A "$temp")"
    if wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations >/dev/null 2>&1; then
        fail "a delete at reboot under HKLM: $(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations)"
    fi
}
start=$(date +%s%N)
uninstall QuietUninstallString || fail "the silent uninstall ended with status $?"
uninstalled "$dir"
echo "ok: the silent uninstall removed the folder, the shortcut and the key, and left nothing in" \
    "%TEMP% or HKLM, in $(seconds_since "$start") s"

# NSIS reads /D= unquoted and last only; quoted, as a folder with spaces invites, it is read too.
chosen='C:\My Apps\直线度 工具\Velkaro'
wine "$setup" /S "/D=$chosen" || fail "the install into '$chosen' ended with status $?"
# (wine reg prints the Chinese of the key's values as question marks: the files tell.)
[ -f "$(unix "$chosen")/velkaro.exe" ] || fail "no velkaro.exe in $chosen"
[ ! -e "$dir" ] || fail "installed into $install_dir, not $chosen"
# _?= takes the rest of the command line, spaces and all, unquoted: one word each for wine.
read -ra folder_words <<<"_?=$chosen"
wine "$(unix "$chosen")/uninstall.exe" /S "${folder_words[@]}" ||
    fail "the silent uninstall from '$chosen' ended with status $?"
uninstalled "$(unix "$chosen")"
echo "ok: a quoted /D=$chosen installs there, and the uninstall removes it"
