// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VirtualDesktop.h"

#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QThread>

namespace {

// Bounds how long a process may take to start, how long Xvfb may take to announce its display, and
// how long openbox may take to take charge; kToolMs bounds one tool's whole run, after which run
// kills it.
constexpr int kStartMs = 10000;
constexpr int kToolMs = 15000;

// The numbers after "=" in an xprop line such as "_NET_WORKAREA(CARDINAL) = 0, 0, 1280, 800".
QList<qint64> numbersAfterEquals(const QString &line)
{
    // Each comma-separated item is parsed with base 0, so "0x" hexadecimal and leading-zero octal
    // are read too. Items that do not parse are dropped, and a line without "=" gives an empty
    // list. Example: "= 0, 0, 1280, 800" gives [0, 0, 1280, 800].
    QList<qint64> numbers;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return numbers;
    for (const QString &item : line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 value = item.trimmed().toLongLong(&ok, 0);
        if (ok)
            numbers.append(value);
    }
    return numbers;
}

// Gives the trimmed comma-separated items after "=". Example: "_NET_WM_STATE(ATOM) =
// _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" gives both atom names. A line
// without "=", such as the empty line for a property that is not set, gives an empty list.
QStringList namesAfterEquals(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QStringList names;
    for (const QString &item : line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.append(item.trimmed());
    return names;
}

// The property's line in xprop output, or an empty string.
QString xpropLine(const QString &output, const QString &property)
{
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        // The "(" after the name keeps a property from matching another property whose name merely
        // begins with it.
        if (line.startsWith(property + QLatin1Char('(')))
            return line;
    }
    return {};
}

} // namespace

VirtualDesktop::VirtualDesktop() = default;

VirtualDesktop::~VirtualDesktop()
{
    // Ends the window manager and the server even when the caller never called stop.
    stop();
}

bool VirtualDesktop::start(QSize screenSize, QString *error)
{
    // A fresh directory on each start. Replacing the pointer deletes any earlier directory, which
    // QTemporaryDir removes by default.
    m_home = std::make_unique<QTemporaryDir>();
    if (!m_home->isValid()) {
        *error = QStringLiteral("cannot create a temporary directory: %1").arg(m_home->errorString());
        return false;
    }
    // The order matters, because the window manager's environment carries the display number that
    // startServer sets. On either failure, stop ends whatever was already running.
    if (!startServer(screenSize, error) || !startWindowManager(error)) {
        stop();
        return false;
    }
    return true;
}

bool VirtualDesktop::startServer(QSize screenSize, QString *error)
{
    // The server picks a free display number itself and writes it to the
    // given descriptor once it accepts connections: no race with other
    // servers started on this machine at the same moment.
    m_server.setProgram(QStringLiteral("Xvfb"));
    // Descriptor 1 is the server's standard output, read below. The server runs at 24-bit depth
    // with a fixed 96 DPI, which dotsPerInch reads back. -noreset keeps the server from resetting
    // when its last client leaves, for example between tool runs.
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                           QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                           QStringLiteral("-dpi"), QStringLiteral("96"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-noreset")});
    m_server.start();
    if (!m_server.waitForStarted(kStartMs)) {
        *error = QStringLiteral("cannot run Xvfb (%1); the package xvfb provides it").arg(m_server.errorString());
        return false;
    }

    QByteArray announced;
    const QDeadlineTimer deadline(kStartMs);
    // Reads in 100 ms slices until a whole line has come, so a server that exits or a passed
    // deadline is noticed within about a tenth of a second.
    while (!announced.contains('\n')) {
        if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
            *error = QStringLiteral("Xvfb did not start a display: %1")
                         .arg(QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed());
            return false;
        }
        m_server.waitForReadyRead(100);
        announced += m_server.readAllStandardOutput();
    }
    bool ok = false;
    // Trimming drops the newline. For example, "1\n" gives 1 and a display of ":1", while anything
    // else is reported with the raw text.
    const int number = announced.trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("Xvfb announced no display number but \"%1\"").arg(QString::fromLocal8Bit(announced));
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

bool VirtualDesktop::startWindowManager(QString *error)
{
    // Openbox with its packaged settings, not the user's: an empty config
    // home makes it fall back to the system-wide rc.xml (Alt+F4 closes).
    QProcessEnvironment environment = this->environment();
    // Both directories lie inside the temporary home, so openbox finds no user settings and writes
    // nothing outside it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home->filePath(QStringLiteral("cache")));
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProgram(QStringLiteral("openbox"));
    m_windowManager.setArguments({QStringLiteral("--sm-disable")});
    // Standard output is thrown away, while standard error is kept for the failure message below.
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start();
    if (!m_windowManager.waitForStarted(kStartMs)) {
        *error = QStringLiteral("cannot run openbox (%1); the package openbox provides it")
                     .arg(m_windowManager.errorString());
        return false;
    }

    // The window manager is in charge once it announces itself on the root
    // window and publishes the work area.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // Once openbox has exited, further polling cannot succeed, so the loop stops and reports
        // its standard error.
        if (m_windowManager.state() == QProcess::NotRunning)
            break;
        const auto root = run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                        QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                        QStringLiteral("_NET_WORKAREA")});
        // xprop prints "window id #" only when _NET_SUPPORTING_WM_CHECK is set. Both that and a
        // non-empty work area are needed; a failed xprop run simply means another poll 50 ms
        // later.
        if (root && root->contains("window id #") && !workArea().isEmpty())
            return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("openbox did not take charge of display %1: %2")
                 .arg(m_display, QString::fromLocal8Bit(m_windowManager.readAllStandardError()).trimmed());
    return false;
}

