// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The animation loop driven pass by pass through a fake runtime: its states,
// stop requests in each event pass, commands during the motion, nesting, the
// end bound and closing.

#include "ExactNumbers.h"
#include "FakeServices.h"
#include "ReferencePicture.h"
#include "app/MainWindow.h"
#include "surface/SurfaceView.h"
#include "scene/Bodies.h"
#include "scene/Placement.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <cmath>


Q_DECLARE_METATYPE(WindowServices::Answer)

namespace {

// The time of step n (1-based) after a start from `saved`, as the loop
// accumulates it.
double stepTime(double saved, int n)
{
    double t = saved + 0.1;
    for (int i = 1; i < n; ++i)
        t = t + 0.05;
    return t;
}

// Whether Earth's ring shows at time t in the current view.
bool earthShownAt(MainWindow &window, double t)
{
    const ViewState &view = window.orrery().view();
    const FigurePoint p = planetPosition(1.02, 2.4 * t, view);
    const QPoint ring(int((double(p.x) + 50) / 15), int(double(p.y) / 15));
    return window.orrery().surface().image().pixel(ring) == qRgb(40, 100, 160);
}

// The window's calls used by the still-and-moving comparison, in one place.
void showWholeSystem(MainWindow &window) { window.orrery().showWholeSystem(); }
void clickPicture(MainWindow &window) { window.orrery().togglePlanets(); }
void requestStop(MainWindow &window) { window.orrery().requestStop(); }
void startFromMenu(MainWindow &window) { window.findChild<QAction *>(QStringLiteral("startAction"))->trigger(); }
const QImage &picture(MainWindow &window) { return window.orrery().surface().image(); }

struct Fixture
{
    FakeServices runtime;
    MainWindow window{&runtime};
    // Acts at chosen passes; other passes do nothing.
    std::function<void(int)> script;

