// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

enum class DisplayStatus {
    Available,   // the window system answers, or Qt's platform will judge for itself
    NotNamed,    // no display is named at all
    Unreachable, // a display is named but cannot be opened
};

// Looks, before QApplication starts, whether the window system the program
// would use can be reached, so that a missing display ends with one clear
// line instead of Qt's abort. `platform` and `display` are the values of the
// -platform and -display options (empty if not given). `displayName`
// receives the display that was tried.
DisplayStatus checkDisplay(const QString &platform, const QString &display, QString *displayName);