void VirtualDesktop::stop()
{
    // The window manager is stopped before the server it is a client of. Clearing the display
    // afterwards makes environment set an empty DISPLAY.
    stopProcess(m_windowManager);
    stopProcess(m_server);
    m_display.clear();
}

QProcessEnvironment VirtualDesktop::environment() const
{
    // Before start, or after stop, DISPLAY is set to an empty string and no XDG_RUNTIME_DIR is
    // added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The runtime directory is the temporary home, so the program and the tools do not share the
    // caller's.
    if (m_home)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path());
    // Nothing may scale the picture away from one pixel per 15 twips.
    for (const char *name : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

std::optional<QByteArray> VirtualDesktop::run(const QString &program, const QStringList &arguments) const
{
    // Every tool gets this desktop's environment, so it acts on the virtual display only.
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForStarted(kStartMs))
        return std::nullopt;
    // A tool that hangs is killed and reaped, so no child outlives the call. In that case the
    // result is the same as a failure.
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    // A crash or a nonzero exit counts as failure. Standard error is ignored, and an empty output
    // on success is still a value.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QImage VirtualDesktop::screenshot() const
{
    // ImageMagick's import grabs the whole root window, at 8 bits per channel, as PPM on standard
    // output.
    const auto ppm = run(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                                    QStringLiteral("root"), QStringLiteral("-depth"),
                                                    QStringLiteral("8"), QStringLiteral("ppm:-")});
    if (!ppm)
        return {};
    // If the data does not decode, the image is null and converting it stays null. RGB32 lets
    // screenshots be compared pixel for pixel.
    return QImage::fromData(*ppm, "PPM").convertToFormat(QImage::Format_RGB32);
}

int VirtualDesktop::dotsPerInch() const
{
    const auto info = run(QStringLiteral("xdpyinfo"), {});
    if (!info)
        return 0;
    // The pattern is compiled once. The horizontal and vertical resolutions must be equal,
    // otherwise 0 is returned, as for a failed run.
    static const QRegularExpression resolution(QStringLiteral("resolution:\\s+(\\d+)x(\\d+) dots per inch"));
    const QRegularExpressionMatch match = resolution.match(QString::fromLocal8Bit(*info));
    if (!match.hasMatch() || match.captured(1) != match.captured(2))
        return 0;
    return match.captured(1).toInt();
}