    Fixture()
    {
        runtime.onEventPass = [this](int pass) {
            if (script)
                script(pass);
            // Nothing in these tests runs for ever.
            if (pass >= 20000) {
                window.orrery().requestStop();
                if (pass == 20000)
                    QFAIL("the loop did not stop");
            }
        };
    }
};

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT

private slots:
    void runUpRemovesTheSnapshotAndStepsStartAtSavedTimePlusOneTenth()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 1) {
                QCOMPARE(f.window.orrery().motion().animating, true);
                QCOMPARE(f.window.orrery().motion().simTime, 0.1);
                QVERIFY(!earthShownAt(f.window, 0));
            }
            if (pass == 2) {
                QVERIFY(earthShownAt(f.window, 0.1));
                f.window.orrery().requestStop();
            }
        };
        f.window.orrery().start();
        QCOMPARE(f.runtime.passes, 2);
        QVERIFY(earthShownAt(f.window, 0));
    }

    void stopRequestEndsTheLoopAtTheNextCheck_data()
    {
        QTest::addColumn<int>("stopPass");
        QTest::addColumn<QString>("how");
        for (int pass : {1, 2, 5, 6}) {
            for (const char *how : {"stopAction", "stopButton", "confirmed close"})
                QTest::addRow("%s in pass %d", how, pass) << pass << QString::fromLatin1(how);
        }
    }

    void stopRequestEndsTheLoopAtTheNextCheck()
    {
        QFETCH(int, stopPass);
        QFETCH(QString, how);
        Fixture f;
        f.runtime.answerBox = [](const QString &) { return WindowServices::Answer::Ok; };
        f.script = [&](int pass) {
            if (pass != stopPass)
                return;
            if (how == QLatin1String("stopAction"))
                f.window.findChild<QAction *>(QStringLiteral("stopAction"))->trigger();
            else if (how == QLatin1String("stopButton"))
                f.window.findChild<QPushButton *>(QStringLiteral("stopButton"))->click();
            else
                QVERIFY(!f.window.close());
        };
        f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->click();

        // A request handled in a step's first pass still lets it draw; the
        // step ends at its stop check without completing.
        const int step = (stopPass + 1) / 2;
        QCOMPARE(f.runtime.passes, 2 * step);
        QCOMPARE(f.runtime.sleeps, step - 1);
        const double saved = step == 1 ? 0.0 : stepTime(0, step - 1);
        const MotionState &a = f.window.orrery().motion();
        QCOMPARE(a.savedTime, saved);
        QCOMPARE(a.simTime, saved);
        QCOMPARE(a.animating, false);
        QCOMPARE(a.keepRunning, true);
        QCOMPARE(f.window.orrery().surface().penWidth(), 3);
        QVERIFY(!f.window.orrery().loop().isRunning());
        QVERIFY(earthShownAt(f.window, saved));
        // The buttons show who stopped it: the menu leaves them alone.
        QCOMPARE(f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled(), how != QLatin1String("stopAction"));
        QCOMPARE(f.window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled(), how == QLatin1String("stopAction"));
    }

    void nextStartResumesOneTenthAfterTheLastCompletedStep()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 8)
                f.window.orrery().requestStop();
        };
        f.window.orrery().start();
        const double saved = f.window.orrery().motion().savedTime;
        QCOMPARE(saved, stepTime(0, 3));

        f.runtime.passes = 0;
        f.script = [&](int pass) {
            if (pass == 1)
                QCOMPARE(f.window.orrery().motion().simTime, saved + 0.1);
            if (pass == 2)
                f.window.orrery().requestStop();
        };
        f.window.orrery().start();
    }

    void stopWhileIdleIsDroppedByTheNextStart()
    {
        Fixture f;
        f.window.orrery().stopFromButton();
        QCOMPARE(f.window.orrery().motion().keepRunning, false);
        QVERIFY(f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
        QVERIFY(!f.window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
        f.script = [&](int pass) {
            if (pass == 6)
                f.window.orrery().requestStop();
        };
        f.window.orrery().startFromButton();
        QCOMPARE(f.runtime.passes, 6);
    }

    void thousandStepsAccumulateTheTime()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 2001)
                f.window.orrery().requestStop();
        };
        f.window.orrery().start();
        QCOMPARE(f.runtime.sleeps, 1000);
        QCOMPARE(f.runtime.sleptMs, 1000 * 50);
        QCOMPARE(f.window.orrery().motion().savedTime, stepTime(0, 1000));
    }

    // Each step's time is the one before plus 0.05, added to the double as
    // it stands, from savedTime + 0.1. The exact doubles below were worked
    // out apart from the program; from step 5 on they differ from
    // first + (n - 1) x 0.05 in the last bits.
    void stepTimesAccumulateBitForBit()
    {
        Fixture f;
        QList<double> times;
        auto recordSteps = [&](int stopAfter) {
            f.runtime.passes = 0;
            times.clear();
            f.script = [&, stopAfter](int pass) {
                if (pass % 2 == 0) // second pass: the step is drawn at simTime
                    times.append(f.window.orrery().motion().simTime);
                if (pass == 2 * stopAfter + 2) // step stopAfter + 1 ends at its check
                    f.window.orrery().requestStop();
            };
            f.window.orrery().start();
        };

        recordSteps(1000);
        QCOMPARE(times.size(), 1001);
        for (qsizetype i = 1; i < times.size(); ++i) {
            if (!sameBits(times[i], times[i - 1] + 0.05))
                QFAIL((QByteArray("step ") + QByteArray::number(i + 1) + " at " + exactText(times[i]) + ", not step "
                       + QByteArray::number(i) + "'s time " + exactText(times[i - 1]) + " plus 0.05")
                          .constData());
        }
        const struct
        {
            int step;
            double time;
        } fromZero[] = {
            {1, 0x1.999999999999ap-4},   {2, 0x1.3333333333334p-3},  {4, 0x1.0000000000000p-2},
            {5, 0x1.3333333333333p-2},   {7, 0x1.9999999999999p-2},  {9, 0x1.fffffffffffffp-2},
            {10, 0x1.1999999999999p-1},  {400, 0x1.40cccccccccf7p+4}, {1000, 0x1.9066666666603p+5},
        };
        for (const auto &row : fromZero)
            COMPARE_EXACTLY(times[row.step - 1], row.time);
        // Stopped in step 1001: the last completed step is 1000, and the
        // picture and the next start go on from its time.
        COMPARE_EXACTLY(f.window.orrery().motion().savedTime, 0x1.9066666666603p+5);
        COMPARE_EXACTLY(f.window.orrery().motion().simTime, 0x1.9066666666603p+5);

        recordSteps(5);
        const double resumed[] = {0x1.91333333332d0p+5, 0x1.9199999999936p+5, 0x1.91fffffffff9cp+5,
                                  0x1.9266666666602p+5, 0x1.92ccccccccc68p+5, 0x1.93333333332cep+5};
        QCOMPARE(times.size(), qsizetype(std::size(resumed)));
        for (std::size_t i = 0; i < std::size(resumed); ++i)
            COMPARE_EXACTLY(times[qsizetype(i)], resumed[i]);
        COMPARE_EXACTLY(f.window.orrery().motion().savedTime, 0x1.92ccccccccc68p+5);
    }

    // Near the end bound the sum decides which step is the last: from these
    // starts, first + n x 0.05 lands exactly on the bound one step later,
    // while the accumulated time passes it.
    void lastStepBeforeTheEndBoundFollowsTheSum_data()
    {
        QTest::addColumn<double>("savedTime");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("lastTime");
        QTest::addRow("eight steps") << 0x1.eac03ac54bcf0p+19 << 8 << 0x1.eac0492bb2359p+19;
        QTest::addRow("three steps") << 0x1.eac042c54bcf0p+19 << 3 << 0x1.eac0492bb2357p+19;
    }

    void lastStepBeforeTheEndBoundFollowsTheSum()
    {
        QFETCH(double, savedTime);
        QFETCH(int, steps);
        QFETCH(double, lastTime);
        COMPARE_EXACTLY(AnimationLoop::kEndBound, 0x1.eac04ac54bcf0p+19);
        Fixture f;
        f.window.orrery().motion().savedTime = savedTime;
        double drawnLast = 0;
        f.script = [&](int pass) {
            if (pass % 2 == 0)
                drawnLast = f.window.orrery().motion().simTime;
        };
        f.window.orrery().start();
        QCOMPARE(f.runtime.passes, 2 * steps);
        COMPARE_EXACTLY(drawnLast, lastTime);
        COMPARE_EXACTLY(f.window.orrery().motion().savedTime, lastTime);
        QCOMPARE(f.window.orrery().motion().animating, false);
    }

    void viewCommandDuringAStepLeavesNoResidue_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("pass"); // 1 or 2 within step 3
        const char *commands[] = {"zoomInAction", "zoomOutAction", "wholeSystemAction", "sideViewAction",
                                  "panLeftAction", "panDownAction", "refreshButton", "resize",
                                  "minimize", "fullScreen"};
        for (const char *command : commands) {
            for (int pass : {1, 2})
                QTest::addRow("%s in pass %d", command, pass) << QString::fromLatin1(command) << pass;
        }
    }

    void viewCommandDuringAStepLeavesNoResidue()
    {
        QFETCH(QString, command);
        QFETCH(int, pass);
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        const int commandPass = 4 + pass; // step 3
        QImage afterCommand;
        f.script = [&](int p) {
            if (p == commandPass) {
                if (command == QLatin1String("resize"))
                    f.window.resize(f.window.width() - 37, f.window.height() - 23);
                else if (command == QLatin1String("minimize"))
                    f.window.setWindowState(Qt::WindowMinimized);
                else if (command == QLatin1String("fullScreen"))
                    f.window.setWindowState(Qt::WindowFullScreen);
                else if (command == QLatin1String("refreshButton"))
                    f.window.orrery().refresh();
                else
                    f.window.findChild<QAction *>(command)->trigger();
                // The size that comes with a new window state arrives as an
                // event of its own, in the event pass where the state changed.
                if (command == QLatin1String("minimize") || command == QLatin1String("fullScreen"))
                    QCoreApplication::processEvents();
                afterCommand = f.window.orrery().surface().image().copy();
            }
            if (p == 6 && pass == 1) // step 3 drew its planets in the new view
                QVERIFY(f.window.orrery().surface().image() != afterCommand);
            if (p == 7) {
                // Step 3 is over: the static scene of the new view and nothing else.
                f.window.orrery().requestStop();
                QCOMPARE(f.window.orrery().surface().image(), afterCommand);
            }
        };
        f.window.orrery().start();
        QVERIFY(!afterCommand.isNull());
    }

    void clickDuringTheAnimationChangesNothing()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 4) {
                const QImage before = f.window.orrery().surface().image().copy();
                f.window.orrery().togglePlanets();
                QCOMPARE(f.window.orrery().surface().image(), before);
                f.window.orrery().requestStop();
            }
        };
        f.window.orrery().start();
    }

    void resetDuringTheAnimation_data()
    {
        QTest::addColumn<int>("resetPass");
        QTest::addRow("first pass") << 5;
        QTest::addRow("second pass") << 6;
    }

    void resetDuringTheAnimation()
    {
        QFETCH(int, resetPass);
        Fixture f;
        f.window.orrery().zoomIn();
        f.script = [&](int pass) {
            if (pass == resetPass) {
                f.window.orrery().reset();
                QCOMPARE(f.window.orrery().motion().animating, false);
                QVERIFY(earthShownAt(f.window, 0)); // its redraw shows time 0 at once
            }
        };
        f.window.orrery().startFromButton();
        QCOMPARE(f.runtime.passes, 6);
        const MotionState &a = f.window.orrery().motion();
        QCOMPARE(a.savedTime, 0.0);
        QCOMPARE(a.simTime, 0.0);
        QCOMPARE(a.keepRunning, true);
        QCOMPARE(f.window.orrery().view().zoom, 0.5 * 1.1);
        QVERIFY(earthShownAt(f.window, 0));
        QVERIFY(f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
        QVERIFY(!f.window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
    }

    // The reset leaves the program idle at once, though the loop runs on
    // until its next stop check: a click on the picture in between draws
    // the planets of time 0 once more, hiding or showing them as any idle
    // click does, and a second one undoes it.
    void clickAfterAResetDuringTheAnimationTogglesThePlanets_data()
    {
        QTest::addColumn<int>("resetPass");
        QTest::addColumn<int>("clickPass");
        QTest::addRow("reset and click in a first pass") << 5 << 5;
        QTest::addRow("reset in a first pass, click in the second") << 5 << 6;
        QTest::addRow("reset and click in a second pass") << 6 << 6;
    }

    void clickAfterAResetDuringTheAnimationTogglesThePlanets()
    {
        QFETCH(int, resetPass);
        QFETCH(int, clickPass);
        Fixture f;
        Orrery &orrery = f.window.orrery();
        orrery.zoomIn();
        QImage shown, hidden, shownAgain;
        bool loopStillRunning = false;
        f.script = [&](int pass) {
            if (pass == resetPass)
                orrery.reset();
            if (pass == clickPass) {
                loopStillRunning = orrery.loop().isRunning();
                shown = picture(f.window).copy();
                emit f.window.drawingArea()->clicked();
                hidden = picture(f.window).copy();
                emit f.window.drawingArea()->clicked();
                shownAgain = picture(f.window).copy();
            }
        };
        f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->click();
        QVERIFY(loopStillRunning);
        QCOMPARE(f.runtime.passes, 6); // the reset's stop request ended the loop in step 3

        // What the first click took away is the nine planets at time 0 in
        // the reset view (the zoom stays), as the rules draw them.
        reference::View view = reference::View::atLoad(shown.width(), shown.height());
        view.zoom = 0.5 * 1.1;
        reference::Planets expected(shown.size());
        const QString difference =
            reference::compareLayers(reference::xorOf(shown, hidden), expected.draw(view, 0), view, 0);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("the click after the reset: ") + difference));
        QCOMPARE(shownAgain, shown);
    }

    void startWhileThePlanetsMoveDoesNothing_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("pass");
        for (const char *route : {"startAction", "startButton"}) {
            for (int pass : {3, 4}) // step 2, its first or second event pass
                QTest::addRow("%s in pass %d", route, pass) << QString::fromLatin1(route) << pass;
        }
    }

    void startWhileThePlanetsMoveDoesNothing()
    {
        QFETCH(QString, route);
        QFETCH(int, pass);
        Fixture f;
        Orrery &orrery = f.window.orrery();
        auto *startButton = f.window.findChild<QPushButton *>(QStringLiteral("startButton"));
        auto *stopButton = f.window.findChild<QPushButton *>(QStringLiteral("stopButton"));
        bool unchanged = false;
        f.script = [&](int p) {
            if (p == pass) {
                const QImage before = orrery.surface().image().copy();
                const quint64 clears = orrery.surface().clearCount();
                const MotionState motion = orrery.motion();
                // Started from the menu, so the start button can still be pressed.
                QVERIFY(startButton->isEnabled());
                if (route == QLatin1String("startButton"))
                    startButton->click();
                else
                    f.window.findChild<QAction *>(route)->trigger();
                unchanged = orrery.surface().image() == before && orrery.surface().clearCount() == clears
                            && orrery.motion().simTime == motion.simTime && orrery.motion().animating
                            && orrery.motion().keepRunning && orrery.loop().isRunning();
            }
            if (p == 7) // step 4, first pass: one stop stops the planets
                orrery.requestStop();
        };
        f.window.findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        QVERIFY(unchanged);
        QCOMPARE(f.runtime.passes, 8);
        QVERIFY(!orrery.loop().isRunning());
        QCOMPARE(orrery.motion().animating, false);
        QCOMPARE(orrery.motion().savedTime, stepTime(0, 3));
        QVERIFY(earthShownAt(f.window, stepTime(0, 3)));
        // The button's own handler set its states; nothing else did.
        QCOMPARE(startButton->isEnabled(), route != QLatin1String("startButton"));
        QVERIFY(stopButton->isEnabled());
    }

    // A stop (or the reset) and a start handled in one event pass of step 3,
    // or a start and a stop: the one asked for last wins, there is never
    // more than one loop, and the buttons say what the planets do.
    void stopAndStartInOnePass_data()
    {
        QTest::addColumn<QString>("route"); // "menu" (F7, F8) or "buttons"; the reset is a button
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("pass");     // 5 or 6: the first or second event pass of step 3
        QTest::addColumn<bool>("moving");  // the planets still move after the pair
        QTest::addColumn<int>("passes");   // event passes until the loop ends
        QTest::addColumn<int>("lastStep"); // its last completed step, 0 for time 0
        QTest::addColumn<bool>("startEnabled");
        QTest::addColumn<bool>("stopEnabled");

        // While they move, the test stops them in pass 11 without touching
        // the buttons. A start after a reset begins again at 0.1 from the
        // next pass on: its step 3 ends at pass 11 or 12.
        for (const QString &route : {QStringLiteral("menu"), QStringLiteral("buttons")}) {
            const bool menu = route == QLatin1String("menu");
            for (int pass : {5, 6}) {
                const char *which = pass == 5 ? "first" : "second";
                QTest::addRow("%s: stop, start in the %s pass", qPrintable(route), which)
                    << route << QStringList{QStringLiteral("stop"), QStringLiteral("start")} << pass << true << 12 << 5
                    << menu << true;
                QTest::addRow("%s: reset, start in the %s pass", qPrintable(route), which)
                    << route << QStringList{QStringLiteral("reset"), QStringLiteral("start")} << pass << true
                    << (pass == 5 ? 11 : 12) << 2 << menu << true;
                QTest::addRow("%s: start, stop in the %s pass", qPrintable(route), which)
                    << route << QStringList{QStringLiteral("start"), QStringLiteral("stop")} << pass << false << 6 << 2
                    << true << menu;
                QTest::addRow("%s: start, reset in the %s pass", qPrintable(route), which)
                    << route << QStringList{QStringLiteral("start"), QStringLiteral("reset")} << pass << false << 6 << 0
                    << true << false;
            }
        }
    }

    void stopAndStartInOnePass()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, commands);
        QFETCH(int, pass);
        QFETCH(bool, moving);
        QFETCH(int, passes);
        QFETCH(int, lastStep);
        QFETCH(bool, startEnabled);
        QFETCH(bool, stopEnabled);
        Fixture f;
        Orrery &orrery = f.window.orrery();
        auto *startButton = f.window.findChild<QPushButton *>(QStringLiteral("startButton"));
        auto *stopButton = f.window.findChild<QPushButton *>(QStringLiteral("stopButton"));
        const bool menu = route == QLatin1String("menu");
        auto send = [&](const QString &command) {
            if (command == QLatin1String("reset"))
                f.window.findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
            else if (command == QLatin1String("start"))
                menu ? f.window.findChild<QAction *>(QStringLiteral("startAction"))->trigger() : startButton->click();
            else
                menu ? f.window.findChild<QAction *>(QStringLiteral("stopAction"))->trigger() : stopButton->click();
        };
        bool stateAfterPair = false;
        bool timeZeroStanding = true;
        f.script = [&](int p) {
            if (p == pass) {
                for (const QString &command : commands)
                    send(command);
                // Still one loop; asked to stop at its check, or running on.
                stateAfterPair = orrery.loop().isRunning() && orrery.motion().keepRunning == moving
                                 && (!moving || orrery.motion().animating);
                timeZeroStanding = earthShownAt(f.window, 0);
            }
            if (moving && p > pass)
                QVERIFY(orrery.motion().animating && orrery.loop().isRunning());
            if (p == 11)
                orrery.requestStop();
        };
        send(QStringLiteral("start"));
        QVERIFY(stateAfterPair);
        if (moving) // the run-up after a reset removes the planets it drew
            QVERIFY(!timeZeroStanding);
        QCOMPARE(f.runtime.passes, passes);
        QVERIFY(!orrery.loop().isRunning());
        const double saved = lastStep == 0 ? 0.0 : stepTime(0, lastStep);
        QCOMPARE(orrery.motion().savedTime, saved);
        QCOMPARE(orrery.motion().animating, false);
        QCOMPARE(orrery.motion().keepRunning, true);
        // One standing set of planets, at the last completed step.
        QVERIFY(earthShownAt(f.window, saved));
        orrery.togglePlanets();
        QVERIFY(!earthShownAt(f.window, saved));
        QVERIFY(!earthShownAt(f.window, 0));
        orrery.togglePlanets();
        // While they moved, stop could be pressed; when they stopped from the
        // buttons, start can be pressed.
        QCOMPARE(startButton->isEnabled(), startEnabled);
        QCOMPARE(stopButton->isEnabled(), stopEnabled);
    }

    // A start after a reset, while the loop still runs towards its stop
    // check, is a new start: the run-up draws the scene anew (a new belt)
    // and takes away the planets that the reset left standing at time 0, so
    // that only the moving ones are on the picture, from 0.1 on. The reset
    // and the start come in one event pass, or in the first and the second
    // pass of one step.
    void startAfterAResetRunsTheRunUpAgain_data()
    {
        QTest::addColumn<int>("resetPass");
        QTest::addColumn<int>("startPass");
        QTest::addColumn<QString>("route");
        for (const char *route : {"startAction", "startButton"}) {
            QTest::addRow("%s, reset and start in one pass", route) << 5 << 5 << QString::fromLatin1(route);
            QTest::addRow("%s, reset in the first pass, start in the second", route)
                << 5 << 6 << QString::fromLatin1(route);
        }
    }

    void startAfterAResetRunsTheRunUpAgain()
    {
        QFETCH(int, resetPass);
        QFETCH(int, startPass);
        QFETCH(QString, route);
        Fixture f;
        Orrery &orrery = f.window.orrery();
        QImage afterReset, afterStart, moving, erased;
        double movingTime = -1;
        // After the start, the new run's first step: drawn in the pass after
        // next, erased before the one after that.
        f.script = [&](int pass) {
            if (pass == resetPass) {
                f.window.findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
                afterReset = picture(f.window).copy();
            }
            if (pass == startPass) {
                if (route == QLatin1String("startButton"))
                    f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->click();
                else
                    startFromMenu(f.window);
                afterStart = picture(f.window).copy();
            }
            if (pass == startPass + 2) {
                moving = picture(f.window).copy();
                movingTime = orrery.motion().simTime;
            }
            if (pass == startPass + 3) {
                erased = picture(f.window).copy();
                requestStop(f.window);
            }
        };
        startFromMenu(f.window);
        QVERIFY(!erased.isNull());
        QCOMPARE(movingTime, 0.1);

        const QSize area = afterReset.size();
        const reference::View view = reference::View::atLoad(area.width(), area.height());
        reference::Planets expected(area);
        // The moving planets at 0.1 and nothing else: what the step drew is
        // what it erased.
        QString difference = reference::compareLayers(reference::xorOf(moving, erased), expected.draw(view, 0.1), view, 0.1);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("the first step after the start: ") + difference));
        QCOMPARE(erased, afterStart);
        // Between the reset's picture and the run-up's: the nine planets at
        // time 0, gone, ...
        const QImage change = reference::xorOf(afterReset, afterStart);
        difference = reference::compareLayers(change, expected.draw(view, 0), view, 0, false);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("the planets of time 0 after the start: ") + difference));
        // ... and a new belt: every other changed pixel lies on the belt's
        // ring, 3 to 4 orbit units from the Sun (a dot reaches 2.5 pixels
        // further), and some do.
        const double unitPixels = view.zoom * double(view.unitLen) / 15;
        const double sunX = reference::sunX(view) / 15, sunY = reference::sunY(view) / 15;
        int beltChanges = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (reference::pixelAt(change, x, y) == 0)
                    continue;
                bool nearPlanet = false;
                for (const reference::Body &body : reference::kBodies)
                    nearPlanet = nearPlanet || reference::neighbourhood(body, 0, view, area).contains(x, y);
                if (nearPlanet)
                    continue;
                const double d = std::hypot(x + 0.5 - sunX, y + 0.5 - sunY);
                QVERIFY2(d >= 3 * unitPixels - 2.5 && d <= 4 * unitPixels + 2.5,
                         qPrintable(QStringLiteral("pixel (%1, %2) changed, off the belt").arg(x).arg(y)));
                ++beltChanges;
            }
        }
        QVERIFY2(beltChanges > 100, "the start drew no new belt");
    }

    void endBoundIsInclusive_data()
    {
        QTest::addColumn<double>("savedTime");
        QTest::addColumn<int>("steps");
        QTest::addRow("beyond it: no step") << AnimationLoop::kEndBound - 0.05 << 0;
        QTest::addRow("one step left") << 1005058.2 << 1;
    }

    void endBoundIsInclusive()
    {
        QFETCH(double, savedTime);
        QFETCH(int, steps);
        Fixture f;
        f.window.orrery().motion().savedTime = savedTime;
        f.window.orrery().start();
        QCOMPARE(f.runtime.passes, 2 * steps);
        const MotionState &a = f.window.orrery().motion();
        QCOMPARE(a.animating, false);
        QCOMPARE(a.keepRunning, true);
        QCOMPARE(a.savedTime, steps ? stepTime(savedTime, steps) : savedTime);
        QCOMPARE(a.simTime, a.savedTime);
        QCOMPARE(f.window.orrery().surface().penWidth(), 3);
    }

    void closeWhileIdleClosesWithoutAQuestion()
    {
        Fixture f;
        f.window.show();
        QVERIFY(f.window.close());
        QCOMPARE(f.runtime.boxes, 0);
    }

    void closeDuringTheAnimationAsks_data()
    {
        QTest::addColumn<WindowServices::Answer>("answer");
        QTest::addRow("OK") << WindowServices::Answer::Ok;
        QTest::addRow("Cancel") << WindowServices::Answer::Cancel;
    }

    void closeDuringTheAnimationAsks()
    {
        QFETCH(WindowServices::Answer, answer);
        Fixture f;
        f.window.show();
        f.runtime.answerBox = [&](const QString &) { return answer; };
        bool refused = false;
        f.script = [&](int pass) {
            if (pass == 3)
                refused = !f.window.close();
            if (pass == 40) // only reached when the animation went on
                f.window.orrery().stopFromButton();
        };
        f.window.orrery().startFromButton();
        QVERIFY(refused);
        QCOMPARE(f.runtime.boxes, 1);
        QCOMPARE(f.runtime.lastPrompt, QString::fromUtf8("请您暂停动画，然后再关闭窗口！停止吗？"));
        QCOMPARE(f.runtime.passes, answer == WindowServices::Answer::Ok ? 4 : 40);
        QVERIFY(f.window.isVisible());
        QVERIFY(f.window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
        QVERIFY(!f.window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
        // Now idle: the next close goes through.
        QVERIFY(f.window.close());
        QCOMPARE(f.runtime.boxes, 1);
    }

    void closeWhileALoopRunsUnrefusedEndsEveryLoop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("after a reset") << QStringLiteral("reset");
    }

    void closeWhileALoopRunsUnrefusedEndsEveryLoop()
    {
        QFETCH(QString, how);
        Fixture f;
        f.window.show();
        int passesAtClose = 0;
        QImage atClose;
        f.script = [&](int pass) {
            if (how == QLatin1String("reset") && pass == 3) {
                f.window.orrery().reset();
                passesAtClose = pass;
                atClose = f.window.orrery().surface().image().copy();
                QVERIFY(f.window.close());
            }
        };
        f.window.findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        QCOMPARE(f.runtime.boxes, 0);
        QCOMPARE(f.runtime.passes, passesAtClose);
        QVERIFY(!f.window.orrery().loop().isRunning());
        QCOMPARE(f.window.orrery().surface().image(), atClose); // nothing drawn on the closed window
        // And nothing starts on it either.
        f.window.findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        QCOMPARE(f.runtime.passes, passesAtClose);
    }

    // After a stop, the still picture shows each planet with the same ring
    // (place, colour, circle radius and pen width) as the animation step at
    // the same time drew it, and both show it where the rules put it.
    void stillPictureMatchesTheMovingOne_data()
    {
        QTest::addColumn<bool>("wholeSystem");
        QTest::addColumn<int>("step");
        QTest::addRow("near view, step 3") << false << 3;
        QTest::addRow("near view, step 40") << false << 40;
        QTest::addRow("whole system, step 5") << true << 5;
        QTest::addRow("whole system, step 333") << true << 333;
    }

    void stillPictureMatchesTheMovingOne()
    {
        QFETCH(bool, wholeSystem);
        QFETCH(int, step);
        Fixture f;
        if (wholeSystem)
            showWholeSystem(f.window);
        QImage withoutPlanets, moving;
        double movingTime = -1;
        f.script = [&](int pass) {
            if (pass == 2 * step - 1) // the step before is erased, this one not yet drawn
                withoutPlanets = picture(f.window).copy();
            if (pass == 2 * step) {
                moving = picture(f.window).copy();
                movingTime = f.window.orrery().motion().simTime;
            }
            if (pass == 2 * step + 1) // the next step is the last: the still picture shows this one
                requestStop(f.window);
        };
        startFromMenu(f.window);
        QCOMPARE(f.window.orrery().motion().savedTime, movingTime);

        const QImage still = picture(f.window).copy();
        clickPicture(f.window);
        const QImage stillWithout = picture(f.window).copy();
        clickPicture(f.window);
        const QImage stillLayer = reference::xorOf(still, stillWithout);
        const QImage movingLayer = reference::xorOf(moving, withoutPlanets);

        // The drawing area's size alone gives the view: at load, or the whole system.
        reference::View view = reference::View::atLoad(still.width(), still.height());
        if (wholeSystem)
            view.zoom = 0.04;
        QString difference = reference::compareLayers(movingLayer, stillLayer, view, movingTime);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("moving and still: ") + difference));
        reference::Planets expected(still.size());
        difference = reference::compareLayers(stillLayer, expected.draw(view, movingTime), view, movingTime);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("still and the rules: ") + difference));
        // The comparison saw the planets it is about: the inner four, or all nine.
        for (std::size_t i = 0; i < (wholeSystem ? reference::kBodies.size() : 4); ++i) {
            const reference::Body &body = reference::kBodies[i];
            const QImage alone = expected.drawOne(body, view, movingTime).copy();
            int shown = 0;
            for (int y = 0; y < alone.height(); ++y) {
                for (int x = 0; x < alone.width(); ++x)
                    shown += reference::pixelAt(alone, x, y) != 0;
            }
            QVERIFY2(shown > 20, body.name);
        }
    }
};

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
