#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs from Debian's archive whatever this machine lacks to build, run
# and test the program. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-translations-l10n qt6-wayland libx11-dev libxtst-dev
    qt6-l10n-tools qt6-tools-dev
    fonts-noto-cjk fonts-dejavu-core
    libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils xclip imagemagick
    desktop-file-utils appstream dpkg-dev file
    reuse lintian man-db mandoc
    weston
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Missing packages (${missing[*]}) and no root rights: install them as root with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
