# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The files the program installs, relative to the installation prefix.
set(KESTRAVO_INSTALLED_FILES
    bin/kestravo
    share/applications/kestravo.desktop
    share/metainfo/io.kestravo.Kestravo.metainfo.xml
    share/icons/hicolor/16x16/apps/kestravo.png
    share/icons/hicolor/32x32/apps/kestravo.png
    share/icons/hicolor/scalable/apps/kestravo.svg
    share/man/man1/kestravo.1.gz
    share/man/zh_CN/man1/kestravo.1.gz
    share/doc/kestravo/copyright
    share/doc/kestravo/changelog.gz
)
