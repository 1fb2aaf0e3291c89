#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the program, or says in one line why it cannot be shown.
set -euo pipefail
binary=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY is not set): run it on a desktop, or without one as: xvfb-run -a -s '-screen 0 1920x1080x24' $binary" >&2
    exit 1
fi
exec "$binary"
