// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DisplayCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class PlatformStatus {
    Usable,             // as far as can be told before Qt starts; Qt judges the rest
    Unknown,            // no installed platform plugin has that name
    WaylandUnreachable, // a Wayland platform, and no compositor takes a connection
    WaylandNoRuntimeDir, // a Wayland platform, and XDG_RUNTIME_DIR does not say where to look
};

// The plugin names that Qt tries in turn for `platform` (the value of
// -platform, else QT_QPA_PLATFORM), read as Qt reads them: entries between
// semicolons, each a name in lower case with options after a colon
// ("wayland:option=value;xcb"); empty entries are skipped, spaces are kept.
QStringList platformNames(const QString &platform);

// The value of -platform if given (`platform`), else QT_QPA_PLATFORM.
QString chosenPlatform(const QString &platform);

// Looks, before QApplication starts, whether the platform the user named
// (`platform`, the value of -platform, else QT_QPA_PLATFORM) can start, so
// that a wrong or unreachable one ends with one clear line instead of Qt's
// abort. Without a name it leaves the choice to Qt; a list such as
// "wayland;xcb" is judged by checkPlatformList(). `pluginPath` is the value
// of -platformpluginpath. `detail` receives the name looked for, or the
// compositor's socket that was tried.
PlatformStatus checkPlatform(const QString &platform, const QString &pluginPath, QString *detail);

// One platform of a list, and what stands in its way.
struct PlatformTrial
{
    QString name; // the plugin's name, without its options
    PlatformStatus platform = PlatformStatus::Usable;
    DisplayStatus display = DisplayStatus::Available; // the X display, for xcb
    QString detail; // the compositor's socket or the display that was tried

    bool mayStart() const { return platform == PlatformStatus::Usable && display == DisplayStatus::Available; }
};

// For a list of two or more platforms such as "wayland;xcb", which Qt tries
// in turn until one starts, each entry judged as checkPlatform() and
// checkDisplay() judge a single one (`display` is the value of -display);
// empty for anything but such a list. Qt aborts when no entry starts.
QList<PlatformTrial> checkPlatformList(const QString &platform, const QString &pluginPath, const QString &display);

// The names of the installed platform plugins, sorted, as Qt finds them.
QStringList installedPlatforms(const QString &pluginPath);

// Whether a Wayland compositor takes a connection where a Wayland client
// looks for it (WAYLAND_SOCKET, WAYLAND_DISPLAY, XDG_RUNTIME_DIR).
// `socketPath` receives the path tried.
PlatformStatus checkWaylandCompositor(QString *socketPath);
