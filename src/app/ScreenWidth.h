// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// The width of the screen the window is about to open on, measured before
// QApplication starts, for the projector mode. On X11 (`displayName` names
// the X display the program will use): the monitor under the pointer, where
// desktops open a new window, else the primary one; in the desktop's own
// pixels, that is divided by the desktop's scaling (Xft.dpi over 96), which
// Qt applies on top of the projector mode's scale. Empty where the screen
// cannot be measured first.
std::optional<int> screenWidthBeforeStart(const QString &displayName);
