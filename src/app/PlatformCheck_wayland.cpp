// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>

#include <cstring>

// A Wayland client connects to the socket WAYLAND_DISPLAY names ("wayland-0"
// if unset) in XDG_RUNTIME_DIR, or to that path itself when it is absolute,
// unless WAYLAND_SOCKET hands it a connection already. The compositor is
// asked here whether it takes a connection, as Qt's Wayland plugin is about
// to do.
PlatformStatus checkWaylandCompositor(QString *socketPath)
{
    socketPath->clear();
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return PlatformStatus::Usable;
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (name.startsWith(QLatin1Char('/'))) {
        *socketPath = name;
    } else {
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return PlatformStatus::WaylandNoRuntimeDir;
        *socketPath = runtimeDir + QLatin1Char('/') + name;
    }

    const QByteArray path = QFile::encodeName(*socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return PlatformStatus::WaylandUnreachable;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return PlatformStatus::WaylandUnreachable;
    const bool answered = ::connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(connection);
    return answered ? PlatformStatus::Usable : PlatformStatus::WaylandUnreachable;
}
