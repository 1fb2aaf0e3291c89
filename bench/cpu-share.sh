#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The processor use of the running animation and the clock rate on screens
# of 1920 x 1080, 3840 x 2160 and 7680 x 4320, one after the other in one
# run (bench/clock-rate.sh at each size), and how the largest compares with
# the smallest: the cost of a step should not grow with the screen.
#
# Usage: bench/cpu-share.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
seconds=${2:-20}
sizes=(1920x1080 3840x2160 7680x4320)
declare -A share rate
for size in "${sizes[@]}"; do
    output=$("$here/clock-rate.sh" "$build" "$seconds" "$size")
    share[$size]=$(awk -F'[:%]' '/^processor use/ { gsub(/ /, "", $2); print $2 }' <<<"$output")
    rate[$size]=$(awk '/^clock rate/ { sub(/.*: /, ""); print $1 }' <<<"$output")
done
printf '%-10s %12s %12s\n' screen "cpu % core" "clock rate"
for size in "${sizes[@]}"; do
    printf '%-10s %12s %12s\n' "$size" "${share[$size]}" "${rate[$size]}"
done
awk -v small="${share[1920x1080]}" -v large="${share[7680x4320]}" 'BEGIN {
    printf "7680x4320 / 1920x1080: %.2f   goal <= 1.5\n", large / small
}'
