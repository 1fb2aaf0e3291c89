// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The options QGuiApplication and QApplication take from the command line.
const char *const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry",
    "qwindowgeometry", "qwindowtitle", "title", "qwindowicon", "icon", "name", "session",
    "style", "stylesheet", "qmljsdebugger",
};
const char *const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "The solar system as a moving picture, for the classroom."));
    // Qt's own options are written with one dash: "-platform wayland".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption projector(
        QStringLiteral("projector"),
        QCoreApplication::translate("CommandLine", "Projector mode: the window, its buttons and texts as large as "
                                                   "the screen's width allows, up to four times."));
    parser.addOption(projector);
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = QCoreApplication::applicationName();
    const QString tryHelp = QCoreApplication::translate("CommandLine", "Try '%1 --help' for more information.").arg(program);
    CommandLine result;
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\n%3\n").arg(program, parser.errorText(), tryHelp));
        result.exitCode = 2;
        return result;
    }
    // --help-all, which the help option brings along, gives the same text.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText() + QLatin1Char('\n')
                          + QCoreApplication::translate("CommandLine",
                                                        "Qt's own options such as -platform NAME, -display DISPLAY or "
                                                        "-style NAME are also accepted; see the manual page kestravo(1).")
                          + QLatin1Char('\n'));
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::translate("CommandLine", "%1 %2", "the --version line: name, version")
                          .arg(program, QCoreApplication::applicationVersion())
                          + QLatin1Char('\n'));
        result.exitCode = 0;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n%3\n")
                          .arg(program,
                               QCoreApplication::translate("CommandLine", "unexpected argument '%1'")
                                   .arg(parser.positionalArguments().constFirst()),
                               tryHelp));
        result.exitCode = 2;
        return result;
    }
    result.platform = parser.value(QStringLiteral("platform"));
    result.display = parser.value(QStringLiteral("display"));
    result.platformPluginPath = parser.value(QStringLiteral("platformpluginpath"));
    result.projector = parser.isSet(projector);
    return result;
}
