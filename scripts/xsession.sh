#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts a virtual X display with a window manager and runs a command in it.
# Usage: scripts/xsession.sh WIDTHxHEIGHT COMMAND...
set -euo pipefail
geometry=$1; shift
display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X${display_number}" ] || [ -e "/tmp/.X${display_number}-lock" ]; do
    display_number=$(( display_number + 1 ))
done
export DISPLAY=":${display_number}"
Xvfb "$DISPLAY" -screen 0 "${geometry}x24" -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export KESTRAVO_XVFB_PID=$xvfb_pid # for measuring the server's processor time
trap 'kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
"$@"
