// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// The options QGuiApplication and QApplication take from the command line,
// which --help-all lists. Some have a second name.
struct QtOption
{
    const char *names[2];
    const char *valueName; // null for a flag
    const char *description;
};
const QtOption kQtOptions[] = {
    {{"platform"}, QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "the window system to use: xcb (X11), wayland or offscreen")},
    {{"platformpluginpath"}, QT_TRANSLATE_NOOP("CommandLine", "folder"),
     QT_TRANSLATE_NOOP("CommandLine", "the folder to look for window system plugins in")},
    {{"platformtheme"}, QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "the desktop theme for dialogs and icons")},
    {{"plugin"}, QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "one more input plugin to load, such as evdevtouch")},
    {{"display"}, QT_TRANSLATE_NOOP("CommandLine", "display"),
     QT_TRANSLATE_NOOP("CommandLine", "the X display to open instead of DISPLAY, such as :0")},
    {{"qwindowgeometry", "geometry"}, QT_TRANSLATE_NOOP("CommandLine", "WxH+X+Y"),
     QT_TRANSLATE_NOOP("CommandLine", "the window's size and place")},
    {{"qwindowtitle", "title"}, QT_TRANSLATE_NOOP("CommandLine", "title"),
     QT_TRANSLATE_NOOP("CommandLine", "the window's title")},
    {{"qwindowicon", "icon"}, QT_TRANSLATE_NOOP("CommandLine", "file"),
     QT_TRANSLATE_NOOP("CommandLine", "the window's icon")},
    {{"name"}, QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "the program's name in X11 resources")},
    {{"session"}, QT_TRANSLATE_NOOP("CommandLine", "id"),
     QT_TRANSLATE_NOOP("CommandLine", "the state the desktop saved for it, to restore")},
    {{"style"}, QT_TRANSLATE_NOOP("CommandLine", "name"),
     QT_TRANSLATE_NOOP("CommandLine", "the look of buttons and menus, such as fusion")},
    {{"stylesheet"}, QT_TRANSLATE_NOOP("CommandLine", "file"),
     QT_TRANSLATE_NOOP("CommandLine", "a Qt style sheet to apply")},
    {{"qmljsdebugger"}, QT_TRANSLATE_NOOP("CommandLine", "settings"),
     QT_TRANSLATE_NOOP("CommandLine", "settings of the QML debugger (this program has no QML)")},
    {{"reverse"}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "lay the window out from right to left")},
    {{"widgetcount"}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "at the end, print how many widgets were left")},
    {{"nograb"}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "never grab the mouse or the keyboard")},
    {{"dograb"}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "grab the mouse and the keyboard even under a debugger")},
    {{"sync"}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "talk to the X server synchronously, for debugging")},
};

QStringList namesOf(const QtOption &option)
{
    QStringList names{QString::fromLatin1(option.names[0])};
    if (option.names[1])
        names.append(QString::fromLatin1(option.names[1]));
    return names;
}

// Whether a terminal gives the character two columns: the East Asian wide
// ranges (Hangul, CJK with its punctuation, full-width forms), and not marks
// such as '›' or '…', which take one.
bool isWide(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
           || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
           || (u >= 0xFFE0 && u <= 0xFFE6);
}

// The columns a terminal gives the text.
qsizetype terminalWidth(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), isWide) + text.size();
}

// The text in lines of at most `width` columns, broken at a space or after
// Chinese punctuation or, where the line would end before its middle, before
// any Chinese character that may begin a line.
QStringList wrapped(const QString &text, qsizetype width)
{
    const QString noLineStart = QStringLiteral("，。、；：！？）”");
    const auto breaksBefore = [&](const QString &line, qsizetype i) {
        return line.at(i) == QLatin1Char(' ') || (noLineStart.contains(line.at(i - 1)) && !noLineStart.contains(line.at(i)));
    };
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        line += c;
        if (terminalWidth(line) <= width)
            continue;
        qsizetype at = line.size() - 1;
        while (at > 0 && !breaksBefore(line, at))
            --at;
        if (terminalWidth(line.left(at)) < width / 2) {
            for (qsizetype i = line.size() - 1; i > at; --i) {
                if (isWide(line.at(i)) && !noLineStart.contains(line.at(i))) {
                    at = i;
                    break;
                }
            }
        }
        if (at == 0)
            continue; // nowhere to break: the line runs long
        lines.append(line.left(at));
        line = line.mid(line.at(at) == QLatin1Char(' ') ? at + 1 : at);
    }
    lines.append(line);
    return lines;
}

