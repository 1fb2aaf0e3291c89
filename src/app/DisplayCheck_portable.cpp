// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayCheck.h"

// Where the window system has no display to name (Windows, macOS), or when
// the portable build is chosen: Qt's platform plugin judges for itself.
DisplayStatus checkDisplay(const QString &, const QString &, QString *displayName)
{
    displayName->clear();
    return DisplayStatus::Available;
}
