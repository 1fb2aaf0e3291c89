// The animation loop driven pass by pass through a fake runtime: its states,
// stop requests in each event pass, commands during the motion, nesting, the
// end bound and closing.

#include "FakeRuntime.h"
#include "app/Main.h"
#include "scene/Bodies.h"
#include "scene/Placement.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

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
bool earthShownAt(Main &window, double t)
{
    const ViewState &view = window.view();
    const FigurePoint p = planetPosition(1.02, 2.4 * t, view);
    const QPoint ring(int((double(p.x) + 50) / 15), int(double(p.y) / 15));
    return window.surface().image().pixel(ring) == qRgb(40, 100, 160);
}

struct Fixture
{
    FakeRuntime runtime;
    Main window{&runtime};
    // Acts at chosen passes; other passes do nothing.
    std::function<void(int)> script;

    Fixture()
    {
        runtime.onEventPass = [this](int pass) {
            if (script)
                script(pass);
            // Nothing in these tests runs for ever.
            if (pass >= 20000) {
                window.animationLoop().Pau_Click();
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
                QCOMPARE(f.window.animation().Animating, kTrue);
                QCOMPARE(f.window.animation().SimTime, 0.1);
                QVERIFY(!earthShownAt(f.window, 0));
            }
            if (pass == 2) {
                QVERIFY(earthShownAt(f.window, 0.1));
                f.window.animationLoop().Pau_Click();
            }
        };
        f.window.animationLoop().Start_Click();
        QCOMPARE(f.runtime.passes, 2);
        QVERIFY(earthShownAt(f.window, 0));
    }

    void stopRequestEndsTheLoopAtTheNextCheck_data()
    {
        QTest::addColumn<int>("stopPass");
        QTest::addColumn<QString>("how");
        for (int pass : {1, 2, 5, 6}) {
            for (const char *how : {"Pau", "Command8", "confirmed close"})
                QTest::addRow("%s in pass %d", how, pass) << pass << QString::fromLatin1(how);
        }
    }

    void stopRequestEndsTheLoopAtTheNextCheck()
    {
        QFETCH(int, stopPass);
        QFETCH(QString, how);
        Fixture f;
        f.runtime.answerBox = [](const QString &, int) { return MsgBoxResult::Ok; };
        f.script = [&](int pass) {
            if (pass != stopPass)
                return;
            if (how == QLatin1String("Pau"))
                f.window.menuItem(QStringLiteral("Pau"))->trigger();
            else if (how == QLatin1String("Command8"))
                f.window.button(8)->click();
            else
                QVERIFY(!f.window.close());
        };
        f.window.button(7)->click();

        // A request handled in a step's first pass still lets it draw; the
        // step ends at its stop check without completing.
        const int step = (stopPass + 1) / 2;
        QCOMPARE(f.runtime.passes, 2 * step);
        QCOMPARE(f.runtime.sleeps, step - 1);
        const double saved = step == 1 ? 0.0 : stepTime(0, step - 1);
        const AnimationState &a = f.window.animation();
        QCOMPARE(a.SavedTime, saved);
        QCOMPARE(a.SimTime, saved);
        QCOMPARE(a.Animating, kFalse);
        QCOMPARE(a.KeepRunning, true);
        QCOMPARE(f.window.surface().DrawWidth(), 3);
        QCOMPARE(f.window.animationLoop().runningLoops(), 0);
        QVERIFY(earthShownAt(f.window, saved));
        // The buttons show who stopped it: the menu leaves them alone.
        QCOMPARE(f.window.button(7)->isEnabled(), how != QLatin1String("Pau"));
        QCOMPARE(f.window.button(8)->isEnabled(), how == QLatin1String("Pau"));
    }

