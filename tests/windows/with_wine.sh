#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command, typically ctest, where Windows test programs can run under Wine: a private X
# display and a fresh Wine prefix of their own, removed again afterwards.
#   with_wine.sh COMMAND [ARGUMENT...]
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../system/x11_helpers.sh"
source "$here/wine_env.sh"

start_xvfb 1024 768
session=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-wine.XXXXXX")
at_exit "rm -rf '$session'"
make_wine_prefix "$session"
# With no window manager Wine waits two seconds for each managed window to go; the offscreen
# tests need no managing.
make_wine_setting 'X11 Driver' Managed N
export VELKARO_WINE=1
"$@"
