# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the scripts that measure the real program on a virtual screen.
# start_program PROGRAM: starts it in the background, waits until its window
# is shown, has the keyboard and is drawn; sets pid, window and work (a
# temporary folder, removed with the program on exit; the program's standard
# error goes to $work/program.log).
start_program() {
    work=$(mktemp -d)
    trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    # The pointer out of the picture: resting on a body it would have the
    # body named, in a tooltip window that bears the program's title too.
    xdotool mousemove 0 0
    "$1" 2>"$work/program.log" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" --name "^Kestravo$" | head -n 1)
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool windowfocus --sync "$window"
    sleep 2 # maximized and drawn
}
