// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

enum class PlatformStatus {
    Usable,             // as far as can be told before Qt starts; Qt judges the rest
    Unknown,            // no installed platform plugin has that name
    WaylandUnreachable, // a Wayland platform, and no compositor takes a connection
    WaylandNoRuntimeDir, // a Wayland platform, and XDG_RUNTIME_DIR does not say where to look
};

// Looks, before QApplication starts, whether the platform the user named
// (`platform`, the value of -platform, else QT_QPA_PLATFORM) can start, so
// that a wrong or unreachable one ends with one clear line instead of Qt's
// abort. Without a name, or with a list such as "wayland;xcb" that Qt tries
// in turn, it leaves the choice to Qt. `pluginPath` is the value of
// -platformpluginpath. `detail` receives the name looked for, or the
// compositor's socket that was tried.
PlatformStatus checkPlatform(const QString &platform, const QString &pluginPath, QString *detail);

// The names of the installed platform plugins, sorted, as Qt finds them.
QStringList installedPlatforms(const QString &pluginPath);

// Whether a Wayland compositor takes a connection where a Wayland client
// looks for it (WAYLAND_SOCKET, WAYLAND_DISPLAY, XDG_RUNTIME_DIR). `socket`
// receives the path tried.
PlatformStatus checkWaylandCompositor(QString *socket);
