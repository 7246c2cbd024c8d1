# SPDX-License-Identifier: MIT
# Sourced after x11_helpers.sh by the scripts that run Windows programs here.
#   make_wine_prefix DIR    a fresh 64-bit Wine prefix in DIR, on the current DISPLAY, with its
#                           wineserver kept running; all of it removed when the shell exits

make_wine_prefix() {
    export WINEPREFIX=$1/prefix WINEARCH=win64 WINEDEBUG=-all
    # The server's socket goes to TMPDIR: in DIR too, so that nothing is left behind.
    export TMPDIR=$1/tmp
    # Nothing here needs Mono or Gecko, whose installers would wait for a click, nor menu
    # entries and file types for the user's desktop.
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    mkdir -p "$WINEPREFIX" "$TMPDIR"
    at_exit "rm -rf '$WINEPREFIX' '$TMPDIR'"
    # Kept running, the server saves each program start about three seconds.
    wineserver -p
    at_exit "WINEPREFIX='$WINEPREFIX' TMPDIR='$TMPDIR' wineserver -k"
    wineboot --init >/dev/null 2>&1 || fail "wineboot could not set up $WINEPREFIX"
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
