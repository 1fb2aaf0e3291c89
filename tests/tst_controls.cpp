// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's side of the window: buttons, menus, keys, the click on the
// picture and the question box.

#include "FakeServices.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/QtWindowServices.h"
#include "surface/SurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <chrono>
#include <functional>

namespace {

// Shows the window and makes it the active one, as the user has it.
bool showActive(MainWindow &window)
{
    // Returns false if the window does not become active within QTest's default timeout, so a
    // caller can wrap it in QVERIFY and stop the case there.
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Each private slot is a Qt Test case, run in declaration order, and a slot ending in _data feeds
// rows to the slot of the same name. Most cases build their own FakeServices and MainWindow, so
// they carry no state between them beyond the application set up once in initTestCase.
class TestControls : public QObject
{
    Q_OBJECT

    // Shows the window in its normal state and lets whatever comes of
    // showing it pass.
    static bool showSettled(MainWindow &window)
    {
        // The window comes up maximized, as windowTitleAndIcon checks, so its state is cleared
        // first; the size-and-state cases then grow a normal-size window by 40 x 30.
        window.setWindowState(Qt::WindowNoState);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The 20 ms wait lets the resize and expose events from showing be handled, so a case that
        // reads sceneDrawCount afterwards counts only the draws its own steps cause.
        QTest::qWait(20);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Runs once before any other case. qobject_cast yields a QApplication only if QTEST_MAIN
        // created one, and the dereference relies on that.
        setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void buttonsStandInTheirRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("leftTwips");
        QTest::addColumn<QString>("caption");
        // One row per button: its object name, its left edge in twips and its caption. The test
        // converts the left edge to pixels and requires every button at the top of the drawing
        // area.
        const struct { const char *name; int left; const char *caption; } rows[] = {
            {"nearViewButton", 0, "近日"}, {"wholeSystemButton", 644, "远日"}, {"zoomInButton", 1288, "放大"},
            {"zoomOutButton", 1932, "缩小"}, {"sideViewButton", 2700, "侧视"}, {"topViewButton", 3345, "俯视"},
            {"startButton", 4110, "开始"}, {"stopButton", 4755, "停止"}, {"leftButton", 5505, "左"},
            {"rightButton", 6150, "右"}, {"upButton", 6795, "上"}, {"downButton", 7440, "下"},
            {"refreshButton", 8160, "刷新"}, {"resetButton", 8760, "复原"},
        };
        // Rows are named after the object name, so a failing row names its button.
        for (const auto &row : rows)
            QTest::addRow("%s", row.name) << QString::fromLatin1(row.name) << row.left << QString::fromUtf8(row.caption);
    }

    void buttonsStandInTheirRow()
    {
        QFETCH(QString, name);
        QFETCH(int, leftTwips);
        QFETCH(QString, caption);
        FakeServices runtime;
        MainWindow window(&runtime);
        // findChild searches all descendants by object name, so the button may sit anywhere under
        // the window; the null check makes a renamed button fail here instead of crashing on the
        // next line.
        QPushButton *button = window.findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        // The geometry comes next, in pixels. For zoomInButton, 1288 / 15 = 85.87, which rounds to
        // 86; the fixed size is 645 / 15 = 43 wide and 400 / 15 = 26.67, rounded to 27, high.
        QCOMPARE(button->parentWidget(), window.drawingArea());
        // 15 twips to the pixel at 96 DPI; 645 x 400 twips.
        QCOMPARE(button->geometry(), QRect(qRound(leftTwips / 15.0), 0, 43, 27));
        // Every row must be enabled on a freshly built window, stopButton included. Buttons get
        // disabled only after the clicks in startAndStopButtonsSwitchEachOther.
        QVERIFY(button->isEnabled());
    }

    void tabOrderStartsAtTheStartButton()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // On activation the window must give the initial focus to the start button, not to the
        // first button in the row.
        QCOMPARE(QApplication::focusWidget(), window.findChild<QPushButton *>(QStringLiteral("startButton")));

        // Walks the focus chain once round from the start button and keeps only push buttons; the
        // cast skips non-button widgets in the chain, such as the window itself. The loop ends
        // because Qt's focus chain is circular.
        QStringList order;
        QWidget *w = window.findChild<QPushButton *>(QStringLiteral("startButton"));
        do {
            if (qobject_cast<QPushButton *>(w))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != window.findChild<QPushButton *>(QStringLiteral("startButton")));
        // The expected order is the visual row with startButton moved to the front, so Tab from
        // the start button goes to nearViewButton and stopButton follows topViewButton.
        QCOMPARE(order.join(QLatin1Char(' ')),
                 QStringLiteral("startButton nearViewButton wholeSystemButton zoomInButton zoomOutButton "
                                "sideViewButton topViewButton stopButton leftButton rightButton upButton "
                                "downButton refreshButton resetButton"));
    }

    void menusAndTheirItems()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        QStringList layout;
        // The menu bar's actions are the top-level menus, in order, and each must carry a QMenu.
        // Every menu is flattened to name:title[items] and every item to name=text@shortcut, so a
        // single comparison covers names, texts, shortcuts and order.
        for (QAction *menuAction : window.menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            QVERIFY(menu);
            QStringList items;
            for (QAction *item : menu->actions()) {
                // No item may be a separator, a disabled action or a checkable one.
                QVERIFY(!item->isSeparator());
                QVERIFY(item->isEnabled());
                QVERIFY(!item->isCheckable());
                // The @ part is added only when a shortcut is set, so the move items, which carry
                // none, end at their text.
                items << item->objectName() + QLatin1Char('=') + item->text()
                             + (item->shortcut().isEmpty() ? QString() : QLatin1Char('@') + item->shortcut().toString());
            }
            layout << menu->objectName() + QLatin1Char(':') + menu->title() + QLatin1Char('[') + items.join(QLatin1Char(','))
                          + QLatin1Char(']');
        }
        // Zoom, tilt and motion items carry F1 to F8. The move items show arrow characters in
        // their text but carry no shortcut; the arrow keys are covered by
        // arrowKeysPanWithAButtonFocused.
        QCOMPARE(layout, QStringList({
                             QString::fromUtf8("zoomMenu:缩放[zoomInAction=放大@F1,zoomOutAction=缩小@F2,"
                                               "wholeSystemAction=太阳系可视@F3,nearViewAction=近地球可视@F4]"),
                             QString::fromUtf8("tiltMenu:侧视[sideViewAction=侧视@F5,topViewAction=俯视@F6]"),
                             QString::fromUtf8("motionMenu:运动[startAction=开始@F7,stopAction=停止@F8]"),
                             QString::fromUtf8("moveMenu:移动[panLeftAction=向左(\u2190),panRightAction=向右(\u2192),"
                                               "panUpAction=向上(\u2191),panDownAction=向下(\u2193)]"),
                         }));
    }

