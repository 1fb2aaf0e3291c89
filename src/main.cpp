// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Application.h"
#include "app/ChineseFont.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/MainWindow.h"
#include "app/PlatformCheck.h"
#include "app/ProjectorMonitor.h"
#include "app/ProjectorScale.h"
#include "app/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QtMath>

#include <algorithm>
#include <cstdio>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// One line on stderr after the program's name.
void complain(const QString &message)
{
    std::fprintf(stderr, "kestravo: %s\n", qPrintable(message));
}

// Without a display Qt would abort with a long message; say it in one line.
bool reportMissingDisplay(const CommandLine &commandLine)
{
    QString displayName;
    switch (checkDisplay(commandLine.platform, commandLine.display, &displayName)) {
    case DisplayStatus::Available:
        return false;
    case DisplayStatus::NotNamed:
        // Said to a teacher who started it from a terminal; README.md tells
        // developers how to run it without a screen.
        complain(QCoreApplication::translate("Startup", "no display found (%1 is not set); "
                                                        "start Kestravo from the desktop's menu")
                     .arg(QStringLiteral("DISPLAY")));
        return true;
    case DisplayStatus::Unreachable:
        complain(QCoreApplication::translate(
                     "Startup", "cannot open display %1 (no X server answers there, or this user may not use it)")
                     .arg(displayName));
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
        complain(QCoreApplication::translate("Startup", "unknown window system platform '%1' (installed: %2)")
                     .arg(detail, installedPlatforms(commandLine.platformPluginPath).join(QStringLiteral(", "))));
        return true;
    case PlatformStatus::WaylandUnreachable:
        complain(QCoreApplication::translate("Startup",
                                             "cannot connect to a Wayland compositor at %1 (none runs there, or this "
                                             "user may not use it); outside a Wayland desktop use %2")
                     .arg(detail, QStringLiteral("-platform xcb")));
        return true;
    case PlatformStatus::WaylandNoRuntimeDir:
        complain(QCoreApplication::translate("Startup",
                                             "cannot connect to a Wayland compositor (%1 is not set); outside a "
                                             "Wayland desktop use %2")
                     .arg(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("-platform xcb")));
        return true;
    }
    return true;
}

// Why one platform of a list cannot start, in a few words after its name.
QString reasonAgainst(const PlatformTrial &trial)
{
    switch (trial.platform) {
    case PlatformStatus::Usable:
        break;
    case PlatformStatus::Unknown:
        return QCoreApplication::translate("Startup", "%1: not installed").arg(trial.name);
    case PlatformStatus::WaylandUnreachable:
        return QCoreApplication::translate("Startup", "%1: no Wayland compositor answers at %2")
            .arg(trial.name, trial.detail);
    case PlatformStatus::WaylandNoRuntimeDir:
        return QCoreApplication::translate("Startup", "%1: %2 is not set")
            .arg(trial.name, QStringLiteral("XDG_RUNTIME_DIR"));
    }
    switch (trial.display) {
    case DisplayStatus::Available:
        break;
    case DisplayStatus::NotNamed:
        return QCoreApplication::translate("Startup", "%1: %2 is not set").arg(trial.name, QStringLiteral("DISPLAY"));
    case DisplayStatus::Unreachable:
        return QCoreApplication::translate("Startup", "%1: cannot open display %2").arg(trial.name, trial.detail);
    }
    return trial.name;
}

// Qt tries a list such as "wayland;xcb" in turn and aborts when none starts;
// say in one line why each cannot. A list with an entry that may start is
// left to Qt.
bool reportUnusablePlatformList(const CommandLine &commandLine)
{
    const QList<PlatformTrial> trials =
        checkPlatformList(commandLine.platform, commandLine.platformPluginPath, commandLine.display);
    if (trials.isEmpty() || std::any_of(trials.cbegin(), trials.cend(), [](const PlatformTrial &trial) {
            return trial.mayStart();
        }))
        return false;
    QStringList reasons;
    for (const PlatformTrial &trial : trials)
        reasons.append(reasonAgainst(trial));
    complain(QCoreApplication::translate("Startup", "none of the window system platforms '%1' can start (%2)")
                 .arg(chosenPlatform(commandLine.platform),
                      reasons.join(QCoreApplication::translate("Startup", "; ", "between the platforms of a list"))));
    return true;
}

// The X display named for the program: -display, else DISPLAY.
QString namedX11Display(const CommandLine &commandLine)
{
    return commandLine.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : commandLine.display;
}

// The projector mode scales the whole program, as QT_SCALE_FACTOR does, by
// as much as the monitor it opens on allows; QApplication reads the factor
// once, when it starts. Wherever an X display is named and opens, the
// monitor is measured there first, and returned so that the window opens
// there whatever a window manager's own rule for new windows. That holds on
// a Wayland desktop too: its XWayland answers for the same monitors, and
// GNOME's Qt programs run on it. Where no X display can be measured (no X
// server, the portable build) the scale is a plain 2.
std::optional<QRect> chooseProjectorScale(const QString &x11Display)
{
    const std::optional<ProjectorMonitor> monitor =
        x11Display.isEmpty() ? std::nullopt : monitorBeforeStart(x11Display);
    // At scale 1 a pixel is 15 twips (96 logical dots per inch).
    const int rowWidth = qCeil(MainWindow::buttonRowWidthTwips() / 15.0);
    const double scale = projectorScale(monitor ? std::optional<int>(monitor->width) : std::nullopt, rowWidth);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    return monitor ? std::optional<QRect>(monitor->geometry) : std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    std::optional<QRect> projectorMonitor;
    {
        // The command line and the display are answered before any window
        // system starts, in the user's language. Translations need an
        // application object; this one sees only the program's name, so that
        // the usage line names it as the user types it.
        int nameOnlyCount = 1;
        char name[] = "kestravo";
        char *nameOnly[] = {name, nullptr};
        QCoreApplication terminal(nameOnlyCount, nameOnly);
        if (installProgramTranslation(terminal))
            installQtChineseTranslation(terminal);
        const CommandLine commandLine = readCommandLine(argumentList(argc, argv));
        if (commandLine.exitCode)
            return *commandLine.exitCode;
        if (reportUnusablePlatformList(commandLine) || reportUnusablePlatform(commandLine)
            || reportMissingDisplay(commandLine))
            return 1;
        if (commandLine.projector)
            projectorMonitor = chooseProjectorScale(namedX11Display(commandLine));
    }

    QApplication app(argc, argv);
    setUpApplication(app);
    if (!chineseCaptionFontInstalled())
        complain(QCoreApplication::translate("Startup",
                                             "no installed font can show the Chinese captions; install the package %1")
                     .arg(QStringLiteral("fonts-noto-cjk")));

    MainWindow window;
    // At the corner of the monitor it was scaled for, where it is then maximized.
    if (projectorMonitor)
        window.move(projectorMonitor->topLeft());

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
