#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs from Debian's archive what the arm64 cross build needs on an amd64
# Debian 12 machine: the arm64 architecture for dpkg, Qt and X11 for arm64
# (headers, libraries and their shlibs files for the package's dependencies),
# the cross compiler and qemu to run the arm64 programs. Quiet and quick when
# everything is already there.
#
# Installing the arm64 libraries brings their amd64 twins (libc6, libstdc++6,
# systemd's libraries, ...) to the very same version, so this may upgrade
# amd64 packages: `make test` runs it after the amd64 tests.
set -euo pipefail

packages=(
    g++-aarch64-linux-gnu qemu-user-static
    qt6-base-dev:arm64 libx11-dev:arm64
    libbenchmark-dev:arm64
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    missing=("${packages[@]}")
else
    for package in "${packages[@]}"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = "installed" ] || missing+=("$package")
    done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages for the arm64 build: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Missing packages (${missing[*]}) and no root rights: install them as root with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" dpkg --add-architecture arm64
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
