#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a user meets it, in a fresh Wine prefix on an X server: a silent install into
# %LOCALAPPDATA%\Programs\Velkaro with its Start-menu shortcut, its licences and its entry in
# Settings > Apps; the installed program goes through the whole session; an installer of a later
# version upgrades it in place to one entry, the older one is then refused; the silent uninstall
# leaves nothing behind. Screenshots go to SCREENSHOT_DIR.
#   installer_test.sh SETUP_EXE SCREENSHOT_DIR MAKE_PACKAGES_ARGUMENT...
# The last arguments are those of packaging/windows/make_packages.sh, which makes the later version.
set -euo pipefail
setup=$(realpath "$1")
shots=$(realpath -m "$2")
shift 2
package_args=("$(realpath "$1")" "${@:2}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/x11_helpers.sh"
source "$here/../system/x11_user_steps.sh"
source "$here/wine_env.sh"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkaro'

unset WINEPATH WAYLAND_DISPLAY
for name in $(compgen -e); do
    if [[ $name == WINEQT_* || $name == QT_* ]]; then unset "$name"; fi
done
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

install_dir="$(folder LOCALAPPDATA)\\Programs\\Velkaro"
start_menu_link="$(folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Velkaro.lnk"
desktop_link="$(folder USERPROFILE)\\Desktop\\Velkaro.lnk"
dir=$(unix "$install_dir")

# The installer's pages are Chinese; their window title says so. (Wine draws the CJK text of its
# dialogs here with no font for it: the screenshot shows boxes.)
wine "$setup" &
pages=$!
at_exit "kill $pages 2>/dev/null"
# visible_window NAME-PATTERN: sets window to the first visible window of that name.
visible_window() {
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ]
}
wait_until 30 visible_window '^Velkaro 1\.00 安装$' ||
    fail "no window 'Velkaro 1.00 安装' (the installer's first page, in Chinese)"
sleep 1 # the page's controls are drawn after the window maps
import -window root "$shots/installer_welcome.png"
kill "$pages"
wait "$pages" 2>/dev/null || true
echo "ok: the installer's pages are in Simplified Chinese (Velkaro 1.00 安装)"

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
    "UninstallString|\"$install_dir\\uninstall.exe\"" \
    "QuietUninstallString|\"$install_dir\\uninstall.exe\" /S"; do
    name=${row%%|*} want=${row#*|}
    [ "$(value "$name")" = "$want" ] || fail "$name is '$(value "$name")', not '$want'"
done
size=$(($(value EstimatedSize)))
kib=$(du -sk "$dir" | cut -f1)
((size > kib * 9 / 10 && size < kib * 11 / 10)) || fail "EstimatedSize $size KiB, installed $kib KiB"
echo "ok: the uninstall key names the program, version, publisher, folder, icon, both uninstall commands and $size KiB"

/usr/bin/python3 "$here/licence_test.py" "$dir"

cd "$dir"
wine velkaro.exe &
run_session $! "$shots" 60
cd "$work"

# The later version, made from the same files.
bash "$here/../../packaging/windows/make_packages.sh" "${package_args[0]}" 1.01 "${package_args[@]:2}" \
    "$work/setup-1.01.exe"
wine "$work/setup-1.01.exe" /S || fail "the upgrade ended with status $?"
[ "$(entries)" -eq 1 ] || fail "$(entries) entries in Settings > Apps after the upgrade"
[ "$(value DisplayVersion)" = 1.01 ] || fail "the entry says $(value DisplayVersion) after the upgrade"
wrestool -x --raw -t 16 "$dir/uninstall.exe" | tr -d '\0' | grep -q 'ProductVersion1\.01' ||
    fail "the uninstaller in $install_dir is not that of 1.01"
if [ ! -f "$dir/velkaro.exe" ] || [ ! -f "$link" ]; then fail "the upgrade lost the program or its shortcut"; fi
echo "ok: 1.01 over 1.00: one entry, version 1.01, the new uninstaller, the shortcut kept"

status=0
wine "$setup" /S || status=$?
[ "$status" -eq 3 ] || fail "installing 1.00 over 1.01 ended with status $status, not 3 (refused)"
[ "$(value DisplayVersion)" = 1.01 ] || fail "the refused downgrade changed the entry"
wine "$setup" &
refusal=$!
wait_until 20 visible_window '^Velkaro 1\.00' || fail "no message for the refused downgrade"
box=$window
import -window root "$shots/installer_downgrade_refused.png"
# Dismissed as a user does, with Return; on a loaded machine the box may not have the focus or
# take keys yet, so until the installer has ended (and no longer than ten seconds).
dismissed() {
    ended "$refusal" && return
    xdotool windowfocus "$box" key Return 2>/dev/null || true
    return 1
}
wait_until 10 dismissed || fail "the refused downgrade's message does not close on Return"
status=0
wait "$refusal" || status=$?
[ "$status" -eq 3 ] || fail "the refused downgrade ended with status $status"
echo "ok: 1.00 over 1.01 is refused, silently with status 3 and with a message otherwise"

uninstall=$(value QuietUninstallString)
start=$(date +%s%N)
eval "wine ${uninstall//\\/\\\\}" || fail "the silent uninstall ended with status $?"
# The uninstaller runs from a copy of itself in the temporary folder, to be able to remove itself.
wait_until 20 test ! -e "$dir" || fail "left after uninstalling: $(cd "$dir" && find . | head)"
[ ! -e "$link" ] || fail "the Start-menu shortcut is left"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is left"
echo "ok: the silent uninstall removed the folder, the shortcut and the key" \
    "in $(seconds_since "$start") s"
