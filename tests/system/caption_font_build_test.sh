#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build's caption font where it can go wrong: the same inputs make the same bytes (the Debian
# and Windows packages are reproducible only so), and a missing input (Qt's translation, Noto Sans
# CJK, fontTools) stops the font script, and configuring the build, with a message that names the
# Debian package to install, no Python traceback, and no font left for a build to take as made.
#   caption_font_build_test.sh SOURCE_DIR EXPLANATION_CHARACTERS QT_TRANSLATION
set -euo pipefail
source_dir=$1 tool=$2 translation=$3
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-caption-font.XXXXXX")
at_exit "rm -rf '$work'"
script=$source_dir/tools/make_caption_font

make_font() { # NAME TRANSLATION [SOURCE_FONT]
    /usr/bin/python3 "$script" "$tool" "$2" "$work/$1.otf" "$work/$1.txt" ${3:+"$3"}
}
make_font first "$translation" >/dev/null
make_font second "$translation" >/dev/null
cmp -s "$work/first.otf" "$work/second.otf" || fail "the same inputs made two different fonts"
cmp -s "$work/first.txt" "$work/second.txt" || fail "the same inputs made two different licence texts"
echo "ok: the same inputs make the same font, $(stat -c %s "$work/first.otf") bytes"

refused() { # NAME MESSAGE COMMAND...: COMMAND fails, says MESSAGE, and leaves no NAME.otf
    local name=$1 message=$2 said
    shift 2
    if "$@" >"$work/$name.log" 2>&1; then fail "without $name: the command succeeded"; fi
    said=$(cat "$work/$name.log")
    grep -qF -- "$message" <<<"$said" || fail "without $name: no '$message' in: $said"
    ! grep -q Traceback <<<"$said" || fail "without $name: a traceback: $said"
    [ ! -e "$work/$name.otf" ] || fail "without $name: a font was left behind"
    echo "ok: without $name: $(grep -F -- "$message" <<<"$said" | head -n 1 | sed 's/^ *//')"
}
refused translation qt6-translations-l10n make_font translation "$work/none.qm"
refused noto fonts-noto-cjk make_font noto "$translation" "$work/none.ttc"
# Debian's python3 with -S looks in no dist-packages folder: a python3 without fontTools.
printf '#!/bin/sh\nexec /usr/bin/python3 -S "$@"\n' >"$work/python3"
chmod +x "$work/python3"
refused fonttools python3-fonttools \
    "$work/python3" "$script" "$tool" "$translation" "$work/fonttools.otf" "$work/fonttools.txt"

# Configuring says so before anything is built, naming every package missing at once.
configure() {
    cmake -S "$source_dir" -B "$work/build" -DVELKARO_BUILD_TESTS=OFF \
        -DVELKARO_NOTO_CJK="$work/none.ttc" -DVELKARO_SYSTEM_PYTHON="$work/python3"
}
refused configure "(Debian: fonts-noto-cjk)" configure
grep -qF "(Debian: python3-fonttools)" "$work/configure.log" ||
    fail "configuring without fontTools does not name python3-fonttools: $(cat "$work/configure.log")"
echo "ok: and python3-fonttools"
