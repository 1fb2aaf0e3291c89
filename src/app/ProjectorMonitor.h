// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The monitor the projector mode opens its window on, measured before
// QApplication starts.
struct ProjectorMonitor
{
    QRect geometry; // where it lies on the desktop, in the window system's pixels
    int width = 0;  // its width in the desktop's own pixels: divided by the
                    // desktop's scaling, which Qt applies on top of the mode's scale
};

// On X11 (`displayName` names the X display the program will use): the
// monitor under the pointer, else the primary one, else the first; the
// desktop's scaling is Xft.dpi over 96. Empty where the screen cannot be
// measured first.
std::optional<ProjectorMonitor> monitorBeforeStart(const QString &displayName);
