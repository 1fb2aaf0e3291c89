#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How fast the program's simulated time runs against the wall clock, and what
# the running animation costs the processor, on a 3840 x 2160 virtual screen
# (or another size).
#
# Starts the program under Xvfb and openbox, shrinks the picture until the
# orbits of Mars and Jupiter are on the screen (F2), starts the planets (F7),
# waits, stops them (F8) and reads the simulated time back from the standing
# planets in a screenshot. Prints the time over the wall time between the two
# keys (1 at best) and the program's processor time over the same interval.
#
# Usage: bench/clock-rate.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT]
# SECONDS (default 40) stays below 60: Mars and Jupiter stand alike again
# after 10 pi, and the time read back is the latest that the wall time allows.
# The time is read to a step (0.05), so the rate to about 0.05 / SECONDS.
# With CLOCK_RATE_KEEP=FILE the screenshot is kept there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

if [ "${1:-}" != --inside ]; then
    build=$(cd "${1:-$root/build}" && pwd)
    seconds=${2:-40}
    exec "$root/scripts/xsession.sh" "${3:-3840x2160}" "$0" --inside "$build" "$seconds"
fi

build=$2
seconds=$3
program=${KESTRAVO_PROGRAM:-$build/src/kestravo}
probe=$build/bench/kestravo_clock_probe
source "$here/program-on-screen.sh"
start_program "$program"

# Shrink by 1.1 eight times: Jupiter's orbit then fits the screen's height.
for _ in $(seq 8); do
    xdotool key F2
    sleep 0.3
done
sleep 1

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

cpu_start=$(cpu_ticks)
wall_start=$(date +%s.%N)
xdotool key F7
sleep "$seconds"
xdotool key F8
wall_end=$(date +%s.%N)
cpu_end=$(cpu_ticks)
sleep 2 # the loop ends and the picture is drawn again with the planets standing

import -window root "$work/screen.png"
[ -z "${CLOCK_RATE_KEEP:-}" ] || cp "$work/screen.png" "$CLOCK_RATE_KEEP"
wall=$(awk -v a="$wall_start" -v b="$wall_end" 'BEGIN { printf "%.3f", b - a }')
probe_output=$("$probe" "$work/screen.png" "$wall")
simulated=$(awk '$1 == "t" { print $2 }' <<<"$probe_output")

echo "$probe_output" | sed 's/^/  /'
awk -v t="$simulated" -v wall="$wall" -v cpu=$((cpu_end - cpu_start)) -v hz="$ticks_per_second" 'BEGIN {
    printf "wall time %.3f s, simulated time %.3f\n", wall, t
    printf "clock rate (simulated / wall): %.4f   goal >= 0.985\n", t / wall
    printf "processor use: %.2f %% of one core   goal <= 2 %%\n", 100 * cpu / hz / wall
}'
