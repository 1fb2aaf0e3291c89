#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Key to screen for a full redraw in the real program on a 3840 x 2160
# virtual screen: F3 and F4 in turn, each time until a small box of the
# screen shows the new view (kestravo_latency_probe). Prints every time, the
# median, and the processor time per redraw of the program and of the X server.
#
# Usage: bench/latency.sh [BUILD_DIR] [PRESSES] [WIDTHxHEIGHT]
# KESTRAVO_PROGRAM names another build of the program to measure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

if [ "${1:-}" != --inside ]; then
    build=$(cd "${1:-$root/build}" && pwd)
    exec "$root/scripts/xsession.sh" "${3:-3840x2160}" "$0" --inside "$build" "${2:-40}"
fi

build=$2
presses=$3
program=${KESTRAVO_PROGRAM:-$build/src/kestravo}
probe=$build/bench/kestravo_latency_probe
source "$here/program-on-screen.sh"
start_program "$program"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
server=${KESTRAVO_XVFB_PID:-}
program_start=$(cpu_ticks "$pid")
server_start=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
"$probe" "$presses"
program_end=$(cpu_ticks "$pid")
server_end=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
# The probe's own two learning presses count too.
awk -v p=$((program_end - program_start)) -v s=$((server_end - server_start)) -v n=$((presses + 2)) \
    -v hz="$(getconf CLK_TCK)" 'BEGIN {
    printf "processor time per redraw: program %.1f ms, X server %.1f ms (tick %.0f ms)\n",
        1000 * p / hz / n, 1000 * s / hz / n, 1000 / hz
}'
