// The user's side of the window: buttons, menus, keys, the click on the
// picture and the question box.

#include "FakeRuntime.h"
#include "app/Application.h"
#include "app/Main.h"
#include "surface/QtRuntime.h"
#include "surface/SurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void buttonsStandInTheirRow_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("leftTwips");
        QTest::addColumn<QString>("caption");
        const struct { int number, left; const char *caption; } rows[] = {
            {1, 0, "近日"}, {2, 644, "远日"}, {3, 1288, "放大"}, {4, 1932, "缩小"}, {5, 2700, "侧视"},
            {6, 3345, "俯视"}, {7, 4110, "开始"}, {8, 4755, "停止"}, {11, 5505, "左"}, {12, 6150, "右"},
            {9, 6795, "上"}, {10, 7440, "下"}, {13, 8160, "刷新"}, {14, 8760, "复原"},
        };
        for (const auto &row : rows)
            QTest::addRow("Command%d", row.number) << row.number << row.left << QString::fromUtf8(row.caption);
    }

    void buttonsStandInTheirRow()
    {
        QFETCH(int, number);
        QFETCH(int, leftTwips);
        QFETCH(QString, caption);
        FakeRuntime runtime;
        Main window(&runtime);
        QPushButton *button = window.button(number);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->parentWidget(), window.drawingArea());
        // 15 twips to the pixel at 96 DPI; 645 x 400 twips.
        QCOMPARE(button->geometry(), QRect(qRound(leftTwips / 15.0), 0, 43, 27));
        QVERIFY(button->isEnabled());
    }

    void tabOrderStartsAtTheStartButton()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.button(7));

        QStringList order;
        QWidget *w = window.button(7);
        do {
            if (qobject_cast<QPushButton *>(w))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != window.button(7));
        QCOMPARE(order.join(QLatin1Char(' ')),
                 QStringLiteral("Command7 Command1 Command2 Command3 Command4 Command5 Command6 Command8 "
                                "Command11 Command12 Command9 Command10 Command13 Command14"));
    }

    void menusAndTheirItems()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        QStringList layout;
        for (QAction *menuAction : window.menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            QVERIFY(menu);
            QStringList items;
            for (QAction *item : menu->actions()) {
                QVERIFY(!item->isSeparator());
                QVERIFY(item->isEnabled());
                QVERIFY(!item->isCheckable());
                items << item->objectName() + QLatin1Char('=') + item->text()
                             + (item->shortcut().isEmpty() ? QString() : QLatin1Char('@') + item->shortcut().toString());
            }
            layout << menu->objectName() + QLatin1Char(':') + menu->title() + QLatin1Char('[') + items.join(QLatin1Char(','))
                          + QLatin1Char(']');
        }
        QCOMPARE(layout, QStringList({
                             QString::fromUtf8("Zoom:缩放[Out=放大@F1,In=缩小@F2,All_View=太阳系可视@F3,Near_View=近地球可视@F4]"),
                             QString::fromUtf8("PPPP:侧视[Down=侧视@F5,Up=俯视@F6]"),
                             QString::fromUtf8("Mov:运动[Start=开始@F7,Pau=停止@F8]"),
                             QString::fromUtf8("AM:移动[Left=向左(\u2190),Right=向右(\u2192),UpS=向上(\u2191),DownS=向下(\u2193)]"),
                         }));
    }

    void everyControlReachesItsHandler_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("effect");
        const struct { const char *control, *effect; } rows[] = {
            {"Command1", "near"}, {"Command2", "all"}, {"Command3", "out"}, {"Command4", "in"},
            {"Command5", "down"}, {"Command6", "up"}, {"Command7", "start"}, {"Command8", "stop"},
            {"Command9", "ups"}, {"Command10", "downs"}, {"Command11", "left"}, {"Command12", "right"},
            {"Command13", "refresh"}, {"Command14", "reset"},
            {"Out", "out"}, {"In", "in"}, {"All_View", "all"}, {"Near_View", "near"}, {"Down", "down"},
            {"Up", "up"}, {"Start", "start"}, {"Pau", "stop"}, {"Left", "left"}, {"Right", "right"},
            {"UpS", "ups"}, {"DownS", "downs"},
            {"F1", "out"}, {"F2", "in"}, {"F3", "all"}, {"F4", "near"}, {"F5", "down"}, {"F6", "up"},
            {"F7", "start"}, {"F8", "stop"},
        };
        for (const auto &row : rows)
            QTest::addRow("%s", row.control) << QString::fromLatin1(row.control) << QString::fromLatin1(row.effect);
    }

    void everyControlReachesItsHandler()
    {
        QFETCH(QString, control);
        QFETCH(QString, effect);
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // A state that every command changes in its own way.
        ViewState &view = window.view();
        view.ViewZoom = 0.3;
        view.Tilt = 0.955;
        window.animation().KeepRunning = true;
        runtime.onEventPass = [&](int) { window.animationLoop().Pau_Click(); };
        const ViewState before = view;
        const quint64 clears = window.surface().clearCount();
        const float step = view.UnitLen / 6.0f;

        if (control.startsWith(QLatin1String("Command")))
            window.button(control.mid(7).toInt())->click();
        else if (control.startsWith(QLatin1Char('F')))
            QTest::keyClick(&window, Qt::Key(Qt::Key_F1 + control.mid(1).toInt() - 1));
        else
            window.menuItem(control)->trigger();

        const QHash<QString, std::function<bool()>> effects = {
            {"near", [&] { return view.ViewZoom == 0.5; }},
            {"all", [&] { return view.ViewZoom == 0.04; }},
            {"out", [&] { return view.ViewZoom == 0.3 * 1.1; }},
            {"in", [&] { return view.ViewZoom == 0.3 / 1.1; }},
            {"down", [&] { return view.Tilt == 0.955 - 0.045; }},
            {"up", [&] { return view.Tilt == 0.955 + 0.045; }},
            {"left", [&] { return view.PanX == -step && view.PanY == 0; }},
            {"right", [&] { return view.PanX == step && view.PanY == 0; }},
            {"ups", [&] { return view.PanY == -double(step) && view.PanX == 0; }},
            {"downs", [&] { return view.PanY == double(step) && view.PanX == 0; }},
            {"refresh", [&] { return window.surface().clearCount() == clears + 1 && view.ViewZoom == before.ViewZoom; }},
            {"reset", [&] { return view.Tilt == 1 && view.ViewZoom == 0.3 && !window.animation().KeepRunning; }},
            {"start", [&] { return runtime.passes == 2 && window.animation().KeepRunning; }},
            {"stop", [&] { return !window.animation().KeepRunning && view.ViewZoom == 0.3 && runtime.passes == 0; }},
        };
        QVERIFY(effects.value(effect)());
    }

    void startAndStopButtonsSwitchEachOther()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        QPushButton *start = window.button(7);
        QPushButton *stop = window.button(8);
        bool duringRun = false;
        runtime.onEventPass = [&](int pass) {
            if (pass == 1)
                duringRun = !start->isEnabled() && stop->isEnabled();
            window.menuItem(QStringLiteral("Pau"))->trigger();
        };
        start->click();
        QVERIFY(duringRun);
        // Stopped from the menu: the buttons stay as the start left them.
        QVERIFY(!start->isEnabled());
        QVERIFY(stop->isEnabled());
        stop->click();
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        // Started from the menu: the buttons stay as they are.
        window.menuItem(QStringLiteral("Start"))->trigger();
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
    }

    void arrowKeysPanWithAButtonFocused_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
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
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton *focused = window.button(12);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);

        const float step = window.view().UnitLen / 6.0f;
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.view().PanX, float(dx) * step);
        QCOMPARE(window.view().PanY, double(dy) * double(step));
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    void otherKeysDoNothing()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        const quint64 clears = window.surface().clearCount();
        window.Form_KeyDown(36, 0);
        window.Form_KeyDown(41, 0);
        QCOMPARE(window.surface().clearCount(), clears);
    }

    void twoClicksOnThePictureLeaveItAsItWas()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint free(window.drawingArea()->width() / 3, window.drawingArea()->height() - 20);
        const QImage before = window.surface().image().copy();
        QTest::mouseClick(window.drawingArea(), Qt::LeftButton, {}, free);
        const QImage hidden = window.surface().image().copy();
        QVERIFY(hidden != before);
        // The window shows what the surface holds.
        QCoreApplication::processEvents();
        QCOMPARE(window.drawingArea()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(free),
                 hidden.pixel(free));
        QTest::mouseClick(window.drawingArea(), Qt::LeftButton, {}, free);
        QCOMPARE(window.surface().image(), before);
        // A click on a button is not a click on the picture.
        window.button(13)->click();
        const QImage redrawn = window.surface().image().copy();
        QTest::mouseClick(window.button(1), Qt::RightButton);
        QCOMPARE(window.surface().image(), redrawn);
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
        QtRuntime runtime;
        QString title, okText, cancelText;
        bool questionIcon = false, cancelIsDefault = false, cancelIsEscape = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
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
        const int answer = runtime.MsgBox(QString::fromUtf8(Main::kCloseQuestion), 0x121);
        QCOMPARE(answer, pressOk ? 1 : 2);
        QCOMPARE(title, QStringLiteral("Kestravo"));
        QVERIFY(questionIcon);
        QVERIFY(cancelIsDefault);
        QVERIFY(cancelIsEscape);
        QCOMPARE(okText.remove(QLatin1Char('&')), QString::fromUtf8("确定"));
        QCOMPARE(cancelText.remove(QLatin1Char('&')), QString::fromUtf8("取消"));
    }

    void windowTitleAndIcon()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestravo"));
        QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());
        QVERIFY(!window.windowIcon().pixmap(32, 32).isNull());
        QVERIFY(window.windowState() & Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
