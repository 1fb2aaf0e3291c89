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
    qt6-base-dev:arm64 libx11-dev:arm64 libxrandr-dev:arm64
)

exec "$(dirname "$0")/install-missing.sh" --architecture arm64 "${packages[@]}"