// Qt's options written as Qt reads them, with one dash, in the two columns
// of the parser's own help, within a terminal's 80 columns.
QString qtOptionsHelp()
{
    QStringList entries;
    for (const QtOption &option : kQtOptions) {
        QString entry = QStringLiteral("  -") + namesOf(option).join(QStringLiteral(", -"));
        if (option.valueName)
            entry += QStringLiteral(" <%1>").arg(translated(option.valueName));
        entries.append(entry);
    }
    // The descriptions start after the usual entries; a wider one (an
    // option with two names) has a line of its own.
    constexpr qsizetype kUsualEntryWidth = 30;
    qsizetype column = 0;
    for (const QString &entry : entries) {
        if (terminalWidth(entry) <= kUsualEntryWidth)
            column = std::max(column, terminalWidth(entry));
    }
    column += 2;
    const qsizetype room = std::max<qsizetype>(79 - column, 20);
    QString text = QCoreApplication::translate("CommandLine", "Qt's options:") + QLatin1Char('\n');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString lead = entries.at(i);
        if (terminalWidth(lead) + 2 > column) {
            text += lead + QLatin1Char('\n');
            lead.clear();
        }
        lead += QString(column - terminalWidth(lead), QLatin1Char(' '));
        for (const QString &line : wrapped(translated(kQtOptions[i].description), room)) {
            text += lead + line + QLatin1Char('\n');
            lead = QString(column, QLatin1Char(' '));
        }
    }
    return text;
}

// "-platform" or "--platform" without its dashes.
QString bareName(const QString &option)
{
    return option.mid(option.startsWith(QLatin1String("--")) ? 2 : 1);
}

// The option as the user typed it, dashes included: the parser names an
// option without them.
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option.startsWith(QLatin1Char('-')) && bareName(option) == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

bool takesValue(const QString &option)
{
    return std::any_of(std::cbegin(kQtOptions), std::cend(kQtOptions), [&](const QtOption &qtOption) {
        return qtOption.valueName && namesOf(qtOption).contains(bareName(option));
    });
}

// Why the parser refused the command line, in the program's own words and
// with the option as typed.
QString refusal(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.unknownOptionNames().isEmpty())
        return QCoreApplication::translate("CommandLine", "unknown option '%1'")
            .arg(asTyped(arguments, parser.unknownOptionNames().constFirst()));
    // The parser takes whatever follows an option as its value, so a value
    // can be missing only at the end.
    const QString last = arguments.constLast();
    if (last.startsWith(QLatin1Char('-')) && !last.contains(QLatin1Char('=')) && takesValue(last))
        return QCoreApplication::translate("CommandLine", "the option '%1' needs a value").arg(last);
    // Otherwise a flag was given a value: the first option written with '='
    // that takes none. "-platform=offscreen" is sound, and so is the word
    // after "-title", whatever it looks like.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break; // the rest are arguments
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (takesValue(option)) {
            if (!argument.contains(QLatin1Char('=')))
                ++i; // its value follows
            continue;
        }
        if (argument.contains(QLatin1Char('=')))
            return QCoreApplication::translate("CommandLine", "the option '%1' takes no value").arg(option);
    }
    return parser.errorText();
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "The solar system as a moving picture, for the classroom."));
    // Qt's own options are written with one dash: "-platform wayland".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The program's own options, described in its own words rather than
    // those of QCommandLineParser::addHelpOption().
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("CommandLine", "Print this help."));
    const QCommandLineOption helpAll(QStringLiteral("help-all"),
                                     QCoreApplication::translate("CommandLine", "Print this help and Qt's options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QCoreApplication::translate("CommandLine", "Print the version."));
    const QCommandLineOption projector(
        QStringLiteral("projector"),
        QCoreApplication::translate("CommandLine", "Projector mode: buttons and texts as large as the screen's "
                                                   "width allows."));
    parser.addOptions({help, helpAll, version, projector});
    for (const QtOption &qtOption : kQtOptions) {
        QCommandLineOption option(namesOf(qtOption));
        if (qtOption.valueName)
            option.setValueName(QString::fromLatin1(qtOption.valueName));
        option.setFlags(QCommandLineOption::HiddenFromHelp); // --help-all lists them
        parser.addOption(option);
    }

    const QString program = QCoreApplication::applicationName();
    const QString tryHelp = QCoreApplication::translate("CommandLine", "Try '%1 --help' for more information.").arg(program);
    CommandLine result;
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\n%3\n").arg(program, refusal(parser, arguments), tryHelp));
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(helpAll)) {
        print(stdout, parser.helpText() + QLatin1Char('\n') + qtOptionsHelp());
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(help)) {
        const QString more = QCoreApplication::translate("CommandLine",
                                                         "Qt's own options, such as -platform NAME, are accepted too; "
                                                         "--help-all lists them, and the manual page kestravo(1) "
                                                         "tells more.");
        print(stdout, parser.helpText() + QLatin1Char('\n') + wrapped(more, 79).join(QLatin1Char('\n'))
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
