# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross build for arm64 (Raspberry Pi OS 64-bit, arm64 Debian) on an amd64
# Debian 12 machine with Debian's multiarch packages
# (scripts/install-arm64-deps.sh):
#
#     cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Qt's libraries come from qt6-base-dev:arm64, its code generators (moc, rcc,
# uic) from the host's own Qt. Test programs run under qemu's user-mode
# emulator, named here so that CTest calls it directly: nothing depends on a
# binfmt_misc entry, which containers often lack.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries and their CMake files sit beside the amd64
# ones under /usr, in lib/aarch64-linux-gnu; the host's programs stay usable.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Qt's host tools (moc, rcc, ...) from the amd64 Qt in /usr.
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Qt's CMake files for the build machine")
# Qt looks for its tool packages (Qt6CoreTools, Qt6LinguistTools, ...) beside
# the Qt6HostInfo it finds, which would otherwise be the arm64 one: Debian's
# arm64 Qt has no tool packages but the ones its own -dev package carries.
set(Qt6HostInfo_DIR ${QT_HOST_PATH_CMAKE_DIR}/Qt6HostInfo CACHE PATH "Qt's host information for the build machine")

# `-L /`: the arm64 dynamic loader and libraries are found in the host's
# multiarch directories.
find_program(KESTRAVO_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRAVO_QEMU_AARCH64} -L /)
