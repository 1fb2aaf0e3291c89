// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What the window manager and the X server tell about one top-level window.
struct WindowFacts
{
    quint64 id = 0;
    QRect client;           // the window's own area on the screen, without frame
    QMargins frame;         // the window manager's decoration around it
    QStringList states;     // _NET_WM_STATE atoms, e.g. _NET_WM_STATE_MAXIMIZED_VERT
    QStringList types;      // _NET_WM_WINDOW_TYPE atoms
    quint64 transientFor = 0;
    QString title;
};

// A private X display: a virtual frame buffer at 96 DPI with a window manager
// on it, and the command-line X tools that press keys, click, look at windows
// and take screenshots there. Nothing here touches the caller's own display.
class VirtualDesktop
{
public:
    VirtualDesktop();
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;

    // Starts the server and the window manager; on failure says why.
    bool start(QSize screenSize, QString *error);
    void stop();

    // The environment in which a program appears on this desktop.
    QProcessEnvironment environment() const;
    QString display() const { return m_display; }

    // Runs an X tool to its end: its standard output, or nothing if it failed.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments) const;

    QImage screenshot() const; // Format_RGB32; null on failure
    int dotsPerInch() const;   // 0 if unknown
    QRect workArea() const;

    bool pressKeys(const QString &keys) const; // xdotool key names: "F3", "alt+F4", "Escape"
    bool click(QPoint screenPoint) const;
    bool moveMouse(QPoint screenPoint) const;

    // Visible top-level windows of a process whose title is exactly `title`.
    QList<quint64> visibleWindows(qint64 pid, const QString &title) const;
    std::optional<WindowFacts> windowFacts(quint64 id) const;
    quint64 focusedWindow() const;

private:
    bool startServer(QSize screenSize, QString *error);
    bool startWindowManager(QString *error);

    std::unique_ptr<QTemporaryDir> m_home; // the window manager's config and cache
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
