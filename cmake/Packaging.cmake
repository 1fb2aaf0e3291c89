# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: everything `cmake --install` puts under /usr, with the
# library dependencies read from the binary by dpkg-shlibdeps. Built by
# `cpack -G DEB` in the build directory (`make package` from the top).

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravo)
set(CPACK_PACKAGE_VENDOR "Kestravo developers")
set(CPACK_PACKAGE_CONTACT "Kestravo developers <kestravo@example.org>")
# Debian's synopsis: a phrase without a leading article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solar system as a moving picture, for the classroom")
# Lines kept short: package tools show the description as written.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small teaching program for the classroom: a red Sun, eight planets on"
    "green orbits, a grey belt, the inclined orbit of Pluto, and the planets"
    "moving step by step. Start and stop the motion, zoom, tilt between a top"
    "and a side view, pan, redraw and reset. The interface is in Chinese.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build (cmake/aarch64-linux-gnu.cmake) packages for its target, not
# for the machine that runs cpack; dpkg-shlibdeps picks the libraries of the
# binary's own architecture by itself.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
# What dpkg-shlibdeps cannot see in the binary: a font for the Chinese captions
# and Qt's own Chinese texts for the buttons of the question box. (The xcb
# platform plugin ships in libqt6gui6, which shlibdeps does find.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei, qt6-translations-l10n")
# Qt's Wayland platform plugin, for running natively on a Wayland desktop;
# without it the program runs there through X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# `make package_source` packs the sources only, never build trees or history.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/")

include(CPack)
