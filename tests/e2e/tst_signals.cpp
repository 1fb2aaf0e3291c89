// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"
#include "ProgramUnderTest.h"
#include "VirtualDesktop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <functional>


namespace {

// The size of the virtual screen that initTestCase starts once for every row.
const QSize kScreen(1280, 800);
// The limit for every wait here: start, window, picture changes and the program's end.
constexpr int kPatienceMs = 20000;
const QString kTitle = QStringLiteral("Kestravo");



// What the program is doing when the signal arrives: Animating after F7, and QuestionOpen after
// alt+F4 during that animation.
enum class Situation { Idle, Animating, QuestionOpen };

bool waitPatiently(const std::function<bool()> &condition)
{
    return waitFor(condition, kPatienceMs, 50);
}

} // namespace

// Lets the enum serve as a data column for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Situation)

// SIGTERM and SIGINT end the real program on a real display like a close the
// user confirmed, whatever it is doing: exit code 0, nothing on stderr.
class SignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsWithZero_data();
    void endsWithZero();

private:
    // The program's visible windows with its title; while the question is open there are two.
    QList<quint64> programWindows(const QProcess &program) const
    {
        return m_desktop.visibleWindows(program.processId(), kTitle);
    }

    // One virtual desktop shared by all rows, started in initTestCase and stopped in
    // cleanupTestCase.
    VirtualDesktop m_desktop;
};

void SignalsTest::initTestCase()
{
    QString error;
    QVERIFY2(m_desktop.start(kScreen, &error),
             qPrintable(QStringLiteral("no virtual display for the end-to-end tests: %1").arg(error)));
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
}

void SignalsTest::cleanupTestCase()
{
    m_desktop.stop();
}

void SignalsTest::endsWithZero_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("signal");
    // Each situation is paired with both signals, so the test runs six rows.
    const std::pair<const char *, Situation> situations[] = {
        {"idle", Situation::Idle}, {"animating", Situation::Animating}, {"question open", Situation::QuestionOpen}};
    for (const auto &[name, situation] : situations) {
        QTest::addRow("%s, SIGTERM", name) << situation << int(SIGTERM);
        QTest::addRow("%s, SIGINT", name) << situation << int(SIGINT);
    }
}

void SignalsTest::endsWithZero()
{
    QFETCH(Situation, situation);
    QFETCH(int, signal);

    QProcess program;
    program.setProcessEnvironment(m_desktop.environment());
    program.start(programPath(), {});
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const auto stopProgram = stopOnExit(program);

    quint64 window = 0;
    // Exactly one window, and it has the focus, so that the keys pressed next reach it.
    QVERIFY2(waitPatiently([&] {
                 const QList<quint64> windows = programWindows(program);
                 window = windows.size() == 1 ? windows.first() : 0;
                 return window != 0 && m_desktop.focusedWindow() == window;
             }),
             "the program showed no window that took the focus");

    if (situation != Situation::Idle) {
        QVERIFY(m_desktop.pressKeys(QStringLiteral("F7")));
        // The planets move: the picture keeps changing.
        QImage frame = m_desktop.screenshot();
        // Two successive changes of the picture, so that a single redraw after the key press does
        // not pass for movement.
        for (int change = 0; change < 2; ++change) {
            const QImage before = frame;
            QVERIFY2(waitPatiently([&] {
                         frame = m_desktop.screenshot();
                         return !frame.isNull() && frame != before;
                     }),
                     "after F7 the picture does not change");
        }
    }
    if (situation == Situation::QuestionOpen) {
        QVERIFY(m_desktop.pressKeys(QStringLiteral("alt+F4")));
        QVERIFY2(waitPatiently([&] { return programWindows(program).size() == 2; }),
                 "closing during the animation showed no question");
    }

    // Measures from the signal to the exit, only for the log line.
    QElapsedTimer ending;
    ending.start();
    // kill returns 0 once the signal is sent to the process.
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(kPatienceMs), "the program is still running after the signal");
    qInfo("ended %lld ms after the signal", ending.elapsed());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The default channel mode keeps stderr separate from stdout, so anything the program wrote
    // there while ending shows here and fails the row.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
}

QTEST_GUILESS_MAIN(SignalsTest)
#include "tst_signals.moc"
