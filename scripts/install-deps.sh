#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs from Debian's archive whatever this machine lacks to build, run
# and test the program. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-translations-l10n qt6-wayland libx11-dev libxrandr-dev libxtst-dev
    qt6-l10n-tools qt6-tools-dev
    fonts-noto-cjk fonts-dejavu-core
    libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils x11-xserver-utils xclip imagemagick
    desktop-file-utils appstream dpkg-dev file
    reuse lintian man-db mandoc
    weston
)

exec "$(dirname "$0")/install-missing.sh" "${packages[@]}"
