#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How often the program fails to end cleanly on native Wayland: WORKERS headless westons at once,
# each with RUNS starts of the program, ended the five ways wayland_session_test ends it in turn
# (Exit; the main window closed; with the examples window open, Exit, or both windows closed in
# either order; the session driver plugin does it). An end is abnormal when the program is still
# there HANG_SECONDS after its window was exposed (its threads' backtraces are kept when gdb is
# installed, then it is killed), when its exit status is not 0, or when it wrote anything on
# standard error. With LOAD=N, stress-ng --cpu N loads the machine meanwhile: what makes Qt's
# Wayland races show. Used to measure the guards in app/qt_workarounds (doc/qt_workarounds.md).
#   [LOAD=N] wayland_ends.sh BUILD_DIR RUNS WORKERS OUT_DIR [HANG_SECONDS]
# Prints "A abnormal of N ends"; OUT_DIR/abnormal lists them, OUT_DIR/hang.* their backtraces.
set -uo pipefail
build=$1 runs=$2 workers=$3 out=$4 hang=${5:-10}
program=$build/app/velkaro
plugins=$build/tests/system/plugins
if [ ! -x "$program" ] || [ ! -d "$plugins/generic" ]; then
    echo "wayland_ends.sh: no program and session driver in $build" >&2
    exit 2
fi
mkdir -p "$out"
rm -f "$out"/abnormal "$out"/hang.* "$out"/worker.*
started=()
stop_started() { [ ${#started[@]} -eq 0 ] || kill "${started[@]}" 2>/dev/null; }
trap stop_started EXIT
if [ -n "${LOAD:-}" ]; then
    stress-ng --cpu "$LOAD" --timeout 24h >/dev/null 2>&1 &
    started+=($!)
fi
endings=(exit close examples+exit examples+close+close_examples examples+close_examples+close)

# worker N: its own weston and runtime folder, RUNS ends; writes "CLEAN ABNORMAL" to worker.N.
worker() {
    local w=$1 runtime weston clean=0 abnormal=0 run action app ticks status
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'kill ${app:-} $weston 2>/dev/null; rm -rf "$runtime"' EXIT
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="ends-$w" --use-pixman \
        --idle-time=0 >"$runtime/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 100); do [ -S "$runtime/ends-$w" ] && break; sleep 0.1; done
    for run in $(seq "$runs"); do
        action=${endings[run % ${#endings[@]}]}
        env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="ends-$w" \
            QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS="velkaro_session_driver:$action" \
            "$program" >"$runtime/out" 2>"$runtime/err" &
        app=$!
        ticks=0
        until grep -q '^exposed' "$runtime/out" || ! kill -0 "$app" 2>/dev/null; do
            sleep 0.05
            ticks=$((ticks + 1))
            [ $ticks -lt 600 ] || break
        done
        ticks=0
        while kill -0 "$app" 2>/dev/null && [ $ticks -lt $((hang * 20)) ]; do
            sleep 0.05
            ticks=$((ticks + 1))
        done
        if kill -0 "$app" 2>/dev/null; then
            if command -v gdb >/dev/null; then
                gdb -p "$app" -batch -ex 'thread apply all bt' >"$out/hang.$w.$run" 2>&1
            fi
            kill -9 "$app"
            wait "$app" 2>/dev/null
            echo "worker $w run $run ($action): still running after ${hang} s" >>"$out/abnormal"
            abnormal=$((abnormal + 1))
        else
            wait "$app"
            status=$?
            if [ $status -ne 0 ] || [ -s "$runtime/err" ] || grep -qv '^exposed ' "$runtime/out"; then
                {
                    echo "worker $w run $run ($action): status $status"
                    cat "$runtime/err"
                } >>"$out/abnormal"
                abnormal=$((abnormal + 1))
            else
                clean=$((clean + 1))
            fi
        fi
        app=
    done
    echo "$clean $abnormal" >"$out/worker.$w"
}

workers_started=()
for w in $(seq "$workers"); do
    worker "$w" &
    workers_started+=($!)
    started+=($!)
done
wait "${workers_started[@]}"
awk '{clean += $1; abnormal += $2} END {print abnormal " abnormal of " clean + abnormal " ends"}' \
    "$out"/worker.*
