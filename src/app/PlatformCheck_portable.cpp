// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformCheck.h"

// Where Wayland is not at home, or when the portable build is chosen: Qt's
// Wayland plugin judges for itself.
PlatformStatus checkWaylandCompositor(QString *socketPath)
{
    socketPath->clear();
    return PlatformStatus::Usable;
}
