#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The pictures of the README, taken from the real program on a virtual
# screen with a window manager: the window as it opens, and the side view
# while the planets move (twelve presses of F5, then F7).
#
# Usage: scripts/screenshots.sh [BUILD_DIR] [WIDTHxHEIGHT]
# Writes doc/screenshot.png and doc/screenshot-side.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

if [ "${1:-}" != --inside ]; then
    build=$(cd "${1:-$root/build}" && pwd)
    exec "$here/xsession.sh" "${2:-1280x800}" "$0" --inside "$build"
fi

build=$2
source "$root/bench/program-on-screen.sh"
start_program "$build/src/kestravo"

# One shot of the whole screen, pixels as the program left them; PNG keeps
# the black picture and its thin lines exact and small.
shoot() {
    import -window root -depth 8 -strip "$root/doc/$1"
    echo "doc/$1: $(identify -format '%w x %h' "$root/doc/$1"), $(stat -c %s "$root/doc/$1") bytes"
}

shoot screenshot.png
xdotool key --window "$window" --delay 100 $(printf 'F5 %.0s' $(seq 12))
xdotool key --window "$window" F7
sleep 3 # the planets a few dozen steps on
shoot screenshot-side.png
kill -TERM "$pid"
wait "$pid"