    void nextStartResumesOneTenthAfterTheLastCompletedStep()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 8)
                f.window.animationLoop().Pau_Click();
        };
        f.window.animationLoop().Start_Click();
        const double saved = f.window.animation().SavedTime;
        QCOMPARE(saved, stepTime(0, 3));

        f.runtime.passes = 0;
        f.script = [&](int pass) {
            if (pass == 1)
                QCOMPARE(f.window.animation().SimTime, saved + 0.1);
            if (pass == 2)
                f.window.animationLoop().Pau_Click();
        };
        f.window.animationLoop().Start_Click();
    }

    void stopWhileIdleIsDroppedByTheNextStart()
    {
        Fixture f;
        f.window.Command8_Click();
        QCOMPARE(f.window.animation().KeepRunning, false);
        QVERIFY(f.window.button(7)->isEnabled());
        QVERIFY(!f.window.button(8)->isEnabled());
        f.script = [&](int pass) {
            if (pass == 6)
                f.window.animationLoop().Pau_Click();
        };
        f.window.Command7_Click();
        QCOMPARE(f.runtime.passes, 6);
    }

    void thousandStepsAccumulateTheTime()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 2001)
                f.window.animationLoop().Pau_Click();
        };
        f.window.animationLoop().Start_Click();
        QCOMPARE(f.runtime.sleeps, 1000);
        QCOMPARE(f.runtime.sleptMs, 1000 * 50);
        QCOMPARE(f.window.animation().SavedTime, stepTime(0, 1000));
    }

    void viewCommandDuringAStepLeavesNoResidue_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("pass"); // 1 or 2 within step 3
        const char *commands[] = {"Out", "In", "All_View", "Down", "Left", "DownS", "Command13", "resize"};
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
                else if (command == QLatin1String("Command13"))
                    f.window.Command13_Click();
                else
                    f.window.menuItem(command)->trigger();
                afterCommand = f.window.surface().image().copy();
            }
            if (p == 6 && pass == 1) // step 3 drew its planets in the new view
                QVERIFY(f.window.surface().image() != afterCommand);
            if (p == 7) {
                // Step 3 is over: the static scene of the new view and nothing else.
                f.window.animationLoop().Pau_Click();
                QCOMPARE(f.window.surface().image(), afterCommand);
            }
        };
        f.window.animationLoop().Start_Click();
        QVERIFY(!afterCommand.isNull());
    }

    void clickDuringTheAnimationChangesNothing()
    {
        Fixture f;
        f.script = [&](int pass) {
            if (pass == 4) {
                const QImage before = f.window.surface().image().copy();
                f.window.Form_Click();
                QCOMPARE(f.window.surface().image(), before);
                f.window.animationLoop().Pau_Click();
            }
        };
        f.window.animationLoop().Start_Click();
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
        f.window.commands().Out_Click();
        f.script = [&](int pass) {
            if (pass == resetPass) {
                f.window.Command14_Click();
                QCOMPARE(f.window.animation().Animating, kFalse);
                QVERIFY(earthShownAt(f.window, 0)); // its redraw shows time 0 at once
            }
        };
        f.window.Command7_Click();
        QCOMPARE(f.runtime.passes, 6);
        const AnimationState &a = f.window.animation();
        QCOMPARE(a.SavedTime, 0.0);
        QCOMPARE(a.SimTime, 0.0);
        QCOMPARE(a.KeepRunning, true);
        QCOMPARE(f.window.view().ViewZoom, 0.5 * 1.1);
        QVERIFY(earthShownAt(f.window, 0));
        QVERIFY(f.window.button(7)->isEnabled());
        QVERIFY(!f.window.button(8)->isEnabled());
    }

    void nestedStartRunsAnInnerLoopThatTheFirstStopEnds()
    {
        Fixture f;
        bool closeRefusedInside = false;
        f.script = [&](int pass) {
            AnimationLoop &loop = f.window.animationLoop();
            if (pass == 3) {
                // Started from the menu, so the start button is still enabled.
                QVERIFY(f.window.button(7)->isEnabled());
                f.window.button(7)->click();
            }
            if (pass == 4)
                QCOMPARE(loop.runningLoops(), 2);
            if (pass == 7) // the inner loop's second step, second pass
                loop.Pau_Click(); // ends the inner loop only
            if (pass == 8) {
                QCOMPARE(loop.runningLoops(), 1);
                QCOMPARE(f.window.animation().Animating, kFalse);
                QCOMPARE(f.window.animation().KeepRunning, true);
                // The outer loop goes on with snapshots allowed and close not refused.
                const QImage before = f.window.surface().image().copy();
                f.window.Form_Click();
                QVERIFY(f.window.surface().image() != before);
                f.window.Form_Click();
                int cancel = 0;
                f.window.Form_Unload(cancel);
                closeRefusedInside = cancel != 0;
            }
            if (pass == 12)
                loop.Pau_Click();
        };
        f.window.menuItem(QStringLiteral("Start"))->trigger();
        QVERIFY(!closeRefusedInside);
        QCOMPARE(f.window.animationLoop().runningLoops(), 0);
        QCOMPARE(f.window.animation().Animating, kFalse);
        QVERIFY(f.runtime.passes >= 12);
    }

    void nestedStartsStopAtTheirBound()
    {
        Fixture f;
        int deepest = 0;
        bool refusedAtBound = false;
        f.script = [&](int) {
            AnimationLoop &loop = f.window.animationLoop();
            deepest = std::max(deepest, loop.runningLoops());
            if (loop.runningLoops() < AnimationLoop::kMaxNestedLoops && !refusedAtBound) {
                f.window.menuItem(QStringLiteral("Start"))->trigger();
            } else if (!refusedAtBound) {
                const quint64 clears = f.window.surface().clearCount();
                f.window.menuItem(QStringLiteral("Start"))->trigger();
                refusedAtBound = f.window.surface().clearCount() == clears
                                 && loop.runningLoops() == AnimationLoop::kMaxNestedLoops;
            } else {
                loop.Pau_Click(); // unwinds one loop per stop check
            }
        };
        f.window.menuItem(QStringLiteral("Start"))->trigger();
        QCOMPARE(deepest, AnimationLoop::kMaxNestedLoops);
        QVERIFY(refusedAtBound);
        QCOMPARE(f.window.animationLoop().runningLoops(), 0);
        QCOMPARE(f.window.animation().Animating, kFalse);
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
        f.window.animation().SavedTime = savedTime;
        f.window.animationLoop().Start_Click();
        QCOMPARE(f.runtime.passes, 2 * steps);
        const AnimationState &a = f.window.animation();
        QCOMPARE(a.Animating, kFalse);
        QCOMPARE(a.KeepRunning, true);
        QCOMPARE(a.SavedTime, steps ? stepTime(savedTime, steps) : savedTime);
        QCOMPARE(a.SimTime, a.SavedTime);
        QCOMPARE(f.window.surface().DrawWidth(), 3);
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
        QTest::addColumn<int>("answer");
        QTest::addRow("OK") << MsgBoxResult::Ok;
        QTest::addRow("Cancel") << MsgBoxResult::Cancel;
    }

    void closeDuringTheAnimationAsks()
    {
        QFETCH(int, answer);
        Fixture f;
        f.window.show();
        f.runtime.answerBox = [&](const QString &, int) { return answer; };
        bool refused = false;
        f.script = [&](int pass) {
            if (pass == 3)
                refused = !f.window.close();
            if (pass == 40) // only reached when the animation went on
                f.window.Command8_Click();
        };
        f.window.Command7_Click();
        QVERIFY(refused);
        QCOMPARE(f.runtime.boxes, 1);
        QCOMPARE(f.runtime.lastPrompt, QString::fromUtf8("请您暂停动画，然后再关闭窗口！停止吗？"));
        QCOMPARE(f.runtime.lastStyle, 0x121);
        QCOMPARE(f.runtime.passes, answer == MsgBoxResult::Ok ? 4 : 40);
        QVERIFY(f.window.isVisible());
        QVERIFY(f.window.button(7)->isEnabled());
        QVERIFY(!f.window.button(8)->isEnabled());
        // Now idle: the next close goes through.
        QVERIFY(f.window.close());
        QCOMPARE(f.runtime.boxes, 1);
    }

    void closeWhileALoopRunsUnrefusedEndsEveryLoop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("after a reset") << QStringLiteral("reset");
        QTest::addRow("after a nested loop ended") << QStringLiteral("nested");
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
                f.window.Command14_Click();
                passesAtClose = pass;
                atClose = f.window.surface().image().copy();
                QVERIFY(f.window.close());
            }
            if (how == QLatin1String("nested")) {
                if (pass == 3)
                    f.window.menuItem(QStringLiteral("Start"))->trigger();
                if (pass == 5) // the inner loop's second pass: it ends at its stop check
                    f.window.animationLoop().Pau_Click();
                if (pass == 6) {
                    QCOMPARE(f.window.animationLoop().runningLoops(), 1);
                    passesAtClose = pass;
                    atClose = f.window.surface().image().copy();
                    QVERIFY(f.window.close());
                }
            }
        };
        f.window.menuItem(QStringLiteral("Start"))->trigger();
        QCOMPARE(f.runtime.boxes, 0);
        QCOMPARE(f.runtime.passes, passesAtClose);
        QCOMPARE(f.window.animationLoop().runningLoops(), 0);
        QCOMPARE(f.window.surface().image(), atClose); // nothing drawn on the closed window
        // And nothing starts on it either.
        f.window.menuItem(QStringLiteral("Start"))->trigger();
        QCOMPARE(f.runtime.passes, passesAtClose);
    }
};

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
