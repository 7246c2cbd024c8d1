# SPDX-License-Identifier: MIT
# Shared by the screen-reader tests (sourced, after x11_helpers.sh): a session of their own for
# an accessibility client, the way a desktop session starts one.

# start_accessible_desktop: a private X server under openbox, which activates the windows so that
# the focus is where a user finds it, and the session below.
start_accessible_desktop() {
    start_xvfb 1024 768
    unset WAYLAND_DISPLAY WAYLAND_SOCKET
    start_accessibility_session
    start_window_manager openbox
}

# start_accessibility_session: a scratch HOME and XDG folders (the bus's, the registry's, the
# toolkit's and a screen reader's files stay there, as $scratch), a session bus of its own, and
# on it the accessibility bus with its registry, ready.
start_accessibility_session() {
    scratch=$(mktemp -d)
    at_exit "rm -rf '$scratch'"
    mkdir -m 700 "$scratch/runtime"
    export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
        XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
    local address_fd
    exec {address_fd}<> <(:)
    dbus-daemon --session --nofork --nopidfile --print-address="$address_fd" 2>/dev/null &
    at_exit "kill $! 2>/dev/null"
    read -r -t "$patience" -u "$address_fd" DBUS_SESSION_BUS_ADDRESS || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    at_exit "kill $! 2>/dev/null"
    wait_until "$patience" accessibility_bus || fail "the accessibility bus did not start"
}

# Ready once it gives the accessibility bus's address; asked earlier, the session bus would start
# a second launcher for the program.
accessibility_bus() {
    dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | grep -q 'unix:'
}
