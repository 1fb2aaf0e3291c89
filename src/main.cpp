// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Application.h"
#include "app/ChineseFont.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/MainWindow.h"
#include "app/PlatformCheck.h"
#include "app/TerminationSignals.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Without a display Qt would abort with a long message; say it in one line.
bool reportMissingDisplay(const CommandLine &commandLine)
{
    QString displayName;
    switch (checkDisplay(commandLine.platform, commandLine.display, &displayName)) {
    case DisplayStatus::Available:
        return false;
    case DisplayStatus::NotNamed:
        std::fprintf(stderr, "kestravo: no display found (DISPLAY is not set); "
                             "to run without a screen use: xvfb-run -a -s '-screen 0 1920x1080x24' kestravo\n");
        return true;
    case DisplayStatus::Unreachable:
        std::fprintf(stderr, "kestravo: cannot open display %s (no X server answers there, or this user may not use it)\n",
                     displayName.toLocal8Bit().constData());
        return true;
    }
    return true;
}

// A platform that cannot start would end in Qt's abort; say it in one line.
bool reportUnusablePlatform(const CommandLine &commandLine)
{
    QString detail;
    switch (checkPlatform(commandLine.platform, commandLine.platformPluginPath, &detail)) {
    case PlatformStatus::Usable:
        return false;
    case PlatformStatus::Unknown:
        std::fprintf(stderr, "kestravo: unknown window system platform '%s' (installed: %s)\n",
                     detail.toLocal8Bit().constData(),
                     installedPlatforms(commandLine.platformPluginPath).join(QStringLiteral(", ")).toLocal8Bit().constData());
        return true;
    case PlatformStatus::WaylandUnreachable:
        std::fprintf(stderr, "kestravo: cannot connect to a Wayland compositor at %s (none runs there, or this user may "
                             "not use it); outside a Wayland session use -platform xcb\n",
                     detail.toLocal8Bit().constData());
        return true;
    case PlatformStatus::WaylandNoRuntimeDir:
        std::fprintf(stderr, "kestravo: cannot connect to a Wayland compositor (XDG_RUNTIME_DIR is not set); "
                             "outside a Wayland session use -platform xcb\n");
        return true;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    const CommandLine commandLine = readCommandLine(argumentList(argc, argv));
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    if (reportUnusablePlatform(commandLine) || reportMissingDisplay(commandLine))
        return 1;

    QApplication app(argc, argv);
    setUpApplication(app);
    if (!chineseCaptionFontInstalled())
        std::fprintf(stderr, "kestravo: no installed font can show the Chinese captions; "
                             "install the package fonts-noto-cjk\n");

    MainWindow window;

    // SIGTERM and SIGINT end the program like a close the user confirmed,
    // whatever it is doing: an open question is dismissed, every running
    // animation loop ends at its next event pass, and app.exec() returns 0.
    // QCoreApplication::exit() and not quit(): quit() would first ask the
    // window to close, and the window asks a question while the planets move.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [&window] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        window.orrery().windowClosed(); // the window is closing for good
        QCoreApplication::exit(0);
    });

    window.show();
    return app.exec();
}
