// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayCheck.h"
#include "PlatformCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

QString environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

} // namespace

// On Linux and other X11 systems Qt picks the platform from -platform, then
// QT_QPA_PLATFORM, and otherwise starts on X11 (or on Wayland on a Wayland
// desktop). Only the X11 case is looked at here: a server is asked whether it
// takes a connection, as Qt's xcb plugin is about to do.
DisplayStatus checkDisplay(const QString &platform, const QString &display, QString *displayName)
{
    displayName->clear();
    // "xcb;wayland" is a list Qt tries in order, judged entry by entry in
    // checkPlatformList(); "xcb:option=value" carries plugin options.
    const QStringList names = platformNames(chosenPlatform(platform));
    if (names.size() > 1)
        return DisplayStatus::Available;
    const QString chosen = names.value(0);
    if (!chosen.isEmpty() && chosen != QLatin1String("xcb"))
        return DisplayStatus::Available;
    if (chosen.isEmpty() && !environmentValue("WAYLAND_DISPLAY").isEmpty())
        return DisplayStatus::Available;

    *displayName = display.isEmpty() ? environmentValue("DISPLAY") : display;
    if (displayName->isEmpty())
        return DisplayStatus::NotNamed;
    Display *connection = XOpenDisplay(displayName->toLocal8Bit().constData());
    if (!connection)
        return DisplayStatus::Unreachable;
    XCloseDisplay(connection);
    return DisplayStatus::Available;
}