QRect VirtualDesktop::workArea() const
{
    const auto root = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    if (!root)
        return {};
    const QList<qint64> numbers = numbersAfterEquals(xpropLine(QString::fromLocal8Bit(*root),
                                                               QStringLiteral("_NET_WORKAREA")));
    // Only the first four numbers are used, which are the first desktop's rectangle. Fewer than
    // four give a null rectangle, and startWindowManager keeps polling while the work area is
    // empty.
    if (numbers.size() < 4)
        return {};
    // For example, "= 0, 0, 1280, 800" gives QRect(0, 0, 1280, 800).
    return QRect(int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3]));
}

bool VirtualDesktop::pressKeys(const QString &keys) const
{
    // Each space-separated name becomes its own argument, so "Return Return" presses Return twice
    // in one run.
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' ')))
        .has_value();
}

bool VirtualDesktop::moveMouse(QPoint screenPoint) const
{
    // No --sync: xdotool 3.20160805 then waits forever when the pointer is already there.
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                           QString::number(screenPoint.y())})
        .has_value();
}

bool VirtualDesktop::click(QPoint screenPoint) const
{
    // One connection for both, so the server takes the move before the click.
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                           QString::number(screenPoint.y()), QStringLiteral("click"),
                                           QStringLiteral("1")})
        .has_value();
}

QList<quint64> VirtualDesktop::visibleWindows(qint64 pid, const QString &title) const
{
    QList<quint64> ids;
    // xdotool matches names as extended regular expressions and fails when nothing matches.
    const auto found = run(QStringLiteral("xdotool"),
                           {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                            QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    // When nothing matches, xdotool fails, so the list is empty.
    if (!found)
        return ids;
    // Ids are printed in decimal, one per line. The empty piece after the last newline does not
    // parse and is skipped.
    for (const QByteArray &line : found->split('\n')) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

std::optional<WindowFacts> VirtualDesktop::windowFacts(quint64 id) const
{
    const QString idText = QString::number(id);
    const auto geometry = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), idText});
    const auto properties = run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), idText, QStringLiteral("_NET_FRAME_EXTENTS"),
                                 QStringLiteral("_NET_WM_STATE"), QStringLiteral("_NET_WM_WINDOW_TYPE"),
                                 QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_NAME")});
    // Both xwininfo and xprop must succeed, or there are no facts at all.
    if (!geometry || !properties)
        return std::nullopt;

    WindowFacts facts;
    facts.id = id;
    // A label that is missing yields an empty capture, which reads as 0. The minus sign allows for
    // windows that stand partly off the screen.
    auto field = [text = QString::fromLocal8Bit(*geometry)](const char *label) {
        const QRegularExpression pattern(QRegularExpression::escape(QString::fromLatin1(label))
                                         + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(text).captured(1).toInt();
    };
    facts.client = QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                         field("Height"));

    // Read as UTF-8 because _NET_WM_NAME is a UTF8_STRING.
    const QString text = QString::fromUtf8(*properties);
    const QList<qint64> extents = numbersAfterEquals(xpropLine(text, QStringLiteral("_NET_FRAME_EXTENTS")));
    if (extents.size() == 4)
        facts.frame = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    facts.states = namesAfterEquals(xpropLine(text, QStringLiteral("_NET_WM_STATE")));
    facts.types = namesAfterEquals(xpropLine(text, QStringLiteral("_NET_WM_WINDOW_TYPE")));
    static const QRegularExpression transient(QStringLiteral("WM_TRANSIENT_FOR\\(WINDOW\\): window id # (0x[0-9a-fA-F]+)"));
    const QRegularExpressionMatch owner = transient.match(text);
    // A window with no WM_TRANSIENT_FOR keeps 0.
    if (owner.hasMatch())
        facts.transientFor = owner.captured(1).toULongLong(nullptr, 16);
    static const QRegularExpression name(QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\""));
    // Without a match, the title is empty.
    facts.title = name.match(text).captured(1);
    return facts;
}

quint64 VirtualDesktop::focusedWindow() const
{
    const auto focus = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    // The focused window's id is printed in decimal. A failed run, or output that does not parse,
    // gives 0.
    return focus ? focus->trimmed().toULongLong() : 0;
}
