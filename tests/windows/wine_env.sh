# SPDX-License-Identifier: MIT
# Sourced after x11_helpers.sh by the scripts that run Windows programs here.
#   make_wine_prefix DIR    a fresh 64-bit Wine prefix in DIR, on the current DISPLAY, with its
#                           wineserver kept running; all of it removed when the shell exits
#   restart_wine_server     restarts that server, so that it reads the settings made since

make_wine_prefix() {
    export WINEPREFIX=$1/prefix WINEARCH=win64 WINEDEBUG=-all
    # Debian's Wine 10 aborts at start when TMPDIR is set and /run/user/UID is missing (it frees
    # the variable's own string), so Wine picks its server's folder alone; removed below.
    unset TMPDIR
    # Nothing here needs Mono or Gecko, whose installers would wait for a click, nor menu
    # entries and file types for the user's desktop.
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    mkdir -p "$WINEPREFIX"
    at_exit "rm -rf '$WINEPREFIX'"
    at_exit "remove_wine_server_dir '$WINEPREFIX' $(wine_server_dir_name "$WINEPREFIX")"
    # Kept running, the server saves each program start about three seconds.
    wineserver -p
    at_exit "WINEPREFIX='$WINEPREFIX' wineserver -k; WINEPREFIX='$WINEPREFIX' wineserver -w"
    wineboot --init >/dev/null 2>&1 || fail "wineboot could not set up $WINEPREFIX"
}

# Restarts the prefix's server, for settings that Wine 10 reads only when it starts (the DPI).
restart_wine_server() {
    wineserver -k && wineserver -w
    wineserver -p
    wineboot >/dev/null 2>&1 || fail "wineboot could not restart $WINEPREFIX"
}

# The name of the folder of a prefix's server, Wine's own: the prefix's device and inode.
wine_server_dir_name() {
    printf 'server-%s-%x' "$(stat -c %D "$1")" "$(stat -c %i "$1")"
}

# remove_wine_server_dir PREFIX NAME: the server's folder, wherever this Wine made it: under
# /run/user/UID/wine or /tmp/.wine-UID, or in a folder of its own under /tmp that Debian's Wine
# names in the prefix when /run/user/UID is missing.
remove_wine_server_dir() {
    local uid own
    uid=$(id -u)
    rm -rf "/run/user/$uid/wine/$2" "/tmp/.wine-$uid/$2"
    own=$(cat "$1/wineserver" 2>/dev/null) || return 0
    if [[ $own =~ ^wine-[A-Za-z0-9]{6}$ ]]; then rm -rf "/tmp/$own"; fi
}

# keep_host_out: nothing of the build or the host reaches the Windows programs run from here on:
# no DLL folders of the build, no Wayland, no Qt settings (Wine hands WINEQT_* on as QT_*).
keep_host_out() {
    local name
    unset WINEPATH WAYLAND_DISPLAY
    for name in $(compgen -e); do
        if [[ $name == WINEQT_* || $name == QT_* ]]; then unset "$name"; fi
    done
}

# Sets a value under HKEY_CURRENT_USER\Software\Wine: make_wine_setting KEY NAME VALUE.
make_wine_setting() {
    wine reg add "HKCU\\Software\\Wine\\$1" /v "$2" /d "$3" /f >/dev/null 2>&1 ||
        fail "could not set $1\\$2"
}
