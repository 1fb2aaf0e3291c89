#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs from Debian's archive those of the packages named that this
# machine lacks; quiet and quick when all are there. With `--architecture
# ARCH` first, dpkg is told about that foreign architecture before packages
# named `NAME:ARCH` are looked for.
#
#     scripts/install-missing.sh [--architecture ARCH] PACKAGE...
set -euo pipefail

architecture=
if [ "${1:-}" = --architecture ]; then
    architecture=$2
    shift 2
fi

missing=()
if [ -n "$architecture" ] && ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
    missing=("$@")
else
    # Once a foreign architecture is added, dpkg-query answers a plain name
    # with a line per architecture: a plain name wants the machine's own (or
    # "all"), NAME:ARCH that one.
    native=$(dpkg --print-architecture)
    for package in "$@"; do
        wanted=$native
        [[ $package == *:* ]] && wanted=${package##*:}
        dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$package" 2>/dev/null |
            grep -qE "^($wanted|all) installed$" || missing+=("$package")
    done
fi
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
if [ -n "$architecture" ]; then
    "${sudo[@]}" dpkg --add-architecture "$architecture"
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