    void everyControlReachesItsHandler_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("effect");
        // Each control is paired with the name of an effect checked in
        // everyControlReachesItsHandler. A control is a button, a menu action or an F-key. A
        // button, its action and its key share one effect, so all three must produce the same
        // result; for example zoomInButton, zoomInAction and F1 all map to out, which expects zoom
        // times 1.1.
        const struct { const char *control, *effect; } rows[] = {
            {"nearViewButton", "near"}, {"wholeSystemButton", "all"}, {"zoomInButton", "out"}, {"zoomOutButton", "in"},
            {"sideViewButton", "down"}, {"topViewButton", "up"}, {"startButton", "start"}, {"stopButton", "stop"},
            {"upButton", "ups"}, {"downButton", "downs"}, {"leftButton", "left"}, {"rightButton", "right"},
            {"refreshButton", "refresh"}, {"resetButton", "reset"},
            {"zoomInAction", "out"}, {"zoomOutAction", "in"}, {"wholeSystemAction", "all"},
            {"nearViewAction", "near"}, {"sideViewAction", "down"}, {"topViewAction", "up"},
            {"startAction", "start"}, {"stopAction", "stop"}, {"panLeftAction", "left"},
            {"panRightAction", "right"}, {"panUpAction", "ups"}, {"panDownAction", "downs"},
            {"F1", "out"}, {"F2", "in"}, {"F3", "all"}, {"F4", "near"}, {"F5", "down"}, {"F6", "up"},
            {"F7", "start"}, {"F8", "stop"},
        };
        for (const auto &row : rows)
            QTest::addRow("%s", row.control) << QString::fromLatin1(row.control) << QString::fromLatin1(row.effect);
    }

    // Builds a fresh window for each row, so every command starts from the same view and motion
    // state and no earlier row can affect it.
    void everyControlReachesItsHandler()
    {
        QFETCH(QString, control);
        QFETCH(QString, effect);
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation matters for the F-key rows: keyClick on the window goes through shortcut
        // handling, which acts on the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // A state that every command changes in its own way.
        ViewState &view = window.orrery().view();
        // Zoom 0.3 and tilt 0.955 differ from the values the near, whole-system and reset commands
        // are expected to set (0.5, 0.04 and tilt 1), so each of those commands shows as a change.
        view.zoom = 0.3;
        view.tilt = 0.955;
        // keepRunning starts true so stop and reset can show it turning false. The onEventPass
        // hook asks the orrery to stop at every event pass FakeServices reports, so a start cannot
        // run on. The start row still expects two passes, with keepRunning true afterwards.
        window.orrery().motion().keepRunning = true;
        runtime.onEventPass = [&](int) { window.orrery().requestStop(); };
        // A copy of the whole view, so the refresh row can show that zoom did not move.
        const ViewState before = view;
        // Only refresh is expected to raise the clear count, and by exactly one.
        const quint64 clears = window.orrery().surface().clearCount();
        // A pan moves by a sixth of unitLength. The table compares panX with this float directly
        // and panY with it widened to double, so these exact == tests need the handler to compute
        // the step the same way.
        const float step = view.unitLength / 6.0f;

        // The name decides how the control is fired. A name ending in Button is clicked. F
        // followed by digits becomes that function key; F5 gives Qt::Key_F1 + 5 - 1. Any other
        // name is an action, triggered directly.
        if (control.endsWith(QLatin1String("Button")))
            window.findChild<QPushButton *>(control)->click();
        else if (control.startsWith(QLatin1Char('F')))
            QTest::keyClick(&window, Qt::Key(Qt::Key_F1 + control.mid(1).toInt() - 1));
        else
            window.findChild<QAction *>(control)->trigger();

        // The effects are lambdas over the live view, looked up by the row's effect name. The
        // comparisons are exact, so out requires 0.3 * 1.1 = 0.33 computed as here, and down
        // requires 0.955 - 0.045 = 0.91.
        const QHash<QString, std::function<bool()>> effects = {
            {"near", [&] { return view.zoom == 0.5; }},
            {"all", [&] { return view.zoom == 0.04; }},
            {"out", [&] { return view.zoom == 0.3 * 1.1; }},
            {"in", [&] { return view.zoom == 0.3 / 1.1; }},
            {"down", [&] { return view.tilt == 0.955 - 0.045; }},
            {"up", [&] { return view.tilt == 0.955 + 0.045; }},
            {"left", [&] { return view.panX == -step && view.panY == 0; }},
            {"right", [&] { return view.panX == step && view.panY == 0; }},
            {"ups", [&] { return view.panY == -double(step) && view.panX == 0; }},
            {"downs", [&] { return view.panY == double(step) && view.panX == 0; }},
            {"refresh", [&] { return window.orrery().surface().clearCount() == clears + 1 && view.zoom == before.zoom; }},
            {"reset", [&] { return view.tilt == 1 && view.zoom == 0.3 && !window.orrery().motion().keepRunning; }},
            {"start", [&] { return runtime.passes == 2 && window.orrery().motion().keepRunning; }},
            {"stop", [&] { return !window.orrery().motion().keepRunning && view.zoom == 0.3 && runtime.passes == 0; }},
        };
        // For an unknown effect name, QHash::value returns an empty std::function, and calling it
        // throws std::bad_function_call, so a misspelled effect in the data cannot pass.
        QVERIFY(effects.value(effect)());
    }

    void startAndStopButtonsSwitchEachOther()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        QPushButton *start = window.findChild<QPushButton *>(QStringLiteral("startButton"));
        QPushButton *stop = window.findChild<QPushButton *>(QStringLiteral("stopButton"));
        bool duringRun = false;
        // The hook runs at every event pass of the run the click starts. At pass 1 it records
        // whether the buttons have already swapped. At every pass it stops through the menu
        // action, so the run ends without the buttons being swapped back.
        runtime.onEventPass = [&](int pass) {
            if (pass == 1)
                duringRun = !start->isEnabled() && stop->isEnabled();
            window.findChild<QAction *>(QStringLiteral("stopAction"))->trigger();
        };
        // The run happens inside click(), so the hook has fired by the time click() returns and
        // duringRun can be checked straight away.
        start->click();
        QVERIFY(duringRun);
        // Stopped from the menu: the buttons stay as the start left them.
        QVERIFY(!start->isEnabled());
        QVERIFY(stop->isEnabled());
        // Clicked when no run is under way, the stop button swaps the buttons back: start enabled,
        // stop disabled.
        stop->click();
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        // Started from the menu: the buttons stay as they are.
        window.findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
    }

    void focusGoesWithTheMotion()
    {
        // Start and stop by mouse, Return, the menus and the close question,
        // one after another: a start or stop button that disables itself
        // hands the focus to the other one, at once; the menus move nothing.
        FakeServices runtime;
        MainWindow window(&runtime);
        QVERIFY(showActive(window));
        QPushButton *start = window.findChild<QPushButton *>(QStringLiteral("startButton"));
        QPushButton *stop = window.findChild<QPushButton *>(QStringLiteral("stopButton"));
        // The focused button at each event pass of a start, by name; at the
        // second pass, after looking, `act`.
        QStringList seen;
        // duringTheMotion arms the hook for the next start. The hook records the focused widget's
        // name, or none, at each pass, then runs act at pass 2, after recording. act is captured
        // by value, so it outlives this call.
        auto duringTheMotion = [&](std::function<void()> act) {
            seen.clear();
            runtime.passes = 0;
            runtime.onEventPass = [&seen, act](int pass) {
                QWidget *focus = QApplication::focusWidget();
                seen << (focus ? focus->objectName() : QStringLiteral("none"));
                if (pass == 2)
                    act();
            };
        };
        // Every start in this case must see exactly two passes with the focus on stopButton. So
        // the act run at pass 2 is what ends each run.
        const QStringList onStop{QStringLiteral("stopButton"), QStringLiteral("stopButton")};

        // A mouse click on the start button; the stop button, clicked while
        // the planets move, takes the focus back to the start button.
        duringTheMotion([&] { QTest::mouseClick(stop, Qt::LeftButton); });
        // The mouse press focuses the start button. As it disables itself it must hand the focus
        // to stopButton, and both passes show it there; the act then clicks stop with the mouse.
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(seen, onStop);
        // The stop click ended the run and disabled stopButton, so the focus is expected back on
        // the start button.
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY(start->isEnabled() && !stop->isEnabled());

        // Return on the start button while the stop button is disabled: the
        // focus waits for it to be enabled. Stopped from the menu, the
        // buttons stay and so does the focus.
        duringTheMotion([&] { window.findChild<QAction *>(QStringLiteral("stopAction"))->trigger(); });
        // Return on the focused start button starts a run. Both passes still show stopButton
        // focused, just as in the mouse case.
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(seen, onStop);
        // The menu stop left the buttons swapped, so the focus stays on stopButton once the run is
        // over.
        QCOMPARE(QApplication::focusWidget(), stop);
        QVERIFY(!start->isEnabled() && stop->isEnabled());

        // Started from the menu, with the focus on the stop button, and the
        // window's close answered with OK: the stop button is disabled under
        // the focus, which goes to the start button.
        runtime.answerBox = [](const QString &) { return WindowServices::Answer::Ok; };
        // Closing at pass 2 of the menu start puts the close question while the planets move.
        duringTheMotion([&] { window.close(); });
        window.findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        QCOMPARE(seen, onStop);
        QCOMPARE(runtime.boxes, 1);
        // Even though the answer was OK, the window must still be visible afterwards; the close
        // during the run only ended the motion. The stop button was disabled under the focus,
        // which went to the start button.
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY(start->isEnabled() && !stop->isEnabled());
        // The tab order is as it was.
        QCOMPARE(start->nextInFocusChain()->objectName(), QStringLiteral("nearViewButton"));
    }

    void focusedButtonShowsItsFrameFromTheStart()
    {
        // The start button as the window opens, with the focus, and again
        // once the focus has moved on: the focus frame is the difference.
        FakeServices runtime;
        MainWindow window(&runtime);
        QVERIFY(showActive(window));
        QPushButton *start = window.findChild<QPushButton *>(QStringLiteral("startButton"));
        QCOMPARE(QApplication::focusWidget(), start);
        // grab() renders the button as it is now. The two images can then differ only through the
        // focus drawing, so a style that draws no frame on the initially focused button fails the
        // case.
        const QImage focused = start->grab().toImage();
        // The focus moves to another button rather than being cleared, so the window keeps a focus
        // widget while start is grabbed again.
        window.findChild<QPushButton *>(QStringLiteral("nearViewButton"))->setFocus(Qt::OtherFocusReason);
        QVERIFY(!start->hasFocus());
        const QImage unfocused = start->grab().toImage();
        QVERIFY2(focused != unfocused, "the focused start button looks like an unfocused one");
    }

    void arrowKeysPanWithAButtonFocused_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        // Four arrows times three modifier states make twelve rows, named like "shift left". dx
        // and dy give the pan direction in steps.
        const struct { const char *name; int key, dx, dy; } keys[] = {
            {"left", Qt::Key_Left, -1, 0}, {"up", Qt::Key_Up, 0, -1}, {"right", Qt::Key_Right, 1, 0},
            {"down", Qt::Key_Down, 0, 1},
        };
        const struct { const char *name; int modifiers; } states[] = {
            {"plain", Qt::NoModifier}, {"shift", Qt::ShiftModifier}, {"ctrl", Qt::ControlModifier}};
        for (const auto &key : keys) {
            for (const auto &state : states)
                QTest::addRow("%s %s", state.name, key.name) << key.key << state.modifiers << key.dx << key.dy;
        }
    }

    void arrowKeysPanWithAButtonFocused()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, dx);
        QFETCH(int, dy);
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A push button holds the focus, so the arrows go where a button could take them. In every
        // modifier state the window must still pan by one step, and the focus must stay on
        // rightButton.
        QPushButton *focused = window.findChild<QPushButton *>(QStringLiteral("rightButton"));
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);

        const float step = window.orrery().view().unitLength / 6.0f;
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Panning starts from zero, so for "ctrl up" panX stays 0 and panY becomes -step.
        QCOMPARE(window.orrery().view().panX, float(dx) * step);
        QCOMPARE(window.orrery().view().panY, double(dy) * double(step));
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    void otherKeysDoNothing()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A changed clear count would show that one of these keys redrew the picture.
        const quint64 clears = window.orrery().surface().clearCount();
        // The keys beside the arrows, and the keypad's arrows without Num Lock.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Insert, Qt::Key_PageUp, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(&window, key);
        QCOMPARE(window.orrery().surface().clearCount(), clears);
    }

    void windowStateChangeRedrawsThePicture_data()
    {
        // Each row is a list of states applied one after another to the same window.
        QTest::addColumn<QList<int>>("states");
        QTest::addRow("minimized") << QList<int>{Qt::WindowMinimized};
        QTest::addRow("minimized and maximized again") << QList<int>{Qt::WindowMinimized, Qt::WindowMaximized};
        QTest::addRow("full screen") << QList<int>{Qt::WindowFullScreen};
        QTest::addRow("normal") << QList<int>{Qt::WindowNoState};
    }

    void windowStateChangeRedrawsThePicture()
    {
        QFETCH(QList<int>, states);
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Orrery &orrery = window.orrery();
        // Earth at time 0 stands right of the Sun on its orbit; its ring's
        // rightmost pixel lies 50 twips further right.
        auto earthShown = [&orrery] {
            const ViewState &v = orrery.view();
            DrawingSurface &surface = orrery.surface();
            const double x = 1.02 * v.zoom * double(v.unitLength) + double(v.centerX) + 50;
            const QPoint ring(int(x / surface.twipsPerDevicePixel()),
                              int(double(v.centerY) / surface.twipsPerDevicePixel()));
            return surface.image().valid(ring) && surface.image().pixel(ring) == qRgb(40, 100, 160);
        };
        QVERIFY(earthShown());
        orrery.togglePlanets(); // hidden
        QVERIFY(!earthShown());
        // Planets are hidden before each state. The redraw the state causes must bring them back,
        // and they are hidden again for the next state in the row.
        for (int state : states) {
            const quint64 clears = orrery.surface().clearCount();
            window.setWindowState(Qt::WindowStates(state));
            // processEvents delivers the state change and any resize that comes with it before the
            // checks run.
            QCoreApplication::processEvents();
            // Cleared, fitted to the drawing area and drawn again: the hidden
            // planets are back, whatever the size.
            QVERIFY(orrery.surface().clearCount() > clears);
            // The redraw refits the view to the surface. A surface 28800 x 16200 twips gives
            // centerX 14400 and unitLength 5400.
            QCOMPARE(orrery.view().centerX, orrery.surface().widthTwips() / 2);
            QCOMPARE(orrery.view().unitLength, orrery.surface().heightTwips() / 3);
            QVERIFY(earthShown());
            orrery.togglePlanets();
        }
    }

    // Drawing the whole picture costs milliseconds at 4K: the window draws it
    // at load and once more when it is first shown maximized, and once for
    // each change of state, also when the size changes with it.
    void pictureIsDrawnOncePerChange()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        const Scene &scene = window.orrery().scene();
        // One draw has already happened in the constructor, before show.
        QCOMPARE(scene.sceneDrawCount(), quint64(1)); // the load's
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_VERIFY keeps handling events until the window reports maximized and the drawing
        // area has grown past 539 pixels, so the maximized size has reached the widget.
        QTRY_VERIFY(window.isMaximized() && window.drawingArea()->height() > 539);
        QCoreApplication::processEvents();
        // Exactly one more draw for the first maximized show, and the surface image must match the
        // drawing area in pixels.
        QCOMPARE(scene.sceneDrawCount(), quint64(2)); // the maximized window's
        QCOMPARE(window.orrery().surface().image().size(), window.drawingArea()->size());

        // Restored, maximized, minimized, maximized, full screen, maximized,
        // restored: the size changes with all but the minimize and the
        // maximize after it.
        quint64 draws = 2;
        // draws rises by one for each of the seven states, the minimize included, so the count
        // ends at 9.
        for (Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized, Qt::WindowMinimized, Qt::WindowMaximized,
                                      Qt::WindowFullScreen, Qt::WindowMaximized, Qt::WindowNoState}) {
            window.setWindowState(state);
            ++draws;
            // Waits until the surface width in twips equals the drawing area width times 15, so
            // the state's resize, if it brings one, has reached the surface before the draws are
            // counted.
            QTRY_COMPARE(window.orrery().surface().widthTwips(), float(window.drawingArea()->width() * 15));
            QTest::qWait(20); // whatever else comes of the change
            QCOMPARE(scene.sceneDrawCount(), draws);
        }
    }

    // The window system decides whether a maximize reports the new size or
    // the new state first (X11 window managers send the size first, often):
    // either way the pair draws once, and a state change alone draws once.
    void sizeAndStateChangeDrawOnceInEitherOrder_data()
    {
        // sizeChanges says whether a resize comes with the state event; sizeFirst orders the pair.
        QTest::addColumn<bool>("sizeChanges");
        QTest::addColumn<bool>("sizeFirst");
        QTest::addRow("size, then state") << true << true;
        QTest::addRow("state, then size") << true << false;
        QTest::addRow("state alone") << false << false;
    }

    void sizeAndStateChangeDrawOnceInEitherOrder()
    {
        QFETCH(bool, sizeChanges);
        QFETCH(bool, sizeFirst);
        FakeServices runtime;
        MainWindow window(&runtime);
        QVERIFY(showSettled(window));
        const Scene &scene = window.orrery().scene();
        const quint64 before = scene.sceneDrawCount();

        // Growing by 40 x 30 from the settled normal size guarantees a real change of size.
        const QSize larger = window.size() + QSize(40, 30);
        // The event reports an old state of none. sendEvent calls the window's handler at once, so
        // the handler runs while the window's real state never changes.
        QWindowStateChangeEvent stateChange(Qt::WindowNoState);
        if (sizeChanges && sizeFirst) {
            // The widget itself is resized, and the state event is sent only once the drawing area
            // has the new width.
            window.resize(larger);
            QTRY_COMPARE(window.drawingArea()->width(), larger.width());
            QCoreApplication::sendEvent(&window, &stateChange);
        } else if (sizeChanges) {
            // The window system has the new size; the widget hears of it after the state.
            window.windowHandle()->resize(larger);
            // The state event arrives while the widget still has its old size; the width check
            // after it waits for the platform's resize to reach the widget.
            QCoreApplication::sendEvent(&window, &stateChange);
            QTRY_COMPARE(window.drawingArea()->width(), larger.width());
        } else {
            QCoreApplication::sendEvent(&window, &stateChange);
        }
        QTest::qWait(20);
        // In either order, or with the state alone, the step draws the scene once, and the image
        // must match the drawing area afterwards.
        QCOMPARE(scene.sceneDrawCount(), before + 1);
        QCOMPARE(window.orrery().surface().image().size(), window.drawingArea()->size());

        // The next state change on its own draws again.
        QCoreApplication::sendEvent(&window, &stateChange);
        // No wait comes between sendEvent and this check, so the lone state change must draw
        // synchronously inside sendEvent.
        QCOMPARE(scene.sceneDrawCount(), before + 2);
    }

    // Sequences of changes at the window: a resize answers for the state
    // change after it only in its own event pass and only while its picture
    // is still on the surface; each pair draws once.
    void sizeAndStateChangesInSequence_data()
    {
        // resize: the window grows by 40 x 30; state: a state change at the
        // size it has; refresh: the redraw button; pass: the events at hand
        // are handled. Then how often each step draws the scene.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("draws");
        // A refresh between the resize and the state breaks the pair, so each of the three steps
        // draws once.
        QTest::addRow("resize, view command, state at the same size")
            << QStringList{"resize", "refresh", "state"} << QList<int>{1, 1, 1};
        // In two pairs back to back, each resize draws and the state change that follows it draws
        // nothing.
        QTest::addRow("two size-then-state pairs in a row")
            << QStringList{"resize", "state", "resize", "state"} << QList<int>{1, 0, 1, 0};
        // A pass between the resize and the state change ends the resize's turn, so the state
        // change draws again.
        QTest::addRow("resize, then a state change in a later pass")
            << QStringList{"resize", "pass", "state"} << QList<int>{1, 0, 1};
    }

    void sizeAndStateChangesInSequence()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, draws);
        FakeServices runtime;
        MainWindow window(&runtime);
        QVERIFY(showSettled(window));
        const Scene &scene = window.orrery().scene();
        QWindowStateChangeEvent stateChange(Qt::WindowNoState);
        // Each step's draws are counted on their own, from a count taken just before the step.
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const quint64 before = scene.sceneDrawCount();
            const QString &step = steps[i];
            if (step == QLatin1String("resize")) {
                const QSize larger = window.size() + QSize(40, 30);
                window.resize(larger);
                // The draws counted for a resize step include whatever has been handled by the
                // time the drawing area reports the new width.
                QTRY_COMPARE(window.drawingArea()->width(), larger.width());
            } else if (step == QLatin1String("state")) {
                QCoreApplication::sendEvent(&window, &stateChange);
            } else if (step == QLatin1String("refresh")) {
                window.findChild<QPushButton *>(QStringLiteral("refreshButton"))->click();
            } else {
                // A pass lets 20 ms of events be handled and draws nothing itself.
                QTest::qWait(20);
            }
            // The message names the step counted from one, for example "step 2 (state) drew 1
            // times, expected 0".
            QVERIFY2(scene.sceneDrawCount() - before == quint64(draws[i]),
                     qPrintable(QStringLiteral("step %1 (%2) drew %3 times, expected %4")
                                    .arg(i + 1)
                                    .arg(step)
                                    .arg(scene.sceneDrawCount() - before)
                                    .arg(draws[i])));
        }
        // However the steps were ordered, the surface image must end at the drawing area's size.
        QCOMPARE(window.orrery().surface().image().size(), window.drawingArea()->size());
    }

    void twoClicksOnThePictureLeaveItAsItWas()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A point a third of the way across and 20 pixels above the bottom of the drawing area,
        // away from the button row, which sits at y 0 to 27.
        const QPoint free(window.drawingArea()->width() / 3, window.drawingArea()->height() - 20);
        // copy() takes a detached snapshot, so later drawing on the surface cannot change before.
        const QImage before = window.orrery().surface().image().copy();
        QTest::mouseClick(window.drawingArea(), Qt::LeftButton, {}, free);
        const QImage hidden = window.orrery().surface().image().copy();
        // The first click must change the picture.
        QVERIFY(hidden != before);
        // The window shows what the surface holds.
        QCoreApplication::processEvents();
        // The drawing area is grabbed and converted to RGB32 so one of its pixels can be compared
        // with the surface image at the same point.
        QCOMPARE(window.drawingArea()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(free),
                 hidden.pixel(free));
        QTest::mouseClick(window.drawingArea(), Qt::LeftButton, {}, free);
        // The second click must restore the picture pixel for pixel.
        QCOMPARE(window.orrery().surface().image(), before);
        // A click on a button is not a click on the picture.
        window.findChild<QPushButton *>(QStringLiteral("refreshButton"))->click();
        // The refresh gives a freshly drawn baseline; the right click on a button after it must
        // leave the surface exactly as it was.
        const QImage redrawn = window.orrery().surface().image().copy();
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("nearViewButton")), Qt::RightButton);
        QCOMPARE(window.orrery().surface().image(), redrawn);
    }

    void questionBoxSpeaksChinese_data()
    {
        QTest::addColumn<bool>("pressOk");
        QTest::addRow("OK") << true;
        QTest::addRow("Esc") << false;
    }

    void questionBoxSpeaksChinese()
    {
        QFETCH(bool, pressOk);
        // The real QtWindowServices is used, so ask() shows a real modal QMessageBox.
        QtWindowServices runtime;
        QString title, okText, cancelText;
        bool questionIcon = false, cancelIsDefault = false, cancelIsEscape = false;
        // ask() blocks in the box's own event loop. The zero timer queued beforehand fires inside
        // that loop and finds the box as the active modal widget. It records the box's properties
        // and then answers with OK or Esc, as the row says.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // QVERIFY here returns only from the lambda. A missing box leaves the recorded fields
            // empty, and the checks after ask() fail too.
            QVERIFY(box);
            title = box->windowTitle();
            questionIcon = box->icon() == QMessageBox::Question;
            okText = box->button(QMessageBox::Ok)->text();
            cancelText = box->button(QMessageBox::Cancel)->text();
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            cancelIsEscape = box->escapeButton() == box->button(QMessageBox::Cancel);
            if (pressOk)
                box->button(QMessageBox::Ok)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const WindowServices::Answer answer = runtime.ask(QString::fromUtf8(Orrery::kCloseQuestion));
        // OK must map to Answer::Ok, and Esc to Answer::Cancel.
        QVERIFY(answer == (pressOk ? WindowServices::Answer::Ok : WindowServices::Answer::Cancel));
        QCOMPARE(title, QStringLiteral("Kestravo"));
        QVERIFY(questionIcon);
        QVERIFY(cancelIsDefault);
        QVERIFY(cancelIsEscape);
        // Mnemonic ampersands are removed before the button texts are compared.
        QCOMPARE(okText.remove(QLatin1Char('&')), QString::fromUtf8("确定"));
        QCOMPARE(cancelText.remove(QLatin1Char('&')), QString::fromUtf8("取消"));
    }

    void waitLastsItsFullLengthAndHandlesNoEvent()
    {
        // wait() must block for the full time without running the event loop. The zero timer
        // queued before the five waits must still be pending after them, even after 250 ms or
        // more.
        QtWindowServices services;
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        for (int i = 0; i < 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            services.wait(50);
            const auto waited = std::chrono::steady_clock::now() - start;
            // The failure message gives the measured wait in microseconds.
            QVERIFY2(waited >= std::chrono::milliseconds(50),
                     qPrintable(QStringLiteral("a wait of %1 us")
                                    .arg(std::chrono::duration_cast<std::chrono::microseconds>(waited).count())));
        }
        QVERIFY(!handled);
        // Only an explicit processEvents runs the pending timer.
        QCoreApplication::processEvents();
        QVERIFY(handled);
    }

    void buttonsExplainThemselves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        // Each button's tool tip names its command and, where it has one, its key in brackets.
        // refreshButton and resetButton name no key.
        const struct { const char *name, *toolTip; } rows[] = {
            {"nearViewButton", "近地球可视 (F4)"}, {"wholeSystemButton", "太阳系可视 (F3)"},
            {"zoomInButton", "放大 (F1)"},        {"zoomOutButton", "缩小 (F2)"},
            {"sideViewButton", "向侧视倾斜 (F5)"}, {"topViewButton", "向俯视倾斜 (F6)"},
            {"startButton", "开始运动 (F7)"},      {"stopButton", "停止运动 (F8)"},
            {"leftButton", "向左移动 (←)"},        {"rightButton", "向右移动 (→)"},
            {"upButton", "向上移动 (↑)"},          {"downButton", "向下移动 (↓)"},
            {"refreshButton", "重画画面"},         {"resetButton", "复原俯视、居中和时间"},
        };
        for (const auto &row : rows)
            QTest::addRow("%s", row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.toolTip);
    }

    void buttonsExplainThemselves()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        FakeServices runtime;
        MainWindow window(&runtime);
        QPushButton *button = window.findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), toolTip);
        // The accessible name must equal the caption, and the description must equal the tool tip.
        QCOMPARE(button->accessibleName(), button->text());
        QCOMPARE(button->accessibleDescription(), toolTip);
        // Every row also checks the drawing area's accessible name and description.
        QVERIFY(!window.drawingArea()->accessibleName().isEmpty());
        QVERIFY(window.drawingArea()->accessibleDescription().contains(QString::fromUtf8("行星")));
    }

    void f11TogglesFullScreenAndEscLeavesIt()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Orrery &orrery = window.orrery();

        // Esc does nothing while the window is not full screen.
        quint64 clears = orrery.surface().clearCount();
        // Outside full screen, Esc must neither change the state nor redraw.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isFullScreen());
        QCOMPARE(orrery.surface().clearCount(), clears);

        // F11 enters full screen twice. The first time it is left by F11 again, the second time by
        // Esc. Each way back must land on maximized, not normal, and redraw once the new size
        // arrives.
        for (Qt::Key leave : {Qt::Key_F11, Qt::Key_Escape}) {
            QTest::keyClick(&window, Qt::Key_F11);
            QVERIFY(window.isFullScreen());
            // Drawn anew through the resize path, when the new size arrives.
            QTRY_VERIFY(orrery.surface().clearCount() > clears);
            // The full-screen redraw must refit the view's centre to half the surface width.
            QCOMPARE(orrery.view().centerX, orrery.surface().widthTwips() / 2);
            // The count is taken again, so the check after leaving waits for a redraw of its own.
            clears = orrery.surface().clearCount();
            QTest::keyClick(&window, leave);
            QVERIFY(!window.isFullScreen());
            // The window opens maximized, and leaving full screen must return it to that state.
            QVERIFY(window.windowState() & Qt::WindowMaximized);
            QTRY_VERIFY(orrery.surface().clearCount() > clears);
            clears = orrery.surface().clearCount();
        }
    }

    void ctrlCCopiesThePictureWithoutTheButtons()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Clearing first means a stale clipboard image cannot pass the null check.
        QGuiApplication::clipboard()->clear();
        // The view is tilted first, so the clipboard must hold the surface as it is now, after a
        // change.
        window.orrery().tiltTowardSide();
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        // After conversion to RGB32, the clipboard image must equal the surface image, not a grab
        // of the drawing area with its buttons on it.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), window.orrery().surface().image());
        // Ctrl+C is no arrow: the view stayed as it was.
        QCOMPARE(window.orrery().view().panX, 0.0f);
    }

    void windowTitleAndIcon()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestravo"));
        // The icon must give a pixmap at both 16 and 32 pixels.
        QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());
        QVERIFY(!window.windowIcon().pixmap(32, 32).isNull());
        // The window is maximized on construction, before it is ever shown.
        QVERIFY(window.windowState() & Qt::WindowMaximized);
    }
};

// QTEST_MAIN generates main(), which creates the application object and runs each private slot.
// The moc include is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
