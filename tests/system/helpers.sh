# SPDX-License-Identifier: MIT
# Sourced by every test script (and by x11_helpers.sh): failing, clean-up at exit, and waiting on
# a condition rather than for a time.

# How long a helper waits for what it expects (a server up, a window mapped, a click let through,
# a program ended) before it fails: a bound against a hang, not a speed the test asks for, so
# long enough for a machine whose every core is busy with other work.
patience=60

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# at_exit COMMAND: run when the sourcing shell exits, the last one added first; the one exit trap.
exit_actions=()
at_exit() { exit_actions=("$1" "${exit_actions[@]}"); }
run_exit_actions() {
    local action
    for action in "${exit_actions[@]}"; do eval "$action" || true; done
}
trap run_exit_actions EXIT

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, polled every 0.1 s; false
# after SECONDS.
wait_until() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return
        sleep 0.1
    done
    return 1
}

# require_commands COMMAND...: fails at once, naming the first COMMAND not installed, rather than
# later with what its absence looks like.
require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null || fail "$command is not installed: this test needs $*"
    done
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

# ended_by_exit PID WHAT [AFTER [SECONDS]]: after a click on Exit (or AFTER), the process PID
# (WHAT, for the messages) ends within SECONDS ($patience) and with status 0.
ended_by_exit() {
    wait_until "${4:-$patience}" ended "$1" || fail "$2 still runs after ${3:-Exit}"
    wait "$1" || fail "$2 ended with status $? after ${3:-Exit}"
}

# identical_builds FIRST SECOND FILE...: each FILE, relative to both folders, is byte for byte
# the same in both builds; says so for each, and shows what differs (diffoscope, where it is
# installed) for those that are not. Returns 1 when any differs.
identical_builds() {
    local first=$1 second=$2 file status=0
    shift 2
    for file in "$@"; do
        if cmp -s "$first/$file" "$second/$file"; then
            echo "ok: $file identical ($(sha256sum <"$first/$file" | cut -c1-16))"
        else
            echo "FAIL: $file differs between the builds" >&2
            if command -v diffoscope >/dev/null; then
                diffoscope --text - "$first/$file" "$second/$file" | head -n 150 || true
            fi
            status=1
        fi
    done
    return "$status"
}
