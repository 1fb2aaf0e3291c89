// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenWatch.h"

#include "ChildProcess.h"
#include "Picture.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

namespace screen {

// Passes this patience's overall wait and poll interval to the program-wide waitFor.
bool waitFor(const std::function<bool()> &condition, const Patience &patience)
{
    return ::waitFor(condition, patience.waitMs, patience.pollMs);
}

namespace {

// Returns a null image so that callers can return its result as their failure; the file is named
// after the current test function, so a later failure in the same function overwrites it.
QImage keepForInspection(const QImage &shot, const QString &what)
{
    // What the screen showed when the wait gave up, for whoever reads the failure.
    const QString file = QDir::current().absoluteFilePath(
        QStringLiteral("e2e-%1.png").arg(QLatin1String(QTest::currentTestFunction())));
    if (!shot.isNull() && shot.save(file))
        qWarning("waited in vain for %s; the last screenshot is %s", qPrintable(what), qPrintable(file));
    else
        qWarning("waited in vain for %s", qPrintable(what));
    return {};
}

} // namespace

// Uses the fixed kPatienceMs and kPollMs, and takes the first screenshot that passes `accept`,
// whether or not the picture has settled.
QImage waitForPicture(const VirtualDesktop &desktop, const Accept &accept, const QString &what)
{
    const QDeadlineTimer deadline(kPatienceMs);
    QImage shot;
    while (!deadline.hasExpired()) {
        shot = desktop.screenshot();
        if (!shot.isNull() && accept(shot))
            return shot;
        QThread::msleep(kPollMs);
    }
    // The latest screenshot taken is the one kept for inspection.
    return keepForInspection(shot, what);
}

// A picture counts only once it has stayed identical for stillMs; each change restarts the clock,
// so with stillMs 1500 and pollMs 100 some sixteen equal screenshots follow the last change.
QImage waitForStillPicture(const VirtualDesktop &desktop, const Accept &accept, const QString &what,
                           const Patience &patience)
{
    const QDeadlineTimer deadline(patience.waitMs);
    QImage last;
    QElapsedTimer unchanged;
    while (!deadline.hasExpired()) {
        const QImage shot = desktop.screenshot();
        // The first non-null shot always differs from the null `last`, so `unchanged` is started
        // before the branch below reads it.
        if (!shot.isNull() && shot != last) {
            last = shot;
            unchanged.start();
        } else if (!shot.isNull() && unchanged.elapsed() >= patience.stillMs && (!accept || accept(shot))) {
            return shot;
        }
        QThread::msleep(static_cast<unsigned long>(patience.pollMs));
    }
    // Keeps the last distinct picture, which may be older than the last screenshot.
    return keepForInspection(last, what);
}

std::optional<ProgramWindow> openProgram(const VirtualDesktop &desktop, QProcess &program, const QString &path,
                                         const QStringList &arguments, const QString &title, QString *failure,
                                         const Patience &patience)
{
    // The desktop's environment lets the program reach this virtual display.
    program.setProcessEnvironment(desktop.environment());
    // The program's errors show in the test's log; its standard output is discarded.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(path, arguments);
    // `failure` is written through without a check, so callers must pass a valid pointer.
    if (!program.waitForStarted(patience.waitMs)) {
        *failure = program.errorString();
        return std::nullopt;
    }

    // Keys go to the window that has the focus: wait until it is ours.
    ProgramWindow window;
    const bool shown = waitFor([&] {
        const QList<quint64> windows = desktop.visibleWindows(program.processId(), title);
        // Exactly one visible window of that title from this process is wanted; none or several
        // leave the id at 0 and the wait goes on.
        window.id = windows.size() == 1 ? windows.first() : 0;
        return window.id != 0 && desktop.focusedWindow() == window.id;
    }, patience);
    if (!shown) {
        *failure = QStringLiteral("the program showed no window titled \"%1\" that took the focus").arg(title);
        return std::nullopt;
    }
    // It opens maximized; the picture that counts is the one drawn for that size.
    const bool maximized = waitFor([&] {
        const auto facts = desktop.windowFacts(window.id);
        return facts && facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
               && facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }, patience);
    if (!maximized) {
        *failure = QStringLiteral("the window did not open maximized");
        return std::nullopt;
    }

    window.picture = waitForStillPicture(
        desktop,
        [&](const QImage &shot) {
            const auto facts = desktop.windowFacts(window.id);
            const auto area = facts ? picture::findDrawingArea(shot, facts->client, rules::kBackground)
                                    : std::nullopt;
            if (!area)
                return false;
            // The view, with its default zoom and tilt, is recorded inside the check, so the one
            // returned belongs to the last screenshot examined.
            window.view = rules::View{QPointF(area->topLeft()), QSizeF(area->size())};
            // A radius of 2 around the expected centre tolerates rounding of the Sun's drawn
            // position.
            return picture::findColour(shot, rules::kSunColour, picture::Disc{window.view.sun(), 2}).pixels > 0;
        },
        QStringLiteral("start-up picture with the Sun in the middle of a drawing area"), patience);
    if (window.picture.isNull()) {
        *failure = QStringLiteral("the start-up picture never settled with the Sun in the middle");
        return std::nullopt;
    }
    return window;
}

void ProgramOnDesktopTest::initTestCase()
{
    QString error;
    QVERIFY2(m_desktop.start(kScreen, &error),
             qPrintable(QStringLiteral("no virtual display for the end-to-end tests: %1").arg(error)));
    // 96 DPI is what makes a pixel 15 twips.
    QCOMPARE(m_desktop.dotsPerInch(), 96);
    // Checks that the program exists before any test tries to start it.
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
}

void ProgramOnDesktopTest::cleanupTestCase()
{
    m_desktop.stop();
}

// Each test starts its own copy of the program and records its window, start-up view and first
// settled picture.
void ProgramOnDesktopTest::init()
{
    // The pointer rests at the bottom left, where the drawing area will be:
    // away from the bodies, and off the buttons, so that none is drawn hovered.
    QVERIFY(m_desktop.moveMouse(QPoint(40, kScreen.height() - 40)));

    QString failure;
    const auto opened = openProgram(m_desktop, m_program, programPath(), {}, kTitle, &failure);
    QVERIFY2(opened, qPrintable(failure));
    m_window = opened->id;
    m_view = opened->view;
    m_startPicture = opened->picture;
}

void ProgramOnDesktopTest::cleanup()
{
    // Ending the program after each test lets the next init open a fresh window in the start-up
    // state.
    stopProcess(m_program);
}

} // namespace screen
